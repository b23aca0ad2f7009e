/*
 * Hands out one shared Outlook connection to the load and save tasks and lists the profile's
 * calendar or contact folders by data file. A process-wide instance, made on first getInstance(),
 * creates the connection through its factory when first asked and keeps it for every later use.
 * getZovadivion() counts each use and marks writes, and on Windows each use must be given back
 * with closeZovadivion(), so that readyForWrite() holds only with no writer and no open use. Off
 * Windows no connection is given and no use is counted. Folder listing briefly adds the extra .pst
 * files beside the default store, walks the folder tree by item type and groups the folders by
 * data file.
 */
#include "core/source/outlook/OutlookServicePool.h"

#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/source/outlook/OutlookContactSynchronizer.h"
#include "core/model/person/RvPerson.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/Platform.h"

#include <QDir>
#include <QFileInfo>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("OutlookServicePool");

// The HRESULT on which the factory is tried once more with an empty profile and password.
constexpr std::uint32_t E_PROFILE_RETRY = 0x80040111u;

// instanceMutex guards the instance and the reads of outlookUser, the current user's address from
// the latest new connection.
std::mutex instanceMutex;
std::shared_ptr<OutlookServicePool> instance;
QString outlookUser;

// Until an implementation over Outlook itself exists, the stand-in is the in-memory one.
std::shared_ptr<Outlook> defaultConnection(const QString&, const QString&) {
    return std::make_shared<InMemoryOutlook>();
}

// Only reports: a debug line when none of the candidate files exists, nothing when one does.
void locateNativeLibrary() {
    const QString dir = ApplicationLauncher::getBrelvoDirectory();
    const QStringList candidates{dir + QStringLiteral("/lib/moyocore.dll"),
                                 dir + QStringLiteral("/lib/lib_win/moyocore.dll"),
                                 dir + QStringLiteral("moyocore.dll")};
    for (const QString& path : candidates) {
        if (QFileInfo(path).isFile()) {
            return;
        }
    }
    LOG4CXX_DEBUG(logger, "Unable to locate moyocore library");
}
} // namespace

// An empty factory falls back to defaultConnection.
OutlookServicePool::OutlookServicePool(ConnectionFactory factory) : factory_(std::move(factory)) {
    if (!factory_) {
        factory_ = defaultConnection;
    }
    locateNativeLibrary();
}

// Made on the first call; every later caller shares the same pool.
std::shared_ptr<OutlookServicePool> OutlookServicePool::getInstance() {
    std::lock_guard lock(instanceMutex);
    if (!instance) {
        instance.reset(new OutlookServicePool({}));
    }
    return instance;
}

void OutlookServicePool::install() { OutlookAccess::install(getInstance()); }

// Replaces the shared pool and forgets the cached user; holders of the old shared_ptr keep the old
// pool.
void OutlookServicePool::resetForTesting(ConnectionFactory factory) {
    std::lock_guard lock(instanceMutex);
    instance.reset(new OutlookServicePool(std::move(factory)));
    outlookUser.clear();
}

std::shared_ptr<Outlook> OutlookServicePool::getZovadivion(DataAccessAction action) {
    return getZovadivion(action, QString(), QString());
}

