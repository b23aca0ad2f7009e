/*
 * Tests how EventDAO saves and removes a weekly series when an edit or deletion comes with a
 * RecurrenceFlag: ONCE, FORWARD, ALL or NOT_RECURRING. Each test starts from one stored master:
 * Mondays 09:00-10:00 from 1 January 2024 in Europe/Berlin. The master is linked to a local source
 * and to a hub source that knows it as "hub-series". occurrence() reloads that master and gives it
 * a span for one occurrence, and giveRule() turns such an occurrence into a series of its own.
 * storedRule() and hubItem() read back what the store kept, and scalar() counts raw rows.
 */
#include "core/dao/EventDAO.h"

#include "core/dao/CalendarDAO.h"
#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "support/CipherSettings.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Builds a local date-time, so under the fixture's zone every value is Berlin wall-clock time.
// Minutes and seconds default to zero, so at(2024, 1, 15, 9) is 15 January 09:00:00.
QDateTime at(int y, int m, int d, int h, int min = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, min, s)); }

// Wraps a weekly rule in a minimal iCalendar text whose DTSTART and DTEND carry no zone. `extra`
// is pasted right after FREQ=WEEKLY, so any extra rule part passed in must begin with its own ';'.
QString weeklyRule(const QDateTime& start, const QDateTime& end, const QString& extra = QString()) {
    // Formats, for example, 15 January 2024 11:00 as 20240115T110000.
    const auto f = [](const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMdd'T'HHmmss")); };
    return QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE-TIME:%1\r\nDTEND;VALUE=DATE-TIME:%2\r\n"
                          "RRULE:FREQ=WEEKLY%3\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(f(start), f(end), extra);
}

// Edits and deletions of one occurrence, of an occurrence and the rest of the series, and
// of the whole series, as the event service hands them to the store: the occurrence still
// carries its master's key.
class EventDAORecurrenceFlagTest : public ::testing::Test {
protected:
    // Declared first, so the zone is in force before the store and DAO are built and until after
    // they are torn down. Members are constructed in declaration order and destroyed in reverse.
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::CipherSettings cipher;
    test::StoreFixture store;
    // Taken from the store's context in the initializer, which is why `store` must be declared
    // above `dao`.
    std::shared_ptr<EventDAO> dao = store.context().getBean<EventDAO>("eventDAOTarget");
    std::shared_ptr<BrCalendar> calendar;
    std::shared_ptr<SyncSource> local, hub;
    std::shared_ptr<Event> master;

    void SetUp() override {
        // Stores a HUB calendar at READ access with two sources, `local` and `outside`; the
        // outside source is kept here as `hub`.
        const auto work = test::WorkCalendar::save(store, QStringLiteral("hub"), QStringLiteral("http://hub.example/cal"),
                                                   CalendarType::HUB, AccessLevel::READ);
        calendar = work.calendar;
        local = work.local;
        hub = work.outside;

        // Mondays 09:00-10:00 from 1 January 2024, known to the hub under an item id.
        master = std::make_shared<Event>();
        master->setName(QStringLiteral("Standup"));
        master->setCalendar(calendar);
        master->setTzId(QString());
        auto rule = std::make_shared<Recurrence>();
        rule->setRecurrenceString(weeklyRule(at(2024, 1, 1, 9), at(2024, 1, 1, 10)));
        master->setRecurrence(rule);
        // The local link gets no item id; only the hub link gets one and a sync time. The tests
        // use this to tell the old series, which keeps "hub-series", from a new one, which has an
        // empty id and no sync time.
        master->addEventSource(EventSource(std::shared_ptr<AbstractSyncSource>(local)));
        EventSource link{std::shared_ptr<AbstractSyncSource>(hub)};
        link.setSourceString(QStringLiteral("hub-series"));
        link.setEventLastSynchronized(at(2024, 1, 1, 8));
        master->addEventSource(link);
        dao->save(master);
        // A fatal failure here ends the test before its body runs, since every test needs the
        // master's key.
        ASSERT_GT(master->getPrimaryKey(), 0);
    }

    long long scalar(const std::string& sql) { return store.scalar(sql); }

    // The stored series as the user opened one occurrence of it: the master's fields, a span
    // for the occurrence (shown at `start`..`end`, originally at `original`).
    std::shared_ptr<Event> occurrence(const QDateTime& original, const QDateTime& start, const QDateTime& end) {
        // Reloads the master from the store on each call. The fixture's `master` object stays as
        // saved, and every call returns a copy of its own.
        auto event = dao->loadOnId(master->getPrimaryKey());
        auto span = std::make_shared<TimeSpace>(event.get());
        span->setStoredStartDate(start);
        span->setStoredEndDate(end);
        // The original start names which occurrence is meant; start and end are where it is shown
        // after the edit. For example, original 15 January 09:00, shown 14:00-15:00.
        span->setOriginalStartDate(original);
        event->setTimeSpace(span);
        return event;
    }

    // The occurrence edited into a series of its own: the new rule, the occurrence's span kept.
    static void giveRule(Event& event, const QString& ruleText) {
        // The span is read before the rule is set and attached again afterwards. That way the
        // event passed to save holds both the new rule and the occurrence's span.
        const auto span = event.getTimeSpace();
        auto rule = std::make_shared<Recurrence>();
        rule->setRecurrenceString(ruleText);
        event.setRecurrence(rule);
        event.setTimeSpace(span);
    }

    std::shared_ptr<Recurrence> storedRule(qint64 key) {
        auto event = dao->loadOnId(key);
        // Returns null when the row is gone or holds no rule, so callers can ASSERT_TRUE on the
        // result.
        if (!event || !event->getRecurrence()) return nullptr;
        auto rule = event->getRecurrence();
        // prepare() is called before the rule's parsed fields are read: until, ex-dates and start.
        // The tests that read a rule directly do the same.
        rule->prepare();
        return rule;
    }

    // Returns the item id of the first HUB-type link. A link without an id yields an empty string,
    // while a missing link yields the "<no hub link>" marker. An isEmpty() check therefore also
    // proves the hub link is still there.
    static QString hubItem(const Event& event) {
        for (const EventSource& link : event.getEventSources())
            if (link.getSyncSource() && link.getSyncSource()->getCalendarType() == CalendarType::HUB) return link.getSourceString();
        return QStringLiteral("<no hub link>");
    }
};

} // namespace

