/*
 * Stores, ranks, groups and exchanges contacts through one PersonDAO bean and the optional
 * OutlookAccess. A single instance is built lazily, as in the other services. save decides between
 * update, takeover of an existing row by e-mail, and a fresh insert, and the list and
 * external-exchange paths all end in it. Each contact written outward fires a completion or
 * failure event before it is stored.
 */
#include "core/business/BPerson.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/UIEventType.h"
#include "core/dao/PersonDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/util/Clock.h"
#include "core/util/OutlookAccess.h"

#include <algorithm>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {

// A file logger, separate from BObject's shared log, used for the warnings of the external contact
// write.
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BPerson");

constexpr qint64 kHourMs = 3600000;

std::unique_ptr<BPerson>& instance() {
    static std::unique_ptr<BPerson> single;
    return single;
}

// Whole hours, truncated toward zero: 90 minutes ago gives 1. A time in the future gives a
// negative count, which raises the rank.
qint64 hoursSince(const QDateTime& time, qint64 now) { return (now - time.toMSecsSinceEpoch()) / kHourMs; }

} // namespace

// This falls back to the manager when no context existed at construction. The throw leaves the
// instance unset, so getInstance can retry.
BPerson::BPerson() {
    ApplicationContext* context = appContext ? appContext : AppContextManager::getContext();
    if (!context) throw std::logic_error("BPerson needs the store context");
    personDAO_ = context->getBean<PersonDAO>("personDAOTarget");
}

BPerson& BPerson::getInstance() {
    auto& single = instance();
    if (!single) single.reset(new BPerson());
    return *single;
}

void BPerson::resetForTesting() { instance().reset(); }

BPerson::PersonPtr BPerson::newPerson() const { return std::make_shared<RvPerson>(); }

BPerson::PersonList BPerson::load() { return personDAO_->load(); }

BPerson::PersonPtr BPerson::loadByEmail(const QString& address) { return personDAO_->loadOnEmail(address); }

BPerson::PersonList BPerson::loadBuddyListWithRank() {
    const qint64 now = Clock::currentTimeMillis();
    PersonList result;
    for (const PersonPtr& person : personDAO_->load()) {
        const QString email = person->getPrimaryEmail();
        // GOOGLE_GROUP_DOMAIN is tested with contains, so the domain anywhere in the address
        // excludes it.
        if (email.isEmpty() || !email.contains(QLatin1Char('@')) || email.contains(QLatin1String(GOOGLE_GROUP_DOMAIN))) continue;
        // For example, ALWAYS (100000), added here (+10000), last used 48 h ago (−48), updated 24
        // h ago (−24) and 3 attendances (+3) gives 109931. An invalid time subtracts nothing.
        qint64 rank = person->getShowInBuddyList() == AppearInBuddyList::ALWAYS ? 100000 : 0;
        if (person->isAddedFromBrelvo()) rank += 10000;
        if (person->getLastUsed().isValid()) rank -= hoursSince(person->getLastUsed(), now);
        if (person->getLastUpdated().isValid()) rank -= hoursSince(person->getLastUpdated(), now);
        // This and personIsAuthor cost two store queries per listed contact.
        const int attended = personDAO_->personAsAttendee(*person);
        if (attended > 0) {
            rank += attended;
            person->setAttendee(true);
        }
        person->setRank(static_cast<qint32>(rank));
        person->setAuthor(personDAO_->personIsAuthor(*person));
        result.append(person);
    }
    // Ascending by compareTo, then reversed. Because stable_sort keeps ties in load order, the
    // reverse leaves tied contacts in reverse load order.
    std::stable_sort(result.begin(), result.end(), [](const PersonPtr& a, const PersonPtr& b) { return a->compareTo(*b) < 0; });
    std::reverse(result.begin(), result.end());
    return result;
}

QList<UIPersonTag> BPerson::loadUIPersonTag() {
    QList<UIPersonTag> groups;
    for (const PersonPtr& person : load()) {
        for (const Tag& tag : person->getTags()) {
            // A linear search over the groups so far, matched by tag key. The first tag met with a
            // key supplies the group's tag data.
            auto group = std::find_if(groups.begin(), groups.end(), [&](const UIPersonTag& g) { return g.getPrimaryKey() == tag.getPrimaryKey(); });
            if (group != groups.end()) group->getZrnPersonList().append(person);
            else groups.append(UIPersonTag(tag, {person}));
        }
    }
    return groups;
}

void BPerson::save(RvPerson& person, bool fromOutlook) {
    const QDateTime now = Clock::now();
    // A nonzero key means the contact is already stored: only its stamps change.
    if (person.getPrimaryKey() != 0) {
        person.setLastUpdated(now);
        if (fromOutlook) person.setLastSynchronized(now);
    } else if (const PersonPtr stored = personDAO_->loadOnEmail(person.getPrimaryEmail())) {
        // The new contact is the stored one seen again: its data goes into that row.
        person.setPrimaryKey(stored->getPrimaryKey());
    } else {
        // A brand-new contact counts as synchronized when it came with an OutlookSource, whatever
        // fromOutlook says.
        person.setLastUpdated(now);
        if (!person.getOutlookSource().isEmpty()) person.setLastSynchronized(now);
    }
    // The takeover branch stamps nothing; the borrowed key decides which row this write goes to.
    personDAO_->save(person);
}

void BPerson::save(const PersonList& persons, bool fromOutlook) {
    // Null entries are skipped; the others are saved one by one.
    for (const PersonPtr& person : persons)
        if (person) save(*person, fromOutlook);
}

void BPerson::deletePerson(const RvPerson& person) { personDAO_->remove(person); }

void BPerson::deletePerson(const PersonList& persons) { personDAO_->remove(persons); }

BPerson::PersonList BPerson::loadOutlookContacts() {
    const auto outlook = OutlookAccess::installed();
    return outlook ? outlook->loadOutlookContacts() : PersonList();
}

QMap<QString, BPerson::PersonPtr> BPerson::loadContactsFromOutlookMap() {
    const auto outlook = OutlookAccess::installed();
    return outlook ? outlook->loadOutlookContactsMap() : QMap<QString, PersonPtr>();
}

void BPerson::saveZrnPersonToOutlook(const PersonList& persons) {
    const auto outlook = OutlookAccess::installed();
    for (const PersonPtr& person : persons) {
        if (!person) continue;
        bool written = false;
        try {
            // A missing OutlookAccess joins the exception path, so each contact still gets a
            // failure event and is stored.
            if (!outlook) throw std::runtime_error("Outlook is not available");
            outlook->saveContact(*person);
            // Stamped only after saveContact returns, so a failed write keeps the old
            // synchronization time.
            person->setLastSynchronized(Clock::now());
            written = true;
        } catch (const std::exception& e) {
            LOG4CXX_WARN(logger, "Contact not written to Outlook: " << e.what());
        }
        // The event fires before the store write, so a new contact can still carry key 0 when
        // listeners see it.
        BrelvoEventHandler::getInstance().fireEvent(std::any(person), written ? UIEventType::OUTLOOK_SAVE_COMPLETED
                                                                              : UIEventType::OUTLOOK_SAVE_FAILED);
        // A contact Outlook refused is stored without counting as exchanged.
        save(*person, written);
    }
}

} // namespace brelvo