// Off Windows it returns null before counting, which is why callers close only on Windows or with
// a connection. A LOAD while no write is marked only adds a use; any other request marks writing
// when no use is open, then adds one. Example: UPDATE with 0 open gives writing and 1 open, and a
// LOAD after it gives 2 open.
std::shared_ptr<Outlook> OutlookServicePool::getZovadivion(DataAccessAction action,
                                                           const QString& profile,
                                                           const QString& password) {
    std::lock_guard lock(mutex_);
    if (!Platform::isWindows()) {
        return nullptr;
    }
    if (action == DataAccessAction::LOAD && !writing_) {
        ++connectionsOpen_;
    } else {
        if (connectionsOpen_ <= 0) {
            writing_ = true;
        }
        ++connectionsOpen_;
    }
    // One connection object serves every use once made; the use is counted even when none can be
    // made below.
    if (outlookApplication_) {
        return outlookApplication_;
    }
    try {
        LOG4CXX_DEBUG(logger, "Aquire new Outlook connection");
        try {
            // A ComponentObjectModelException with another HRESULT goes to the outer catch, which
            // logs it and returns null.
            outlookApplication_ = factory_(profile, password);
        } catch (const ComponentObjectModelException& e) {
            if (e.getHResult() != E_PROFILE_RETRY) {
                throw;
            }
            outlookApplication_ = factory_(QString(), QString());
        }
        if (!outlookApplication_) {
            throw ComponentObjectModelException("Outlook gave no connection", 0x80004005u);
        }
        // The version is logged only until the first connection succeeds.
        if (!initialLogged_) {
            LOG4CXX_DEBUG(logger, "Outlook version: " << outlookApplication_->getOutlookVersion().toStdString());
        }
        outlookUser = outlookApplication_->getCurrentUser().getAddress();
        initialLogged_ = true;
        return outlookApplication_;
    } catch (const ComponentObjectModelException& e) {
        LOG4CXX_DEBUG(logger, "Unable to establish connection with Outlook. " << e.what());
    } catch (const LibraryNotFoundException&) {
        LOG4CXX_DEBUG(logger, "Outlook Zovadivion Library 'moyocore.dll' not found.");
    }
    return nullptr;
}

// The connection argument is not used. Any non-LOAD close clears the write mark, whatever other
// uses remain; the connection itself stays open for the next use.
void OutlookServicePool::closeZovadivion(const std::shared_ptr<Outlook>&, DataAccessAction action) {
    std::lock_guard lock(mutex_);
    --connectionsOpen_;
    if (action != DataAccessAction::LOAD) {
        writing_ = false;
    }
}

bool OutlookServicePool::isWritingData() const {
    std::lock_guard lock(mutex_);
    return writing_;
}

bool OutlookServicePool::readyForWrite() const {
    std::lock_guard lock(mutex_);
    return !writing_ && connectionsOpen_ <= 0;
}

int OutlookServicePool::connectionsOpen() const {
    std::lock_guard lock(mutex_);
    return connectionsOpen_;
}

void OutlookServicePool::shutdownZovadivion() {
    std::lock_guard lock(mutex_);
    try {
        if (outlookApplication_) {
            outlookApplication_->dispose();
            LOG4CXX_DEBUG(logger, "Released Outlook connection");
        }
    } catch (...) {
        // Outlook may already be gone at exit; nothing is left to release.
    }
}

// Returns "name (address)" of the current user, or nothing when there is no connection or the user
// cannot be read.
std::optional<QString> OutlookServicePool::testZovadivion() {
    std::shared_ptr<Outlook> outlook = getZovadivion(DataAccessAction::LOAD);
    std::optional<QString> result;
    if (outlook) {
        try {
            const OutlookRecipient user = outlook->getCurrentUser();
            result = user.getName() + QStringLiteral(" (") + user.getAddress() + QStringLiteral(")");
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, "Unable to read Outlook's current user " << e.what());
        }
    }
    closeZovadivion(outlook, DataAccessAction::LOAD);
    return result;
}

// The address is copied under the lock and formatted after it.
QString OutlookServicePool::getOutlookUser() {
    QString address;
    {
        std::lock_guard lock(instanceMutex);
        address = outlookUser;
    }
    return displayUser(address);
}

// Example: "/o=Org/ou=Unit/cn=Recipients/cn=user1" gives "user1" from the last "/cn=", then "/o="
// at 0 sets start 3 and "/ou=" at 6, so " [Org]" is added: "user1 [Org]". An address without
// "/cn=" stays whole, and without "/o=" nothing is added.
QString OutlookServicePool::displayUser(const QString& address) {
    QString result = address;
    if (address.contains(QStringLiteral("/cn="))) {
        result = address.split(QStringLiteral("/cn=")).last();
    }
    const qsizetype org = address.indexOf(QStringLiteral("/o="));
    if (org >= 0) {
        const qsizetype start = org + 3;
        const qsizetype unit = address.indexOf(QStringLiteral("/ou="), start);
        // Without a unit after it, the organisation runs to the next "/" or the end.
        const qsizetype end = unit >= 0 ? unit : address.indexOf(QLatin1Char('/'), start);
        result += QStringLiteral(" [") + address.mid(start, end < 0 ? -1 : end - start) + QStringLiteral("]");
    }
    return result;
}

