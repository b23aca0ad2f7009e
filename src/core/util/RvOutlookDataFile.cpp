/*
 * Keeps one Outlook store, identified by its top folder's entry id, together with the folders
 * chosen in it and one disabled calendar per folder, the two lists growing side by side. Equality
 * with either kind of folder goes through that entry id alone. Each calendar carries a single
 * Outlook sync source filled from its folder's name, entry id, store id and profile.
 */
#include "core/util/RvOutlookDataFile.h"

#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/CalendarType.h"
#include "core/model/calendar/SyncSource.h"

namespace brelvo {

RvOutlookDataFile::RvOutlookDataFile(const std::shared_ptr<OutlookFolder>& folder,
                                     const QString& profileName)
    : profileName_(profileName), folder_(folder) {
    // Taken once: setFolder later changes the folder but not this id, so every equals keeps
    // comparing against the store given here.
    entryId_ = folder->getFolderId().getEntryId();
    // Without a store path absolutePath_ stays empty; otherwise, e.g., C:\Mail\work.pst keeps
    // C:\Mail.
    if (const std::optional<QString> path = folder->getStorePath()) {
        // A path without a backslash has no folder part: the path is kept whole.
        const qsizetype cut = path->lastIndexOf(QLatin1Char('\\'));
        absolutePath_ = cut < 0 ? *path : path->left(cut);
    }
}

bool RvOutlookDataFile::equals(const OutlookFolder& folder) const {
    return folder.getFolderId().getEntryId() == entryId_;
}

bool RvOutlookDataFile::equals(const RvOutlookFolder& folder) const {
    // A descriptor built from ids has no data file, so the first test makes it unequal instead of
    // dereferencing null.
    return folder.getDataFile() && folder.getDataFile()->getFolderId().getEntryId() == entryId_;
}

QString RvOutlookDataFile::toString() const {
    return isDefault() ? getName() + QStringLiteral(" (Default)") : getName();
}

void RvOutlookDataFile::addOutlookFolder(const RvOutlookFolder& folder) {
    outlookFolders_.append(folder);
    outlookCalendars_.append(makeCalendar(folder));
}

// True as soon as one chosen folder is the default; with no folders, false.
bool RvOutlookDataFile::isDefault() const {
    for (const RvOutlookFolder& folder : outlookFolders_) {
        if (folder.isDefaultFolder()) {
            return true;
        }
    }
    return false;
}

void RvOutlookDataFile::setOutlookFolders(const QList<RvOutlookFolder>& folders) {
    outlookFolders_ = folders;
    for (const RvOutlookFolder& folder : outlookFolders_) {
        outlookCalendars_.append(makeCalendar(folder));
    }
}

std::shared_ptr<BrCalendar> RvOutlookDataFile::makeCalendar(const RvOutlookFolder& folder) const {
    auto source = std::make_shared<SyncSource>(QString(QLatin1String("")), QString(QLatin1String("")));
    source->setCalendarType(CalendarType::OUTLOOK);
    source->setAccessLevel(AccessLevel::OWNER);
    source->setName(folder.getName());
    source->setOutlookEntry(folder.getEntryID());
    source->setOutlookStore(folder.getStoreID());
    // The folder's entry id also serves as the source id.
    source->setSource(folder.getEntryID());
    // An Exchange profile reads as a directory name; the data file's profile is the
    // one Outlook opens by.
    source->setProfile(folder.getProfileName().contains(QStringLiteral("/cn="))
                           ? profileName_
                           : folder.getProfileName());
    // Escaping is idempotent: the escaped source name is taken as it is.
    auto calendar = std::make_shared<BrCalendar>(source->getName());
    calendar->getSyncSources().append(source);
    calendar->setEnabled(false);
    return calendar;
}

} // namespace brelvo
