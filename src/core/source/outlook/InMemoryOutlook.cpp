/*
 * Keeps Outlook's stores, folders and items in memory as a tree that imitates the object model.
 * InMemoryOutlook owns the top-level store folders and a map of default folders, and each
 * InMemoryOutlookFolder owns its subfolders and its items. attach gives every new item a save hook
 * and a remove hook: saving assigns ids and a modification time and lists the item in its folder,
 * and removing drops it. Lookups walk the tree depth-first and throw ComponentObjectModelException
 * with an HRESULT when nothing matches. A data file must be offered with offerDataFile before
 * addStore can open it.
 */
#include "core/source/outlook/InMemoryOutlook.h"

#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/util/Clock.h"

namespace brelvo {

namespace {
// The HRESULT thrown for every miss except an unknown folder id: a missing item, default folder or
// data file, and an item whose folder is gone.
constexpr std::uint32_t NOT_FOUND = 0x8004010Fu;
// What Outlook answers for a folder id it does not know.
constexpr std::uint32_t FOLDER_NOT_FOUND = 0x8004010Au;

// Any folder type not listed, such as DELETED_ITEMS or INBOX, holds mail.
ItemType itemTypeOf(FolderType type) {
    switch (type) {
    case FolderType::CALENDAR: return ItemType::APPOINTMENT;
    case FolderType::CONTACTS: return ItemType::CONTACT;
    case FolderType::TASKS: return ItemType::TASK;
    case FolderType::NOTES: return ItemType::NOTE;
    case FolderType::JOURNAL: return ItemType::JOURNAL;
    default: return ItemType::MAIL;
    }
}
} // namespace

// Each folder draws a fresh "folder-N" entry id from the shared counter. Only a root folder's
// storePath_ is read, because getStorePath climbs to the root.
InMemoryOutlookFolder::InMemoryOutlookFolder(InMemoryOutlook& outlook, const QString& name,
                                             const QString& storeId, ItemType itemType,
                                             std::optional<QString> storePath)
    : outlook_(outlook), name_(name), entryId_(outlook.nextId(QStringLiteral("folder-"))),
      storeId_(storeId), itemType_(itemType), storePath_(std::move(storePath)) {}

// Follows the weak parent links up to the root, so a subfolder created with nullopt reports its
// store's path. The climb stops early if a parent has expired.
std::optional<QString> InMemoryOutlookFolder::getStorePath() const {
    std::shared_ptr<const InMemoryOutlookFolder> top = shared_from_this();
    while (auto parent = top->parent_.lock()) {
        top = parent;
    }
    return top->storePath_;
}

QList<std::shared_ptr<OutlookProfileFolder>> InMemoryOutlookFolder::getFolders() const {
    QList<std::shared_ptr<OutlookProfileFolder>> result;
    for (const auto& child : children_) {
        result.append(child);
    }
    return result;
}

std::shared_ptr<OutlookProfileFolder> InMemoryOutlookFolder::createFolder(const QString& name,
                                                                          FolderType type) {
    // The new folder's item kind follows from its type; for example, CALENDAR gives an APPOINTMENT
    // folder.
    return addSubFolder(name, itemTypeOf(type));
}

std::shared_ptr<InMemoryOutlookFolder> InMemoryOutlookFolder::addSubFolder(const QString& name,
                                                                           ItemType itemType) {
    auto child = std::make_shared<InMemoryOutlookFolder>(outlook_, name, storeId_, itemType, std::nullopt);
    // The parent link is weak, so only children_ owns the child and a child never keeps its parent
    // alive.
    child->parent_ = weak_from_this();
    children_.append(child);
    return child;
}

QList<std::shared_ptr<OutlookItem>> InMemoryOutlookFolder::getItems() const { return items_; }

QList<std::shared_ptr<OutlookItem>> InMemoryOutlookFolder::findItems(const OutlookRestriction& restriction) const {
    // Every call records its restriction, including calls that return nothing.
    lastRestriction_ = restriction;
    QList<std::shared_ptr<OutlookItem>> result;
    for (const auto& item : items_) {
        const auto appointment = std::dynamic_pointer_cast<OutlookAppointment>(item);
        if (!appointment) continue;
        const QDateTime start = appointment->getStart();
        // Both bounds are inclusive. When recurringOutside is set, a recurring appointment passes
        // whatever its start. Items that are not appointments are never returned.
        const bool inside = start >= restriction.start && start <= restriction.end;
        if (inside || (restriction.recurringOutside && appointment->isRecurring())) result.append(item);
        // A positive findLimit_ of n ends the scan once n items have matched; a negative one never
        // ends it.
        if (findLimit_ >= 0 && result.size() >= findLimit_) break;
    }
    return result;
}

// The hooks capture the folder and the item only weakly, so an item holding its hooks creates no
// ownership cycle. The raw pointer makes the save hook act only for the very item it was attached
// to.
void InMemoryOutlookFolder::attach(const std::shared_ptr<OutlookItem>& item) {
    std::weak_ptr<InMemoryOutlookFolder> self = weak_from_this();
    OutlookItem* raw = item.get();
    item->setParentFolderEntryId(entryId_);
    item->setStoreHooks(
        [self, raw, weakItem = std::weak_ptr<OutlookItem>(item)](OutlookItem& saved) {
            auto folder = self.lock();
            auto owned = weakItem.lock();
            if (!folder || !owned || raw != &saved) {
                throw ComponentObjectModelException("The folder of the item is gone", NOT_FOUND);
            }
            // Only the first save assigns an "item-N" id; later saves keep it.
            if (saved.getItemId().isEmpty()) {
                saved.setItemId(OutlookItemID(folder->outlook_.nextId(QStringLiteral("item-"))));
            }
            // Outlook gives an appointment its global id when it is first saved.
            if (auto* appointment = dynamic_cast<OutlookAppointment*>(&saved);
                appointment && appointment->getGlobalAppointmentId().isEmpty()) {
                appointment->setGlobalAppointmentId(folder->outlook_.nextId(QStringLiteral("global-")));
            }
            // Every save stamps the current time, including a save that changes nothing.
            saved.setLastModificationTime(Clock::now());
            // The item is listed only on its first save, and repeated saves do not list it twice.
            if (!folder->items_.contains(owned)) {
                folder->items_.append(owned);
            }
        },
        [self](OutlookItem& removed) {
            auto folder = self.lock();
            if (!folder) {
                throw ComponentObjectModelException("The folder of the item is gone", NOT_FOUND);
            }
            // Removal compares object identity, not item ids.
            folder->items_.removeIf([&removed](const auto& it) { return it.get() == &removed; });
        });
}

// The new appointment stays out of getItems until its first save() runs the hook.
std::shared_ptr<OutlookAppointment> InMemoryOutlookFolder::createAppointment() {
    auto item = std::make_shared<OutlookAppointment>();
    attach(item);
    return item;
}

std::shared_ptr<OutlookContact> InMemoryOutlookFolder::createContact() {
    auto item = std::make_shared<OutlookContact>();
    attach(item);
    return item;
}

// Saving right after attaching gives the item its ids and lists it at once.
void InMemoryOutlookFolder::addItem(const std::shared_ptr<OutlookItem>& item) {
    attach(item);
    item->save();
}

std::shared_ptr<OutlookItem> InMemoryOutlookFolder::findItem(const OutlookItemID& id) const {
    // Depth-first: this folder's own items come before its children's, and the first match wins.
    for (const auto& item : items_) {
        if (item->getItemId() == id) {
            return item;
        }
    }
    for (const auto& child : children_) {
        if (auto found = child->findItem(id)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<InMemoryOutlookFolder> InMemoryOutlookFolder::findFolder(const QString& entryId) {
    if (entryId_ == entryId) {
        return shared_from_this();
    }
    for (const auto& child : children_) {
        if (auto found = child->findFolder(entryId)) {
            return found;
        }
    }
    return nullptr;
}

// The counter starts the ids in order: the store gets "store-1" and then "folder-2" as its entry
// id, because the store id argument is built before the constructor runs. Calendar then gets
// "folder-3" and Contacts "folder-4". Only these four folder types have defaults.
InMemoryOutlook::InMemoryOutlook(std::optional<QString> defaultStorePath) {
    currentUser_ = OutlookRecipient{QStringLiteral("Outlook User"), QStringLiteral("user@example.org")};
    auto store = addStoreFolder(QStringLiteral("Personal Folders"), std::move(defaultStorePath));
    defaults_.insert(FolderType::CALENDAR, store->addSubFolder(QStringLiteral("Calendar"), ItemType::APPOINTMENT));
    defaults_.insert(FolderType::CONTACTS, store->addSubFolder(QStringLiteral("Contacts"), ItemType::CONTACT));
    defaults_.insert(FolderType::DELETED_ITEMS, store->addSubFolder(QStringLiteral("Deleted Items"), ItemType::MAIL));
    defaults_.insert(FolderType::INBOX, store->addSubFolder(QStringLiteral("Inbox"), ItemType::MAIL));
}

// Stores, folders, items and global ids share one counter, so after 7 ids the prefix "item-" gives
// "item-8". This method takes no lock itself.
QString InMemoryOutlook::nextId(const QString& prefix) {
    return prefix + QString::number(++counter_);
}

OutlookRecipient InMemoryOutlook::getCurrentUser() const {
    std::lock_guard lock(mutex_);
    return currentUser_;
}

void InMemoryOutlook::setCurrentUser(const OutlookRecipient& user) {
    std::lock_guard lock(mutex_);
    currentUser_ = user;
}

QList<std::shared_ptr<OutlookProfileFolder>> InMemoryOutlook::getFolders() const {
    std::lock_guard lock(mutex_);
    QList<std::shared_ptr<OutlookProfileFolder>> result;
    for (const auto& store : stores_) {
        result.append(store);
    }
    return result;
}

std::shared_ptr<OutlookProfileFolder> InMemoryOutlook::getDefaultFolder(FolderType type) const {
    std::lock_guard lock(mutex_);
    // value() yields null for a type with no default, such as TASKS, which is reported as
    // NOT_FOUND.
    auto folder = defaults_.value(type);
    if (!folder) {
        throw ComponentObjectModelException("No default folder of that kind", NOT_FOUND);
    }
    return folder;
}

std::shared_ptr<OutlookProfileFolder> InMemoryOutlook::getFolder(const OutlookFolderID& id) const {
    std::lock_guard lock(mutex_);
    for (const auto& store : stores_) {
        // Only the store whose id matches is searched for the entry id.
        if (store->getFolderId().getStoreId() != id.getStoreId()) {
            continue;
        }
        if (auto folder = store->findFolder(id.getEntryId())) {
            return folder;
        }
    }
    throw ComponentObjectModelException("The folder was not found (8004010A)", FOLDER_NOT_FOUND);
}

std::shared_ptr<OutlookItem> InMemoryOutlook::getItem(const OutlookItemID& id) const {
    std::lock_guard lock(mutex_);
    for (const auto& store : stores_) {
        // Stores are searched in list order, and the first match wins.
        if (auto item = store->findItem(id)) {
            return item;
        }
    }
    throw ComponentObjectModelException("The item was not found", NOT_FOUND);
}

std::shared_ptr<InMemoryOutlookFolder> InMemoryOutlook::addStoreFolder(const QString& name,
                                                                       std::optional<QString> storePath) {
    std::lock_guard lock(mutex_);
    auto store = std::make_shared<InMemoryOutlookFolder>(*this, name, nextId(QStringLiteral("store-")),
                                                         ItemType::MAIL, std::move(storePath));
    stores_.append(store);
    return store;
}

std::shared_ptr<InMemoryOutlookFolder> InMemoryOutlook::offerDataFile(const QString& path,
                                                                      const QString& name) {
    std::lock_guard lock(mutex_);
    auto store = std::make_shared<InMemoryOutlookFolder>(*this, name, nextId(QStringLiteral("store-")),
                                                         ItemType::MAIL, path);
    // The store becomes known under its path but stays out of getFolders until addStore. Offering
    // the same path again replaces the earlier store.
    offered_.insert(path, store);
    return store;
}

void InMemoryOutlook::addStore(const QString& path) {
    std::lock_guard lock(mutex_);
    auto store = offered_.value(path);
    if (!store) {
        throw ComponentObjectModelException("The data file cannot be opened", NOT_FOUND);
    }
    // Every call is recorded, repeats included, while stores_ holds each store only once.
    addedPaths_.append(path);
    if (!stores_.contains(store)) {
        stores_.append(store);
    }
}

void InMemoryOutlook::removeStore(const std::shared_ptr<OutlookFolder>& topFolder) {
    std::lock_guard lock(mutex_);
    stores_.removeIf([&topFolder](const auto& store) {
        // Matching is by folder id, not by object. The store remains in offered_, so addStore can
        // bring it back.
        return store->getFolderId() == topFolder->getFolderId();
    });
}

} // namespace brelvo