QList<RvOutlookDataFile> OutlookServicePool::loadOutlookDataFiles(FolderType type) {
    std::shared_ptr<Outlook> outlook = getZovadivion(DataAccessAction::LOAD);
    QList<RvOutlookDataFile> result = loadOutlookFolders(type, outlook);
    closeZovadivion(outlook, DataAccessAction::LOAD);
    return result;
}

// Flattens the folders of every data file that loadOutlookDataFiles() returns.
QList<RvOutlookFolder> OutlookServicePool::loadOutlookFolders(FolderType type) {
    QList<RvOutlookFolder> result;
    for (const RvOutlookDataFile& dataFile : loadOutlookDataFiles(type)) {
        result.append(dataFile.getOutlookFolders());
    }
    return result;
}

// Groups folders by data file in first-seen order: a data file is added unless an equal one is
// listed, and the folder is attached to the first entry that equals() its data file. Folders
// without a data file are dropped.
QList<RvOutlookDataFile> OutlookServicePool::toDataFiles(const QList<RvOutlookFolder>& folders) {
    QList<RvOutlookDataFile> result;
    const QString user = getOutlookUser();
    for (const RvOutlookFolder& folder : folders) {
        if (!folder.getDataFile()) {
            continue;
        }
        RvOutlookDataFile candidate(folder.getDataFile(), user);
        if (!result.contains(candidate)) {
            result.append(candidate);
        }
        for (RvOutlookDataFile& dataFile : result) {
            if (dataFile.equals(*folder.getDataFile())) {
                dataFile.addOutlookFolder(folder);
                break;
            }
        }
    }
    return result;
}

// Lists folders before and after the extra .pst files are added, then removes again every store
// not open before. The returned list still holds the added files' folders, so they can be chosen
// without staying open.
QList<RvOutlookDataFile> OutlookServicePool::loadOutlookFolders(FolderType type,
                                                                const std::shared_ptr<Outlook>& outlook) {
    LOG4CXX_DEBUG(logger, "BEGIN: open connection to outlook to get list of available calendars");
    if (!outlook) {
        return {};
    }
    const ItemType itemType = type == FolderType::CONTACTS ? ItemType::CONTACT : ItemType::APPOINTMENT;
    const auto defaultFolder =
        outlook->getDefaultFolder(type == FolderType::CONTACTS ? FolderType::CONTACTS : FolderType::CALENDAR);
    const OutlookRecipient user = outlook->getCurrentUser();
    const QString profile = user.getName() + QStringLiteral(" (") + user.getAddress() + QStringLiteral(")");

    const QList<RvOutlookFolder> before = getAllFolders(defaultFolder, profile, outlook, itemType);
    for (const QString& file : loadAdditionalDataFiles(defaultFolder)) {
        outlook->addStore(file);
    }
    const QList<RvOutlookFolder> after = getAllFolders(defaultFolder, profile, outlook, itemType);

    const QList<RvOutlookDataFile> open = toDataFiles(before);
    const QList<RvOutlookDataFile> all = toDataFiles(after);
    for (const RvOutlookDataFile& dataFile : all) {
        if (!open.contains(dataFile)) {
            outlook->removeStore(dataFile.getFolder());
        }
    }
    LOG4CXX_DEBUG(logger, "END: close connection to outlook for getting list of available calendars");
    return all;
}

