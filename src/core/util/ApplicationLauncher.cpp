#include "core/util/ApplicationLauncher.h"

#include "core/util/SystemProperties.h"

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

QString executableFolder() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists()) return QFileInfo(self.symLinkTarget()).absolutePath();
    return QString();
}
} // namespace

QString ApplicationLauncher::getBrelvoDirectory() {
    QMutexLocker lock(&directoryMutex);
    if (!brelvoDirectory.isEmpty()) return brelvoDirectory;
    QString folder = executableFolder();
    if (folder.isEmpty()) folder = QDir::currentPath();
    QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty()) canonical = QFileInfo(QDir::currentPath()).canonicalFilePath();
    if (canonical.isEmpty()) {
        LOG4CXX_FATAL(logger, "Cannot determine Brelvo application directory");
        std::exit(1);
    }
    brelvoDirectory = canonical;
    return brelvoDirectory;
}

QString ApplicationLauncher::userBaseDirectory() {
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

void ApplicationLauncher::setBrelvoDirectoryForTesting(const QString& dir) {
    QMutexLocker lock(&directoryMutex);
    brelvoDirectory = dir;
}

} // namespace brelvo
