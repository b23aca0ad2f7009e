#pragma once

#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace brelvo {

class DesktopLauncher;

// Where the program is installed and where the current user's product folder is; also
// opens web pages and files through the installed DesktopLauncher.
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

    // Opens an http or https address in the web browser and returns at once. Anything
    // else is refused; failures are logged, never thrown.
    static void openURL(const QString& url);
    // Opens an existing local file with its desktop application; false when the path
    // is not an existing file or nothing could be started.
    static bool openFile(const QString& path);
    // The user interface installs the opener that talks to the desktop; null restores
    // the default, which only checks and logs.
    static void setDesktopLauncher(std::shared_ptr<DesktopLauncher> opener);

    // The address when it is a well-formed http or https address with a host.
    static std::optional<QUrl> validateWebUrl(const QString& url);

    static void setBrelvoDirectoryForTesting(const QString& dir);
};

} // namespace brelvo