// The default folder comes first and is the only one marked true. Below the roots, each child of
// the wanted item type other than the default is taken with its matching subtree; a child of
// another type is skipped along with everything under it.
QList<RvOutlookFolder> OutlookServicePool::getAllFolders(
    const std::shared_ptr<OutlookProfileFolder>& defaultFolder, const QString& profile,
    const std::shared_ptr<Outlook>& outlook, ItemType itemType) const {
    QList<RvOutlookFolder> list;
    list.append(RvOutlookFolder(defaultFolder, true, profile));
    const OutlookFolderID defaultId = defaultFolder->getFolderId();
    for (const auto& root : outlook->getFolders()) {
        for (const auto& child : root->getFolders()) {
            if (child->getFolderId() == defaultId) {
                continue;
            }
            if (child->getDefaultItemType() == itemType) {
                list.append(RvOutlookFolder(child, false, profile));
                for (const auto& grandChild : child->getFolders()) {
                    getSubFolders(grandChild, list, profile, itemType);
                }
            }
        }
    }
    return list;
}

// A folder of another item type ends the walk, so its descendants are never visited even when they
// match.
void OutlookServicePool::getSubFolders(const std::shared_ptr<OutlookProfileFolder>& folder,
                                       QList<RvOutlookFolder>& list, const QString& profile,
                                       ItemType itemType) const {
    if (folder->getDefaultItemType() != itemType) {
        return;
    }
    list.append(RvOutlookFolder(folder, false, profile));
    for (const auto& child : folder->getFolders()) {
        getSubFolders(child, list, profile, itemType);
    }
}

// Example: a store path "C:\\Mail\\Outlook.pst" gives the directory "C:\\Mail", whose other files
// ending in ".pst" are returned. A path with no separator gives an empty directory and no files.
// The suffix checks are case-sensitive.
QList<QString> OutlookServicePool::loadAdditionalDataFiles(
    const std::shared_ptr<OutlookProfileFolder>& defaultFolder) const {
    const std::optional<QString> storePath = defaultFolder->getStorePath();
    if (!storePath) {
        return {};
    }
    // Outlook's paths use "\\"; the stand-in on other systems uses "/".
    const qsizetype cut = std::max(storePath->lastIndexOf(QLatin1Char('\\')), storePath->lastIndexOf(QLatin1Char('/')));
    const QString dir = storePath->left(std::max<qsizetype>(0, cut));
    QList<QString> files;
    const QDir directory(dir);
    if (dir.isEmpty() || !directory.exists()) {
        return files;
    }
    for (const QFileInfo& entry : directory.entryInfoList(QDir::Files, QDir::NoSort)) {
        const QString name = entry.fileName();
        if (name.endsWith(QStringLiteral(".pst")) && !name.endsWith(QStringLiteral("Outlook.pst"))) {
            files.append(entry.filePath());
        }
    }
    return files;
}

// Each contact call builds a fresh OutlookContactSynchronizer.
QList<std::shared_ptr<RvPerson>> OutlookServicePool::loadOutlookContacts() { return OutlookContactSynchronizer().loadOutlookContacts(); }

QMap<QString, std::shared_ptr<RvPerson>> OutlookServicePool::loadOutlookContactsMap() {
    return OutlookContactSynchronizer().loadOutlookContactsMap();
}

void OutlookServicePool::saveContact(RvPerson& person) { OutlookContactSynchronizer().exportContact(person); }

// The extra .pst stores are added so that a folder in one of them can be found before the calendar
// is created under it. On a missing connection the LOAD use is given back before raising.
void OutlookServicePool::saveNewCalendar(const RvOutlookDataFile& dataFile, const QString& name) {
    std::shared_ptr<Outlook> outlook = getZovadivion(DataAccessAction::LOAD);
    if (!outlook) {
        closeZovadivion(outlook, DataAccessAction::LOAD);
        throw ComponentObjectModelException("Outlook is not available", 0x80004005u);
    }
    const auto defaultFolder = outlook->getDefaultFolder(FolderType::CALENDAR);
    for (const QString& file : loadAdditionalDataFiles(defaultFolder)) {
        outlook->addStore(file);
    }
    outlook->getFolder(dataFile.getFolder()->getFolderId())->createFolder(name, FolderType::CALENDAR);
    closeZovadivion(outlook, DataAccessAction::LOAD);
}

} // namespace brelvo
