/*
 * Finds the installation folder and the per-user product folder, and hands web addresses and local
 * files to a replaceable DesktopLauncher once they pass its checks. The installation folder is
 * resolved once and cached under its own mutex. The opener sits behind a second mutex and is
 * copied out before use, so the call into the desktop runs with neither lock held. Until the
 * interface installs a real opener, LoggingLauncher refuses each request.
 */
#include "core/util/ApplicationLauncher.h"

#include "core/business/BConfiguration.h"
#include "core/util/SystemProperties.h"
#include "core/util/DesktopLauncher.h"
#include "core/util/UrlRedactor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <cstdlib>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ApplicationLauncher");
QMutex directoryMutex;
QString brelvoDirectory;

// Until the user interface installs the desktop's opener there is nothing to start.
class LoggingLauncher : public DesktopLauncher {
public:
    bool openUrl(const QUrl&) override {
        LOG4CXX_DEBUG(logger, "No desktop opener installed");
        return false;
    }
    bool openFile(const QUrl&) override {
        LOG4CXX_DEBUG(logger, "No desktop opener installed");
        return false;
    }
};

QMutex openerMutex;
// A function-local static, so the default exists before any setDesktopLauncher call; callers hold
// openerMutex.
std::shared_ptr<DesktopLauncher>& installedOpener() {
    static std::shared_ptr<DesktopLauncher> opener = std::make_shared<LoggingLauncher>();
    return opener;
}
// Hands out a shared copy, so a concurrent setDesktopLauncher cannot destroy the opener while it
// is in use.
std::shared_ptr<DesktopLauncher> currentOpener() {
    QMutexLocker lock(&openerMutex);
    return installedOpener();
}

// The bundle's text; the same words when no bundle is loaded yet.
std::string launchError() {
    const QString text = BConfiguration::getLocaleString(QStringLiteral("application.launch.error.web"));
    return text.isEmpty() ? std::string("Could not launch Webbrowser.") : text.toStdString();
}

// Uses Qt's application folder when an application object exists, otherwise the target of the
// /proc/self/exe link where that exists, and otherwise returns empty.
QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) return QFileInfo(self.symLinkTarget()).absolutePath();
    return QString();
}
} // namespace

// The first non-empty result is cached for the process, and setBrelvoDirectoryForTesting can set
// it in advance. canonicalFilePath returns empty for a path that does not exist, which moves on to
// the next fallback, the working directory.
QString ApplicationLauncher::getBrelvoDirectory() {
    QMutexLocker lock(&directoryMutex);
    if (!brelvoDirectory.isEmpty()) return brelvoDirectory;
    QString folder = executableFolder();
    if (folder.isEmpty()) folder = QDir::currentPath();
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QFileInfo(QDir::currentPath()).canonicalFilePath();
    if (canonical.isEmpty()) {
        LOG4CXX_FATAL(logger, "Cannot determine Brelvo application directory");
        // When no folder exists at all, the process ends with status 1 instead of returning an
        // empty path.
        std::exit(1);
    }
    brelvoDirectory = canonical;
    return brelvoDirectory;
}

QString ApplicationLauncher::userBaseDirectory() {
    // USERPROFILE is used only when it is set and names an existing directory; otherwise the
    // user.home property is used, with Qt's home path as its default.
    const QByteArray profile = qgetenv("USERPROFILE");
    if (!profile.isEmpty()) {
        const QFileInfo info(QString::fromLocal8Bit(profile));
        if (info.isDir()) return info.filePath();
    }
    return SystemProperties::get(QStringLiteral("user.home"), QDir::homePath());
}

QString ApplicationLauncher::getApplicationProfileDirectory() {
    const auto product = SystemProperties::get(QStringLiteral("brelvo.product"));
    if (!product) throw std::runtime_error("Unable to determine product version");
    return userBaseDirectory() + QLatin1Char('/') + *product;
}

std::optional<QUrl> ApplicationLauncher::validateWebUrl(const QString& url) {
    const QString text = url.trimmed();
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return std::nullopt; // no line breaks or controls
    }
    const QUrl parsed(text, QUrl::TolerantMode);
    if (!parsed.isValid() || parsed.isRelative()) return std::nullopt;
    // The scheme is compared lower-cased, so "HTTPS" is accepted.
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) return std::nullopt;
    if (parsed.host().isEmpty()) return std::nullopt;
    return parsed;
}

void ApplicationLauncher::openURL(const QString& url) {
    const auto checked = validateWebUrl(url);
    if (!checked) {
        LOG4CXX_DEBUG(logger, "Refused to open an address that is not an http or https address");
        LOG4CXX_DEBUG(logger, launchError());
        return;
    }
    // Only the redacted form of the address is written to the log.
    LOG4CXX_DEBUG(logger, "Launch webbrowser and open " << UrlRedactor::redact(checked->toString()).toStdString());
    try {
        // A false return or an exception from the opener is only logged with the launch error, and
        // nothing reaches the caller.
        if (!currentOpener()->openUrl(*checked)) LOG4CXX_DEBUG(logger, launchError());
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, launchError() << " " << e.what());
    }
}

bool ApplicationLauncher::openFile(const QString& path) {
    const QFileInfo info(path);
    // isFile is false both for folders and for paths that do not exist.
    if (path.isEmpty() || !info.isFile()) {
        LOG4CXX_DEBUG(logger, "Refused to open a path that is not an existing file");
        return false;
    }
    const QString canonical = info.canonicalFilePath();
    // Only the file name is logged, not the folder it is in.
    LOG4CXX_DEBUG(logger, "Open file " << QFileInfo(canonical).fileName().toStdString());
    try {
        // The opener receives the canonical path, with links resolved.
        return currentOpener()->openFile(QUrl::fromLocalFile(canonical));
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Could not open file: " << e.what());
        return false;
    }
}

void ApplicationLauncher::setDesktopLauncher(std::shared_ptr<DesktopLauncher> opener) {
    QMutexLocker lock(&openerMutex);
    // A null opener puts back a fresh LoggingLauncher, so currentOpener never returns null.
    installedOpener() = opener ? std::move(opener) : std::make_shared<LoggingLauncher>();
}

void ApplicationLauncher::setBrelvoDirectoryForTesting(const QString& dir) {
    QMutexLocker lock(&directoryMutex);
    brelvoDirectory = dir;
}

} // namespace brelvo
