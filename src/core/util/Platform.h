#pragma once

#include <QString>

namespace brelvo {

// The operating system as the program sees it. Tests replace the name to walk the
// Windows and Mac paths on any machine.
class Platform {
public:
    // "Windows 10", "Mac OS X", "Linux", ... (the name the program's rules test).
    static QString osName();
    static bool isWindows() { return osName().startsWith(QStringLiteral("Windows")); }
    static bool isMac() { return osName().startsWith(QStringLiteral("Mac OS")); }
    static QString osVersion();

    static void setOsNameForTesting(const QString& name);
    static void resetForTesting();
};

} // namespace brelvo
