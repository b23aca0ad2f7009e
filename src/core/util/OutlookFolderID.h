#pragma once

#include <QString>

namespace brelvo {

// The Outlook identifier of a folder: its entry id paired with the id of the store
// (data file) that holds it. Both are opaque texts.
class OutlookFolderID {
public:
    OutlookFolderID() = default;
    OutlookFolderID(const QString& entryId, const QString& storeId)
        : entryId_(entryId), storeId_(storeId) {}

    const QString& getEntryId() const { return entryId_; }
    const QString& getStoreId() const { return storeId_; }

    bool operator==(const OutlookFolderID& other) const = default;

private:
    QString entryId_;
    QString storeId_;
};

} // namespace brelvo
