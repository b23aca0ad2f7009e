#pragma once

#include <QString>
#include <QUrl>

namespace brelvo {

// Hands a checked web address or local file to the desktop. The core has no GUI
// library, so the user interface installs the real one (through QDesktopServices);
// the core's default only logs. Callers never build a command line.
class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    // False when nothing could be started for it.
    virtual bool openUrl(const QUrl& url) = 0;
    // `file` is an existing local file, as a file: URL.
    virtual bool openFile(const QUrl& file) = 0;
};

} // namespace brelvo
