#pragma once

#include "core/source/outlook/OutlookItem.h"
#include "core/source/outlook/OutlookItemID.h"
#include "core/source/outlook/OutlookProfileFolder.h"
#include "core/source/outlook/OutlookRecipient.h"
#include "core/util/FolderType.h"
#include "core/util/OutlookFolderID.h"

#include <QList>
#include <QString>
#include <memory>

namespace brelvo {

// One open connection to Outlook: the profile's stores, default folders and items.
// Failures are raised as ComponentObjectModelException.
class Outlook {
public:
    virtual ~Outlook() = default;

    virtual OutlookRecipient getCurrentUser() const = 0;
    virtual QString getOutlookVersion() const = 0;
    // The top folder of every open store, in Outlook's order.
    virtual QList<std::shared_ptr<OutlookProfileFolder>> getFolders() const = 0;
    virtual std::shared_ptr<OutlookProfileFolder> getDefaultFolder(FolderType type) const = 0;
    // The folder with that id; raises when there is none.
    virtual std::shared_ptr<OutlookProfileFolder> getFolder(const OutlookFolderID& id) const = 0;
    // The item with that id in any open store; raises when there is none.
    virtual std::shared_ptr<OutlookItem> getItem(const OutlookItemID& id) const = 0;
    // Opens a data file (".pst") as another store.
    virtual void addStore(const QString& path) = 0;
    virtual void removeStore(const std::shared_ptr<OutlookFolder>& topFolder) = 0;
    // The deleted-items folder of the default store.
    virtual std::shared_ptr<OutlookProfileFolder> getDeletedItemsFolder() const {
        return getDefaultFolder(FolderType::DELETED_ITEMS);
    }
    virtual void dispose() = 0;
};

} // namespace brelvo
