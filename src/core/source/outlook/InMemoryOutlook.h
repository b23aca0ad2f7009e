#pragma once

#include "core/source/outlook/Outlook.h"

#include <QMap>
#include <atomic>
#include <memory>
#include <mutex>

namespace brelvo {

class InMemoryOutlook;

// A folder of the in-memory Outlook: its items live in the folder itself.
class InMemoryOutlookFolder : public OutlookProfileFolder,
                              public std::enable_shared_from_this<InMemoryOutlookFolder> {
public:
    InMemoryOutlookFolder(InMemoryOutlook& outlook, const QString& name, const QString& storeId,
                          ItemType itemType, std::optional<QString> storePath);

    QString getName() const override { return name_; }
    OutlookFolderID getFolderId() const override { return OutlookFolderID(entryId_, storeId_); }
    std::shared_ptr<OutlookFolder> getParentFolder() const override { return parent_.lock(); }
    std::optional<QString> getStorePath() const override;

    QList<std::shared_ptr<OutlookProfileFolder>> getFolders() const override;
    ItemType getDefaultItemType() const override { return itemType_; }
    std::shared_ptr<OutlookProfileFolder> createFolder(const QString& name, FolderType type) override;
    QList<std::shared_ptr<OutlookItem>> getItems() const override;
    QList<std::shared_ptr<OutlookItem>> findItems(const OutlookRestriction& restriction) const override;
    // Tests: a query answers at most `limit` items (as a restriction Outlook misreads);
    // a negative limit lifts it.
    void setFindLimitForTesting(int limit) { findLimit_ = limit; }
    const OutlookRestriction& lastRestriction() const { return lastRestriction_; }
    std::shared_ptr<OutlookAppointment> createAppointment() override;
    std::shared_ptr<OutlookContact> createContact() override;

    // Adds an item made elsewhere (a test's fixture) and saves it here.
    void addItem(const std::shared_ptr<OutlookItem>& item);
    std::shared_ptr<InMemoryOutlookFolder> addSubFolder(const QString& name, ItemType itemType);
    std::shared_ptr<OutlookItem> findItem(const OutlookItemID& id) const;
    std::shared_ptr<InMemoryOutlookFolder> findFolder(const QString& entryId);

private:
    void attach(const std::shared_ptr<OutlookItem>& item);

    InMemoryOutlook& outlook_;
    QString name_;
    QString entryId_;
    QString storeId_;
    ItemType itemType_;
    std::optional<QString> storePath_;
    std::weak_ptr<InMemoryOutlookFolder> parent_;
    QList<std::shared_ptr<InMemoryOutlookFolder>> children_;
    QList<std::shared_ptr<OutlookItem>> items_;
    int findLimit_ = -1;
    mutable OutlookRestriction lastRestriction_;
};

// Outlook kept in memory: the Outlook of systems without Outlook and of every test. A new
// instance has one store, "Personal Folders", with the default calendar, contacts and
// deleted-items folders; data files can be offered for addStore by path.
class InMemoryOutlook : public Outlook {
public:
    explicit InMemoryOutlook(std::optional<QString> defaultStorePath = std::nullopt);

    OutlookRecipient getCurrentUser() const override;
    QString getOutlookVersion() const override { return QStringLiteral("12.0.0.0"); }
    QList<std::shared_ptr<OutlookProfileFolder>> getFolders() const override;
    std::shared_ptr<OutlookProfileFolder> getDefaultFolder(FolderType type) const override;
    std::shared_ptr<OutlookProfileFolder> getFolder(const OutlookFolderID& id) const override;
    std::shared_ptr<OutlookItem> getItem(const OutlookItemID& id) const override;
    void addStore(const QString& path) override;
    void removeStore(const std::shared_ptr<OutlookFolder>& topFolder) override;
    void dispose() override { disposed_ = true; }

    // Set-up for tests and for the program's stand-in.
    void setCurrentUser(const OutlookRecipient& user);
    // A new open store with its top folder.
    std::shared_ptr<InMemoryOutlookFolder> addStoreFolder(const QString& name,
                                                          std::optional<QString> storePath);
    // A store that addStore(path) opens; it is not open before.
    std::shared_ptr<InMemoryOutlookFolder> offerDataFile(const QString& path, const QString& name);
    std::shared_ptr<InMemoryOutlookFolder> defaultStore() const { return stores_.value(0); }
    bool isDisposed() const { return disposed_; }
    QList<QString> addedStorePaths() const { return addedPaths_; }

    // Fresh ids for folders and items.
    QString nextId(const QString& prefix);

private:
    mutable std::recursive_mutex mutex_;
    OutlookRecipient currentUser_;
    QList<std::shared_ptr<InMemoryOutlookFolder>> stores_;
    QMap<QString, std::shared_ptr<InMemoryOutlookFolder>> offered_;
    QMap<FolderType, std::shared_ptr<InMemoryOutlookFolder>> defaults_;
    QList<QString> addedPaths_;
    std::atomic<qint64> counter_{0};
    bool disposed_ = false;
};

} // namespace brelvo
