/*
 * Tests for BPerson: buddy-list ranking and filtering, date stamping on save, takeover by email
 * address, tag grouping, and the exchange with Outlook. The clock is fixed at kNow for each test,
 * and the installed Outlook access is removed afterwards. `stored` writes through PersonDAO
 * directly so no dates are set, and `attendedEvents` stores events in a fresh calendar with the
 * person as attendee. A stub OutlookAccess and a recording listener let the Outlook test observe
 * the stored results and the events fired.
 */
#include "core/business/BPerson.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/Database.h"
#include "core/dao/EventDAO.h"
#include "core/dao/PersonDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/person/EventAttendee.h"
#include "core/util/Clock.h"
#include "core/util/OutlookAccess.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"
#include "support/TimedEvent.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

constexpr qint64 kNow = 1717405200000; // 2024-06-03 09:00 UTC
// One hour in milliseconds, the same unit as kNow.
constexpr qint64 kHour = 3600000;

std::shared_ptr<RvPerson> contact(const QString& name, const QString& email) {
    // A null email selects the name-only constructor, which is how "No address" is stored without
    // an address.
    return email.isNull() ? std::make_shared<RvPerson>(name) : std::make_shared<RvPerson>(name, email);
}

class BPersonTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::setFixedForTesting(kNow); }
    void TearDown() override {
        Clock::resetForTesting();
        OutlookAccess::install(nullptr);
    }

    long long scalar(const std::string& sql) { return store.scalar(sql); }
    // Stored directly, so that no date is set on the way.
    std::shared_ptr<RvPerson> stored(const QString& name, const QString& email) {
        auto p = contact(name, email);
        personDAO->save(*p);
        return p;
    }
    void attendedEvents(const std::shared_ptr<RvPerson>& person, int count) {
        auto calendar = std::make_shared<BrCalendar>(QStringLiteral("c"));
        store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
        for (int i = 0; i < count; ++i) {
            auto event = test::timedEvent(QStringLiteral("meeting"), QDateTime::fromMSecsSinceEpoch(kNow),
                                          QDateTime::fromMSecsSinceEpoch(kNow + kHour), calendar);
            event->setAttendees({EventAttendee(person)});
            store.context().getBean<EventDAO>("eventDAOTarget")->save(event);
        }
    }
    static QStringList names(const BPerson::PersonList& persons) {
        QStringList n;
        for (const auto& p : persons) n << p->getName();
        return n;
    }

    test::CipherSettings cipher;
    test::StoreFixture store;
    std::shared_ptr<PersonDAO> personDAO = store.context().getBean<PersonDAO>("personDAOTarget");
    BPerson& service = BPerson::getInstance();
};

} // namespace

// The expected 100000 + 10000 combines the bonuses for always being listed and being added from
// Brelvo. Then 5h59m since last use counts as 5 whole hours and subtracts 5, and the three
// attended events add 3. A plain stored contact ranks 0 and is marked as author, not attendee.
TEST_F(BPersonTest, RankAddsListingOriginAndAttendanceAndSubtractsHoursSinceUse) {
    auto jo = contact(QStringLiteral("Jo"), QStringLiteral("jo@example.com"));
    jo->setShowInBuddyList(AppearInBuddyList::ALWAYS);
    jo->setAddedFromBrelvo(true);
    jo->setLastUsed(QDateTime::fromMSecsSinceEpoch(kNow - 5 * kHour - 59 * 60000)); // 5 whole hours
    personDAO->save(*jo);
    attendedEvents(jo, 3);
    auto plain = stored(QStringLiteral("Al"), QStringLiteral("al@example.com"));

    const auto ranked = service.loadBuddyListWithRank();
    ASSERT_EQ(ranked.size(), 2);
    // The two contacts are picked by name so this check does not depend on the list order.
    const auto& first = ranked[0]->getName() == QStringLiteral("Jo") ? ranked[0] : ranked[1];
    const auto& second = ranked[0]->getName() == QStringLiteral("Jo") ? ranked[1] : ranked[0];
    EXPECT_EQ(first->getRank(), 100000 + 10000 - 5 + 3);
    EXPECT_TRUE(first->isAttendee());
    EXPECT_EQ(second->getRank(), 0);
    EXPECT_FALSE(second->isAttendee());
    EXPECT_TRUE(second->isAuthor());
}

