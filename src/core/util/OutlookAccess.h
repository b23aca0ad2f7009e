#pragma once

#include "core/util/FolderType.h"
#include "core/util/RvOutlookDataFile.h"
#include "core/util/RvOutlookFolder.h"

#include <QList>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

class RvPerson;

// What the core asks of the shared Outlook connection (the calendar service's folder
// lists, the shut-down). The Outlook connector implements it and installs its pool at
// start-up; without one installed, Outlook counts as absent.
class OutlookAccess {
public:
    virtual ~OutlookAccess() = default;

    // "<user name> (<address>)" of Outlook's current user, or none when Outlook gives none.
    virtual std::optional<QString> testZovadivion() = 0;
    virtual QList<RvOutlookDataFile> loadOutlookDataFiles(FolderType type) = 0;
    virtual QList<RvOutlookFolder> loadOutlookFolders(FolderType type) = 0;
    // Releases the one connection at exit.
    virtual void shutdownZovadivion() = 0;

    // The contact exchange of the contact service; the mapping between contacts and
    // Outlook items belongs to the connector. Without one, Outlook has no contacts.
    // The contacts of Outlook's contacts folder as new contacts; nothing is stored.
    virtual QList<std::shared_ptr<RvPerson>> loadOutlookContacts() { return {}; }
    // The same contacts by Outlook item id.
    virtual QMap<QString, std::shared_ptr<RvPerson>> loadOutlookContactsMap() { return {}; }
    // Writes one contact into the default contacts folder: the item whose id the contact
    // keeps as its Outlook source is updated, else a new item is made and its id stored
    // there. Throws when Outlook refuses the item.
    virtual void saveContact(RvPerson& person);

    static void install(std::shared_ptr<OutlookAccess> access);
    // The installed access, or nullptr.
    static std::shared_ptr<OutlookAccess> installed();
};

} // namespace brelvo
