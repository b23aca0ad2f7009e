#pragma once

#include "core/util/OutlookFolder.h"
#include "core/util/RvOutlookFolder.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

class BrCalendar;

// One Outlook data file (a store, represented by its top folder) with the folders chosen
// in it and a new, unsaved, disabled connector for each of them, as the Outlook set-up
// pages offer them. The two lists are handed out live.
class RvOutlookDataFile {
public:
    RvOutlookDataFile(const std::shared_ptr<OutlookFolder>& folder, const QString& profileName);

    // Same entry id.
    bool equals(const RvOutlookDataFile& other) const { return entryId_ == other.entryId_; }
    // The kit folder is this store's top folder.
    bool equals(const OutlookFolder& folder) const;
    // The folder lies in this data file (a descriptor built from ids never does).
    bool equals(const RvOutlookFolder& folder) const;
    bool operator==(const RvOutlookDataFile& other) const { return equals(other); }
    // The name, followed by " (Default)" when a chosen folder is the default one.
    QString toString() const;

    // Appends the folder and a new connector for it (no check for doubles).
    void addOutlookFolder(const RvOutlookFolder& folder);
    const std::optional<QString>& getAbsolutePath() const { return absolutePath_; }
    const std::shared_ptr<OutlookFolder>& getFolder() const { return folder_; }
    const QString& getEntryId() const { return entryId_; }
    // Asked from Outlook at every call.
    QString getName() const { return folder_->getName(); }
    QList<std::shared_ptr<BrCalendar>>& getOutlookCalendars() { return outlookCalendars_; }
    const QList<std::shared_ptr<BrCalendar>>& getOutlookCalendars() const { return outlookCalendars_; }
    QList<RvOutlookFolder>& getOutlookFolders() { return outlookFolders_; }
    const QList<RvOutlookFolder>& getOutlookFolders() const { return outlookFolders_; }
    const QString& getProfileName() const { return profileName_; }
    bool isDefault() const;
    bool isEnabled() const { return isEnabled_; }
    void setAbsolutePath(const std::optional<QString>& path) { absolutePath_ = path; }
    void setEnabled(bool value) { isEnabled_ = value; }
    void setFolder(const std::shared_ptr<OutlookFolder>& folder) { folder_ = folder; }
    // Takes the list and appends a connector per folder; the connectors made before stay.
    void setOutlookFolders(const QList<RvOutlookFolder>& folders);

private:
    std::shared_ptr<BrCalendar> makeCalendar(const RvOutlookFolder& folder) const;

    QString entryId_;
    QList<std::shared_ptr<BrCalendar>> outlookCalendars_;
    QList<RvOutlookFolder> outlookFolders_;
    std::optional<QString> absolutePath_;
    QString profileName_;
    std::shared_ptr<OutlookFolder> folder_;
    bool isEnabled_ = false;
};

} // namespace brelvo