TEST_F(EventDAORecurrenceFlagTest, ForwardEndsTheMasterTheDayBeforeAndStoresTheRestAsANewSeries) {
    // The third occurrence, originally 15 January 09:00, is moved to 11:00-12:00. With FORWARD, it
    // and the rest of the series become a new series starting at the new time.
    auto edited = occurrence(at(2024, 1, 15, 9), at(2024, 1, 15, 11), at(2024, 1, 15, 12));
    edited->setName(QStringLiteral("Standup (later)"));
    giveRule(*edited, weeklyRule(at(2024, 1, 15, 11), at(2024, 1, 15, 12)));
    const QString masterUuid = master->getUuid();

    dao->save(edited, RecurrenceFlag::FORWARD);

    ASSERT_GT(edited->getPrimaryKey(), 0);
    EXPECT_NE(edited->getPrimaryKey(), master->getPrimaryKey()) << "the rest of the series is a new row";
    EXPECT_NE(edited->getUuid(), masterUuid);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM TimeSpace"), 0) << "both series are stored as rules";

    const auto oldRule = storedRule(master->getPrimaryKey());
    ASSERT_TRUE(oldRule);
    // The original start, 15 January 09:00, minus one calendar day gives an until of 14 January
    // 09:00. The last occurrence the old series keeps is therefore 8 January.
    EXPECT_EQ(oldRule->getUntil().toLocalTime(), at(2024, 1, 14, 9)) << "one calendar day before, same time of day";
    const auto oldSeries = dao->loadOnId(master->getPrimaryKey());
    EXPECT_EQ(oldSeries->getName(), QStringLiteral("Standup"));
    EXPECT_EQ(hubItem(*oldSeries), QStringLiteral("hub-series")) << "the old series stays known to the hub";

    const auto newSeries = dao->loadOnId(edited->getPrimaryKey());
    ASSERT_TRUE(newSeries && newSeries->isRecurring());
    EXPECT_EQ(newSeries->getName(), QStringLiteral("Standup (later)"));
    EXPECT_TRUE(hubItem(*newSeries).isEmpty()) << "every source receives the rest as a new series";
    // No link of the new series has a sync time, so no source counts as already holding it.
    for (const EventSource& link : newSeries->getEventSources()) EXPECT_FALSE(link.getEventLastSynchronized().isValid());
}

