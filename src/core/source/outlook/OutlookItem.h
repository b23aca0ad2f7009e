#pragma once

#include "core/source/outlook/ItemType.h"
#include "core/source/outlook/OutlookItemID.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace brelvo {

// Base of the Outlook items the connector reads and writes. This in-memory form is what
// tests and systems without Outlook use; an implementation over Outlook overrides the
// accessors. save() and remove() report to the folder that holds the item.
class OutlookItem {
public:
    using Saver = std::function<void(OutlookItem&)>;

    explicit OutlookItem(ItemType type) : type_(type) {}
    virtual ~OutlookItem() = default;

    ItemType getItemType() const { return type_; }
    virtual OutlookItemID getItemId() const { return itemId_; }
    virtual QDateTime getLastModificationTime() const { return lastModification_; }

    // User properties (ItemProperties of Outlook), by name; texts only.
    virtual std::optional<QString> getUserProperty(const QString& name) const;
    virtual void setUserProperty(const QString& name, const QString& value);
    virtual void removeUserProperty(const QString& name) { userProperties_.remove(name); }
    virtual QMap<QString, QString> getUserProperties() const { return userProperties_; }

    // Stores the item in its folder (gives it an id the first time).
    virtual void save();
    // Removes the item from its folder.
    virtual void remove();

    // Entry id of the folder that holds the item; empty for an item of no folder.
    virtual QString getParentFolderEntryId() const { return parentFolderEntryId_; }

    // Wiring used by the folder that holds the item.
    void setParentFolderEntryId(const QString& id) { parentFolderEntryId_ = id; }
    void setItemId(const OutlookItemID& id) { itemId_ = id; }
    void setLastModificationTime(const QDateTime& time) { lastModification_ = time; }
    void setStoreHooks(Saver saver, Saver remover) {
        saver_ = std::move(saver);
        remover_ = std::move(remover);
    }

private:
    ItemType type_;
    OutlookItemID itemId_;
    QString parentFolderEntryId_;
    QDateTime lastModification_;
    QMap<QString, QString> userProperties_;
    Saver saver_;
    Saver remover_;
};

} // namespace brelvo
