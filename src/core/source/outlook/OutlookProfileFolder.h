#pragma once

#include "core/source/outlook/ItemType.h"
#include "core/source/outlook/OutlookAppointment.h"
#include "core/source/outlook/OutlookContact.h"
#include "core/source/outlook/OutlookItemID.h"
#include "core/util/FolderType.h"
#include "core/util/OutlookFolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace brelvo {

// An item query of a calendar folder: Outlook's restriction text, and the window it
// stands for. Appointments starting inside [start, end] match; with `recurringOutside`,
// so do recurring ones starting outside it.
struct OutlookRestriction {
    QString filter;
    QDateTime start;
    QDateTime end;
    bool recurringOutside = false;
};

// A folder of the Outlook profile as the connector uses it: its sub-folders and items.
class OutlookProfileFolder : public OutlookFolder {
public:
    virtual QList<std::shared_ptr<OutlookProfileFolder>> getFolders() const = 0;
    virtual ItemType getDefaultItemType() const = 0;
    virtual std::shared_ptr<OutlookProfileFolder> createFolder(const QString& name, FolderType type) = 0;

    virtual QList<std::shared_ptr<OutlookItem>> getItems() const = 0;
    // The items the restriction lets through, in the folder's order.
    virtual QList<std::shared_ptr<OutlookItem>> findItems(const OutlookRestriction& restriction) const = 0;
    // A new unsaved item of the folder's kind that save() adds to this folder.
    virtual std::shared_ptr<OutlookAppointment> createAppointment() = 0;
    virtual std::shared_ptr<OutlookContact> createContact() = 0;
};

} // namespace brelvo