TEST_F(EventDAORecurrenceFlagTest, OnceExcludesTheOccurrenceFromTheMasterAndStoresAnException) {
    // The same occurrence is moved to 14:00-15:00 for this one week only.
    auto edited = occurrence(at(2024, 1, 15, 9), at(2024, 1, 15, 14), at(2024, 1, 15, 15));
    edited->setName(QStringLiteral("Standup (moved)"));
    const QString masterUuid = master->getUuid();

    dao->save(edited, RecurrenceFlag::ONCE);

    ASSERT_GT(edited->getPrimaryKey(), 0);
    EXPECT_NE(edited->getPrimaryKey(), master->getPrimaryKey());
    const auto rule = storedRule(master->getPrimaryKey());
    ASSERT_TRUE(rule);
    // The ex-date is the occurrence's original start, 09:00, not its new time of 14:00.
    EXPECT_TRUE(rule->getExDates().contains(at(2024, 1, 15, 9))) << "the occurrence is excluded from the series";
    EXPECT_EQ(dao->loadOnId(master->getPrimaryKey())->getUuid(), masterUuid);

    const auto exception = dao->loadOnId(edited->getPrimaryKey());
    ASSERT_TRUE(exception);
    EXPECT_FALSE(exception->isRecurring());
    // The exception points back to the master by key and keeps the original start; together these
    // tie it to the week it replaces.
    EXPECT_EQ(exception->getOriginalPK(), master->getPrimaryKey());
    EXPECT_EQ(exception->getOriginalStartDate().toLocalTime(), at(2024, 1, 15, 9));
    EXPECT_NE(exception->getUuid(), masterUuid);
    ASSERT_TRUE(exception->getTimeSpace());
    EXPECT_EQ(exception->getTimeSpace()->getStoredStartDate().toLocalTime(), at(2024, 1, 15, 14));
    EXPECT_TRUE(hubItem(*exception).isEmpty()) << "the exception is new to every source";
}

TEST_F(EventDAORecurrenceFlagTest, AllKeepsTheSeriesDatesTakesTheNewTimesAndKeepsExclusions) {
    {
        auto rule = master->getRecurrence();
        rule->prepare();
        rule->addExDate(at(2024, 1, 8, 9));
        rule->commit();
        dao->save(master);
    }
    // The user moved the third occurrence to 11:00-12:30 and chose "all occurrences".
    auto edited = occurrence(at(2024, 1, 15, 9), at(2024, 1, 15, 11), at(2024, 1, 15, 12, 30));
    giveRule(*edited, weeklyRule(at(2024, 1, 15, 11), at(2024, 1, 15, 12, 30)));
    const QString uuid = master->getUuid();

    dao->save(edited, RecurrenceFlag::ALL);

    EXPECT_EQ(edited->getPrimaryKey(), master->getPrimaryKey());
    EXPECT_EQ(edited->getUuid(), uuid);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 1);
    const auto stored = storedRule(master->getPrimaryKey());
    ASSERT_TRUE(stored);
    // Traced: the date comes from the series (1 January) and the time from the edit (11:00-12:30).
    // So the stored start is 1 January 11:00 and the end is 12:30.
    EXPECT_EQ(stored->getDtStart().toLocalTime(), at(2024, 1, 1, 11)) << "the series still begins on its first day";
    EXPECT_EQ(stored->getDtEnd().toLocalTime(), at(2024, 1, 1, 12, 30));
    EXPECT_TRUE(stored->getExDates().contains(at(2024, 1, 8, 9))) << "earlier exclusions survive";
    EXPECT_EQ(hubItem(*dao->loadOnId(master->getPrimaryKey())), QStringLiteral("hub-series"));
}

