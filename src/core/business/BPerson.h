#pragma once

#include "core/business/BObject.h"
#include "core/model/person/RvPerson.h"
#include "core/model/person/UIPersonTag.h"

#include <QList>
#include <QMap>
#include <memory>

namespace brelvo {

class PersonDAO;

// The contact service: stores contacts (a new one with a stored e-mail address takes over
// that contact's row), ranks them for the contact list, groups them by tag, and hands
// them to and from Outlook's contacts folder.
class BPerson : public BObject {
public:
    using PersonPtr = std::shared_ptr<RvPerson>;
    using PersonList = QList<PersonPtr>;

    // Primary e-mail addresses in this domain belong to shared Google calendars, not people.
    static constexpr const char* GOOGLE_GROUP_DOMAIN = "group.calendar.google.com";

    static BPerson& getInstance();

    PersonPtr newPerson() const;
    // The contacts shown in lists.
    PersonList load();
    PersonPtr loadByEmail(const QString& address);
    // Contacts with a usable e-mail address, each with its rank, display names from Z to A.
    PersonList loadBuddyListWithRank();
    PersonList loadBuddyContacts() { return loadBuddyListWithRank(); }
    PersonList loadGoogleContacts() { return loadBuddyListWithRank(); }
    // The listed contacts by tag, tags in the order first met, told apart by key.
    QList<UIPersonTag> loadUIPersonTag();

    // `fromOutlook`: the contact was just exchanged with Outlook.
    void save(RvPerson& person, bool fromOutlook = false);
    // One store write per contact, in list order.
    void save(const PersonList& persons, bool fromOutlook = false);
    void deletePerson(const RvPerson& person);
    void deletePerson(const PersonList& persons);

    // Outlook's contacts as new contacts; nothing is stored. Empty without Outlook.
    PersonList loadOutlookContacts();
    QMap<QString, PersonPtr> loadContactsFromOutlookMap();
    // Writes each contact into Outlook (announcing OUTLOOK_SAVE_COMPLETED or
    // OUTLOOK_SAVE_FAILED per contact) and stores it, as exchanged when Outlook took it.
    void saveZrnPersonToOutlook(const PersonList& persons);

    // Tests: drop the instance.
    static void resetForTesting();

private:
    BPerson();

    std::shared_ptr<PersonDAO> personDAO_;
};

} // namespace brelvo
