/*
 * Describes one Outlook folder for the set-up pages. It is built either from a live folder, whose
 * name, ids and top-of-store folder are read at once, or from stored ids alone.
 */
#include "core/util/RvOutlookFolder.h"

#include "core/business/BConfiguration.h"

namespace brelvo {

RvOutlookFolder::RvOutlookFolder(const std::shared_ptr<OutlookFolder>& folder,
                                 const QString& profileName)
    : RvOutlookFolder(folder, false, profileName) {}

RvOutlookFolder::RvOutlookFolder(const std::shared_ptr<OutlookFolder>& folder, bool defaultFolder,
                                 const QString& profileName) {
    name_ = folder->getName();
    const OutlookFolderID id = folder->getFolderId();
    entryID_ = id.getEntryId();
    storeID_ = id.getStoreId();
    // Must follow the assignment of entryID_, since recurseGetDataFile compares the top folder's
    // entry id with it to set isOutlookDataFile_.
    dataFile_ = recurseGetDataFile(folder);
    isDefaultFolder_ = defaultFolder;
    profileName_ = profileName;
    isEnabled_ = true;
}

RvOutlookFolder::RvOutlookFolder(const QString& entryId, const QString& storeId, bool defaultFolder)
    : entryID_(entryId), storeID_(storeId), isDefaultFolder_(defaultFolder) {}

QString RvOutlookFolder::toString() const {
    if (!isDefaultFolder_) {
        return name_;
    }
    return name_ + QLatin1Char(' ')
           + BConfiguration::getLocaleString(QStringLiteral("wizard.calendar.outlook.default"));
}

std::shared_ptr<OutlookFolder>
RvOutlookFolder::recurseGetDataFile(const std::shared_ptr<OutlookFolder>& folder) {
    std::shared_ptr<OutlookFolder> top = folder;
    // Stops at the first folder whose getParentFolder returns null, so a folder without a parent
    // is its own top.
    for (auto parent = top->getParentFolder(); parent; parent = top->getParentFolder()) {
        top = parent;
    }
    if (top->getFolderId().getEntryId() == entryID_) {
        isOutlookDataFile_ = true;
    }
    return top;
}

} // namespace brelvo