TEST_F(EventDAORecurrenceFlagTest, NotRecurringIsAPlainSave) {
    // Loaded straight from the store with no span added, so it is the series itself rather than an
    // occurrence.
    auto edited = dao->loadOnId(master->getPrimaryKey());
    edited->setName(QStringLiteral("Renamed"));
    const QString uuid = edited->getUuid();
    dao->save(edited, RecurrenceFlag::NOT_RECURRING);
    EXPECT_EQ(edited->getPrimaryKey(), master->getPrimaryKey());
    EXPECT_EQ(edited->getUuid(), uuid);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event"), 1);
    EXPECT_EQ(dao->loadOnId(master->getPrimaryKey())->getName(), QStringLiteral("Renamed"));
}

TEST_F(EventDAORecurrenceFlagTest, DeletingOneOccurrenceLeavesACancelledExceptionAndAnExclusion) {
    // Removes the 15 January occurrence, shown at its own unchanged times.
    dao->remove(occurrence(at(2024, 1, 15, 9), at(2024, 1, 15, 9), at(2024, 1, 15, 10)), RecurrenceFlag::ONCE);

    const auto rule = storedRule(master->getPrimaryKey());
    ASSERT_TRUE(rule);
    EXPECT_TRUE(rule->getExDates().contains(at(2024, 1, 15, 9)));
    const auto exceptions = dao->loadEventExceptions(*master);
    ASSERT_EQ(exceptions.size(), 1);
    // The exception is marked cancelled rather than deleted, and the master stays undeleted. The
    // exclusion and the cancelled exception together record the removed week.
    EXPECT_EQ(exceptions[0]->getStatus(), EventStatus::CANCELED);
    EXPECT_EQ(exceptions[0]->getOriginalStartDate().toLocalTime(), at(2024, 1, 15, 9));
    EXPECT_FALSE(exceptions[0]->isDeleted());
    EXPECT_FALSE(dao->loadOnId(master->getPrimaryKey())->isDeleted());
}

TEST_F(EventDAORecurrenceFlagTest, DeletingForwardEndsTheSeriesAtTheEndOfThePreviousDay) {
    dao->remove(occurrence(at(2024, 1, 15, 9), at(2024, 1, 15, 9), at(2024, 1, 15, 10)), RecurrenceFlag::FORWARD);

    const auto stored = dao->loadOnId(master->getPrimaryKey());
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isDeleted());
    auto rule = stored->getRecurrence();
    ASSERT_TRUE(rule);
    rule->prepare();
    // A FORWARD save keeps the time of day (14 January 09:00). A FORWARD removal instead ends the
    // series at 23:59:59 on the previous day.
    EXPECT_EQ(rule->getUntil().toLocalTime(), at(2024, 1, 14, 23, 59, 59));
}

// Removing "this and the following" from the first occurrence leaves no occurrence at all:
// the series goes as a whole (here only marked, because the hub knows it).
TEST_F(EventDAORecurrenceFlagTest, DeletingForwardFromTheFirstOccurrenceDeletesTheSeries) {
    // FREEBUSY access, saved with the calendar, is the setting under which this removal only marks
    // the series.
    hub->setAccessLevel(AccessLevel::FREEBUSY);
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    dao->remove(occurrence(at(2024, 1, 1, 9), at(2024, 1, 1, 9), at(2024, 1, 1, 10)), RecurrenceFlag::FORWARD);
    const auto stored = dao->loadOnId(master->getPrimaryKey());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isDeleted());
    // Once marked, the series no longer appears in a window covering the whole year.
    EXPECT_TRUE(dao->load(*calendar, at(2024, 1, 1, 0), at(2024, 12, 31, 0)).isEmpty());

    hub->setAccessLevel(AccessLevel::READ); // a source that cannot see items: nothing to pass on
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    // Revives the series and stores it again, so the same removal can be repeated at READ access.
    stored->markUndeleted();
    dao->save(stored);
    dao->remove(occurrence(at(2024, 1, 1, 9), at(2024, 1, 1, 9), at(2024, 1, 1, 10)), RecurrenceFlag::FORWARD);
    // loadOnId returns nothing once the row is purged.
    EXPECT_FALSE(dao->loadOnId(master->getPrimaryKey())) << "purged";
}