TEST_F(BPersonTest, RankedListRunsFromZToAIgnoringCaseAndLeavesOutAddressesThatAreNoPeople) {
    stored(QStringLiteral("Anna"), QStringLiteral("anna@example.com"));
    stored(QStringLiteral("Carl"), QStringLiteral("carl@example.com"));
    stored(QStringLiteral("bert"), QStringLiteral("bert@example.com"));
    stored(QStringLiteral("No address"), QString());
    stored(QStringLiteral("No at"), QStringLiteral("someone.example.com"));
    stored(QStringLiteral("Team calendar"), QStringLiteral("abc123@group.calendar.google.com"));

    // The list is sorted Z to A ignoring case (Carl, bert, Anna). Entries with no address, an
    // address without '@', or a Google group calendar address are left out of both buddy lists but
    // still returned by load().
    EXPECT_EQ(names(service.loadBuddyListWithRank()), (QStringList{QStringLiteral("Carl"), QStringLiteral("bert"), QStringLiteral("Anna")}));
    EXPECT_EQ(service.loadBuddyContacts().size(), 3);
    EXPECT_EQ(service.load().size(), 6) << "the plain list keeps them";
}

// The updated date is set in all four cases. The synchronized date is set for a new contact that
// already has an Outlook id, and for a stored contact saved as exchanged with Outlook.
TEST_F(BPersonTest, SavingSetsTheDatesByCase) {
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(kNow);
    struct Case {
        const char* what;
        bool storedFirst;
        QString outlookSource;
        bool fromOutlook;
        bool updated, synchronized;
    } cases[] = {
        {"new, no Outlook id", false, QString(), true, true, false},
        {"new, with Outlook id", false, QStringLiteral("olk-1"), false, true, true},
        {"stored, plain save", true, QString(), false, true, false},
        {"stored, exchanged with Outlook", true, QString(), true, true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own name and address, so no case takes over a row an earlier case
        // stored under the same email.
        auto person = contact(QStringLiteral("P%1").arg(n), QStringLiteral("p%1@example.com").arg(n));
        ++n;
        if (c.storedFirst) personDAO->save(*person);
        person->setOutlookSource(c.outlookSource);
        service.save(*person, c.fromOutlook);
        EXPECT_GT(person->getPrimaryKey(), 0);
        EXPECT_EQ(person->getLastUpdated() == now, c.updated);
        EXPECT_EQ(person->getLastSynchronized() == now, c.synchronized);
    }
}

// Saving a new contact whose email is already stored reuses that row's primary key and overwrites
// its name. No update date is set, and the table still holds one person.
TEST_F(BPersonTest, ANewContactWithAStoredAddressOverwritesThatContact) {
    auto old = stored(QStringLiteral("Jo Old"), QStringLiteral("jo@example.com"));
    auto again = contact(QStringLiteral("Jo New"), QStringLiteral("jo@example.com"));
    service.save(*again);
    EXPECT_EQ(again->getPrimaryKey(), old->getPrimaryKey());
    EXPECT_FALSE(again->getLastUpdated().isValid()) << "no date is set when the row is taken over";
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Person"), 1);
    EXPECT_EQ(service.loadByEmail(QStringLiteral("jo@example.com"))->getName(), QStringLiteral("Jo New"));

    // Deleting the person also removes its email row.
    service.deletePerson(*again);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Person"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM email"), 0) << "the details go with the contact";
}

