#pragma once

#include "core/util/OutlookFolder.h"
#include "core/util/OutlookFolderID.h"

#include <QString>
#include <memory>

namespace brelvo {

// One Outlook folder (a calendar folder, or the contacts folder a contact came from)
// as the set-up pages and the connector hold it: named by its entry id and store id,
// with the top folder of its store. Not stored; a source keeps only the ids.
class RvOutlookFolder {
public:
    RvOutlookFolder(const std::shared_ptr<OutlookFolder>& folder, const QString& profileName);
    RvOutlookFolder(const std::shared_ptr<OutlookFolder>& folder, bool defaultFolder,
                    const QString& profileName);
    // Built from a source's stored ids: no name, profile or data file.
    RvOutlookFolder(const QString& entryId, const QString& storeId, bool defaultFolder);

    // Same entry id (exact); nothing else takes part.
    bool equals(const RvOutlookFolder& other) const { return entryID_ == other.entryID_; }
    bool operator==(const RvOutlookFolder& other) const { return equals(other); }
    // The name; for the default folder followed by a blank and the UI text that marks
    // the default calendar.
    QString toString() const;

    const std::shared_ptr<OutlookFolder>& getDataFile() const { return dataFile_; }
    const QString& getEntryID() const { return entryID_; }
    const QString& getName() const { return name_; }
    const QString& getProfileName() const { return profileName_; }
    const QString& getStoreID() const { return storeID_; }
    bool isDefaultFolder() const { return isDefaultFolder_; }
    bool isEnabled() const { return isEnabled_; }
    bool isOutlookDataFile() const { return isOutlookDataFile_; }
    void setDataFile(const std::shared_ptr<OutlookFolder>& dataFile) { dataFile_ = dataFile; }
    void setDefaultFolder(bool value) { isDefaultFolder_ = value; }
    void setEnabled(bool value) { isEnabled_ = value; }
    void setEntryID(const QString& id) { entryID_ = id; }
    void setName(const QString& name) { name_ = name; }
    void setProfileName(const QString& name) { profileName_ = name; }
    void setStoreID(const QString& id) { storeID_ = id; }

    // The identifier by which the connector opens the folder again.
    OutlookFolderID toOutlookFolderID() const { return OutlookFolderID(entryID_, storeID_); }

private:
    // Walks up to the top folder of the folder's store; marks this descriptor as a data
    // file when that top folder is the folder itself.
    std::shared_ptr<OutlookFolder> recurseGetDataFile(const std::shared_ptr<OutlookFolder>& folder);

    QString name_;
    QString profileName_;
    QString entryID_;
    QString storeID_;
    std::shared_ptr<OutlookFolder> dataFile_;
    bool isOutlookDataFile_ = false;
    bool isDefaultFolder_ = false;
    bool isEnabled_ = true;
};

} // namespace brelvo