TEST_F(EventDAORecurrenceFlagTest, DeletingTheWholeSeriesSettlesItsExceptions) {
    // FREEBUSY again, so the series itself will only be marked.
    hub->setAccessLevel(AccessLevel::FREEBUSY);
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    auto moved = occurrence(at(2024, 1, 15, 9), at(2024, 1, 15, 14), at(2024, 1, 15, 15));
    // One moved exception (15 January) and one cancelled exception (22 January) make up the two
    // exceptions checked below.
    dao->save(moved, RecurrenceFlag::ONCE);
    dao->remove(occurrence(at(2024, 1, 22, 9), at(2024, 1, 22, 9), at(2024, 1, 22, 10)), RecurrenceFlag::ONCE);
    const auto cancelled = dao->loadEventExceptions(*master);
    ASSERT_EQ(cancelled.size(), 2);

    dao->remove(dao->loadOnId(master->getPrimaryKey()), RecurrenceFlag::ALL);

    EXPECT_TRUE(dao->loadOnId(master->getPrimaryKey())->isDeleted()) << "the hub knows the series: only marked";
    const auto detached = dao->loadOnId(moved->getPrimaryKey());
    ASSERT_TRUE(detached) << "a moved occurrence survives as a single event";
    // -1 means the moved occurrence no longer points to any master.
    EXPECT_EQ(detached->getOriginalPK(), -1);
    EXPECT_FALSE(detached->isDeleted());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Event WHERE event_status = " + std::to_string(static_cast<int>(EventStatus::CANCELED))), 0)
        << "the cancelled exception went with the series";
}

TEST_F(EventDAORecurrenceFlagTest, DeletingATaskExceptionGivesItsTextsToTheOtherExceptions) {
    // The master becomes a task, the case in which a removed exception's texts pass to the other
    // exceptions.
    master->setEventType(EventType::TODO);
    dao->save(master);
    EventDAO::EventList exceptions;
    // Two exceptions dated 8 and 15 January (1 + 7 * week for weeks 1 and 2). Each points to the
    // master by key and holds its own span.
    for (int week : {1, 2}) {
        auto e = std::make_shared<Event>();
        e->setName(QStringLiteral("old"));
        e->setEventType(EventType::TODO);
        e->setCalendar(calendar);
        e->setOriginalPK(master->getPrimaryKey());
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStoredStartDate(at(2024, 1, 1 + 7 * week, 9));
        span->setStoredEndDate(at(2024, 1, 1 + 7 * week, 10));
        e->setTimeSpace(span);
        dao->save(e);
        exceptions.append(e);
    }
    auto gone = exceptions[0];
    // These texts are set on the object only and never saved. The test therefore shows that the
    // removal uses the values of the event it is given.
    gone->setName(QStringLiteral("Prepare slides"));
    gone->setDescription(QStringLiteral("for Monday"));
    gone->setTags({Tag(QStringLiteral("talk"))});

    // NOT_RECURRING removes just this one exception row; the next check finds nothing under its
    // key.
    dao->remove(gone, RecurrenceFlag::NOT_RECURRING);

    EXPECT_FALSE(dao->loadOnId(gone->getPrimaryKey()));
    const auto sibling = dao->loadOnId(exceptions[1]->getPrimaryKey());
    ASSERT_TRUE(sibling);
    EXPECT_EQ(sibling->getName(), QStringLiteral("Prepare slides"));
    EXPECT_EQ(sibling->getDescription(), QStringLiteral("for Monday"));
    ASSERT_EQ(sibling->getTags().size(), 1);
    EXPECT_EQ(sibling->getTags()[0].getName(), QStringLiteral("talk"));
    // The single Tags row shows the tag moved to the sibling without a second row being written.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tags WHERE tag_term = 'talk'"), 1);
}
