#pragma once

#include <QString>

namespace brelvo {

// Where the program is installed and where the current user's product folder is.
class ApplicationLauncher {
public:
    // The installation directory (the executable's folder), canonical, found once per process.
    static QString getBrelvoDirectory();
    // <base>/<brelvo.product>, base = USERPROFILE when it names an existing directory, else
    // the home directory. Not created here. Throws std::runtime_error
    // "Unable to determine product version" when the product property is missing.
    static QString getApplicationProfileDirectory();
    // The base folder of the per-user product folder (shared with the store context).
    static QString userBaseDirectory();

    static void setBrelvoDirectoryForTesting(const QString& dir);
};

} // namespace brelvo