// Groups come out in the order their tags are first met: "family" before "golf", both from A. B
// joins golf after A, and untagged C forms no group.
TEST_F(BPersonTest, TagGroupsKeepTheOrderFirstMet) {
    auto a = contact(QStringLiteral("A"), QStringLiteral("a@example.com"));
    a->getTags() = {Tag(QStringLiteral("family")), Tag(QStringLiteral("golf"))};
    personDAO->save(*a);
    auto b = contact(QStringLiteral("B"), QStringLiteral("b@example.com"));
    b->getTags() = {Tag(QStringLiteral("golf"))};
    personDAO->save(*b);
    stored(QStringLiteral("C"), QStringLiteral("c@example.com"));

    const auto groups = service.loadUIPersonTag();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].toString(), QStringLiteral("family"));
    EXPECT_EQ(names(groups[0].getZrnPersonList()), QStringList{QStringLiteral("A")});
    EXPECT_EQ(groups[1].toString(), QStringLiteral("golf"));
    EXPECT_EQ(names(groups[1].getZrnPersonList()), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
}

namespace {

// Outlook that takes every contact but the one named "Refused".
class ContactsOutlook : public OutlookAccess {
public:
    std::optional<QString> testZovadivion() override { return std::nullopt; }
    QList<RvOutlookDataFile> loadOutlookDataFiles(FolderType) override { return {}; }
    QList<RvOutlookFolder> loadOutlookFolders(FolderType) override { return {}; }
    void shutdownZovadivion() override {}
    QList<std::shared_ptr<RvPerson>> loadOutlookContacts() override { return {contact(QStringLiteral("From Outlook"), QStringLiteral("o@example.com"))}; }
    // Throws for "Refused" so the failure path can be tested. Any other contact without an Outlook
    // id gets olk-1, olk-2 and so on from the counter.
    void saveContact(RvPerson& person) override {
        if (person.getName() == QStringLiteral("Refused")) throw std::runtime_error("item refused");
        if (person.getOutlookSource().isEmpty()) person.setOutlookSource(QStringLiteral("olk-%1").arg(++items));
    }
    int items = 0;
};

struct Recorder : BrelvoEventListener {
    void uiEventOccurred(const BrelvoEvent& event) override { types.append(event.type); }
    QList<UIEventType> types;
};

} // namespace

// Loading from Outlook only returns contacts and writes no Person row.
TEST_F(BPersonTest, OutlookExchangeWritesEachContactAndStoresIt) {
    EXPECT_TRUE(service.loadOutlookContacts().isEmpty()) << "no Outlook installed";
    auto outlook = std::make_shared<ContactsOutlook>();
    OutlookAccess::install(outlook);
    EXPECT_EQ(names(service.loadOutlookContacts()), QStringList{QStringLiteral("From Outlook")});
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Person"), 0) << "reading stores nothing";

    Recorder recorder;
    // The listener is removed right after the save, so the handler does not keep a pointer to this
    // stack object once the test ends.
    BrelvoEventHandler::getInstance().addBrelvoEventListener(&recorder);
    auto taken = contact(QStringLiteral("Taken"), QStringLiteral("t@example.com"));
    auto refused = contact(QStringLiteral("Refused"), QStringLiteral("r@example.com"));
    service.saveZrnPersonToOutlook({taken, refused});
    BrelvoEventHandler::getInstance().removeBrelvoEventListener(&recorder);

    // One event is fired per contact in order: completed for Taken, then failed for Refused. Only
    // Taken gets an Outlook id and a sync date, but both contacts are stored.
    EXPECT_EQ(recorder.types, (QList<UIEventType>{UIEventType::OUTLOOK_SAVE_COMPLETED, UIEventType::OUTLOOK_SAVE_FAILED}));
    EXPECT_EQ(taken->getOutlookSource(), QStringLiteral("olk-1"));
    EXPECT_TRUE(taken->getLastSynchronized().isValid());
    EXPECT_FALSE(refused->getLastSynchronized().isValid()) << "a contact Outlook refused does not count as exchanged";
    EXPECT_GT(taken->getPrimaryKey(), 0);
    EXPECT_GT(refused->getPrimaryKey(), 0) << "both are stored";
}
