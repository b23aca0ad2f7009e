/*
 * Builds the store context at start-up from the product and debug-mode properties. It works out
 * the store file, creates its folder, takes the store lock, opens the Database, wraps it in a bean
 * container and registers the data-access beans there. In normal mode the folder and the product
 * folder above it are owner-only. In debug mode the store sits under the working directory.
 * shutdown closes the database and releases the lock, and the destructor calls it as well.
 */
#include "core/dao/util/ClientAppContext.h"

#include "core/dao/DaoBeans.h"
#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/SystemProperties.h"

#include <QDir>
#include <QFileInfo>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ClientAppContext");

// Only the exact value "true" turns debug mode on; a missing property or any other text means
// normal mode.
bool debugMode() { return SystemProperties::get(QStringLiteral("brelvo.debugmode")) == QStringLiteral("true"); }

QString productFolder(const QString& product) { return ApplicationLauncher::userBaseDirectory() + QLatin1Char('/') + product; }

// Creates the folder (and the product folder above it) readable by the owner only.
void makePrivateFolder(const QString& path) {
    QDir dir(path);
    // Permissions are only set on folders this call creates, so a folder that already exists keeps
    // its current mode.
    if (dir.exists()) return;
    if (!QDir().mkpath(path)) throw std::runtime_error("Unable to create the folder " + path.toStdString());
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    QFile::setPermissions(path, ownerOnly);
    // For <base>/P/data the parent is <base>/P, the product folder, which is restricted too.
    const QString parent = QFileInfo(path).absolutePath();
    QFile::setPermissions(parent, ownerOnly);
}
} // namespace

QString ClientAppContext::databaseFile() {
    const auto product = SystemProperties::get(QStringLiteral("brelvo.product"));
    if (!product) throw std::runtime_error("Unable to determine product version");
    // Debug mode ignores the product folder, but the product property must still be present,
    // because the check above runs first.
    if (debugMode()) return QDir::current().absoluteFilePath(QStringLiteral("data/data"));
    return productFolder(*product) + QStringLiteral("/data/data");
}

ClientAppContext::ClientAppContext() {
    const auto product = SystemProperties::get(QStringLiteral("brelvo.product"));
    if (!product) throw std::runtime_error("Unable to determine product version");
    if (debugMode()) {
        LOG4CXX_DEBUG(logger, "RUN IN DEBUG (Started with -Dbrelvo.debugmode=true)");
    } else {
        // Used only for the log line; without a file.separator property it falls back to "/".
        const QString separator = SystemProperties::get(QStringLiteral("file.separator"), QStringLiteral("/"));
        LOG4CXX_DEBUG(logger, "Set database location to: "
                                  << (ApplicationLauncher::userBaseDirectory() + separator + *product + separator + QStringLiteral("data")).toStdString());
    }
    const QString file = databaseFile();
    const QString folder = QFileInfo(file).absolutePath();
    if (debugMode()) {
        // Debug folders are created with default permissions, not owner-only.
        if (!QDir().mkpath(folder)) throw std::runtime_error("Unable to create the folder " + folder.toStdString());
    } else {
        makePrivateFolder(folder);
    }
    // The lock is taken before the Database is opened, so a second process fails here without
    // touching the store. For <base>/P/data/data the lock file is <base>/P/data/data.lck.
    if (!lock_.tryLock(file + QStringLiteral(".lck")))
        throw std::runtime_error("The store " + file.toStdString() + " is in use by another process");
    auto database = std::make_shared<Database>(file);
    appContext_ = std::make_unique<ApplicationContext>(database);
    registerDaoBeans(*appContext_);
}

ClientAppContext::~ClientAppContext() { shutdown(); }

ApplicationContext* ClientAppContext::getApplicationContext() { return appContext_.get(); }

void ClientAppContext::shutdown() {
    // Both null checks let shutdown run when no container or database is set. The lock is released
    // either way.
    if (appContext_ && appContext_->database()) appContext_->database()->close();
    lock_.unlock();
}

} // namespace brelvo
