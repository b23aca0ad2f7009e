/*
 * Tests the BEvent service against a real store. It checks how saveEvent writes new events,
 * replaces an event whose recurring nature changes, and splits one occurrence off a recurring
 * task. It also checks how links to sync sources are normalised and how identity and bookkeeping
 * fields are kept, and how deletes, moves and per-source deletions treat events a source already
 * knows. The time queries are tested for how they expand series, bound windows and select tasks by
 * settings. Each test starts from one calendar with a local and a remote owner source, with the
 * default zone set to UTC. DAOs from the store's context check what was actually written.
 */
#include "core/business/BEvent.h"

#include "core/business/BConfiguration.h"
#include "core/business/BHelper.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/Database.h"
#include "core/dao/EventDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/DateRangeFilter.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"
#include "support/TimedEvent.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Builds times in UTC, at noon unless an hour is given, to match the UTC default zone set in
// SetUp.
QDateTime utc(int y, int m, int d, int h = 12, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); }

// Gives the basic iCalendar UTC form. For example, 09:00 UTC becomes "…T090000Z".
QString stamp(const QDateTime& t) { return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'")); }

// Builds a full VCALENDAR with one-hour events repeating daily. A count of 0 leaves out COUNT, so
// the series has no end. Each exception date becomes its own EXDATE line.
QString dailyRule(const QDateTime& start, int count = 0, const QList<QDateTime>& exDates = {}) {
    QString exDateLines;
    for (const QDateTime& d : exDates) exDateLines += QStringLiteral("EXDATE:") + stamp(d) + QStringLiteral("\r\n");
    return QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:%1\r\nDTEND:%2\r\nRRULE:FREQ=DAILY%3\r\n%4END:VEVENT\r\nEND:VCALENDAR\r\n")
        .arg(stamp(start), stamp(start.addSecs(3600)), count > 0 ? QStringLiteral(";COUNT=%1").arg(count) : QString(), exDateLines);
}

class BEventTest : public ::testing::Test {
protected:
    test::CipherSettings cipher;
    test::StoreFixture store;
    std::shared_ptr<EventDAO> events = store.context().getBean<EventDAO>("eventDAOTarget");
    std::shared_ptr<CalendarDAO> calendars = store.context().getBean<CalendarDAO>("calendarDAOTarget");
    std::shared_ptr<BrCalendar> calendar;
    // The calendar's two sources: the local one and a remote one. Tests give the remote one item
    // ids to mark an event as known there.
    std::shared_ptr<SyncSource> local, google;

    void SetUp() override {
        // Stored times are compared with utc(...) values, so the default zone must be UTC for them
        // to agree.
        DateUtils::setDefaultZoneForTesting(QTimeZone::utc());
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        local = source(QStringLiteral("local"), CalendarType::LOCAL, AccessLevel::OWNER);
        google = source(QStringLiteral("google"), CalendarType::GOOGLE, AccessLevel::OWNER);
        calendar->setSyncSources({local, google});
        // The calendar is saved before any event, so events can be stored under its key and its
        // sources.
        calendars->save(calendar);
    }

    void TearDown() override {
        Clock::resetForTesting();
        DateUtils::resetForTesting();
    }

    static std::shared_ptr<SyncSource> source(const QString& name, CalendarType kind, AccessLevel access) {
        auto s = std::make_shared<SyncSource>(name, QStringLiteral("http://example.invalid/") + name);
        s->setCalendarType(kind);
        s->setAccessLevel(access);
        return s;
    }

    std::shared_ptr<Event> single(const QString& name, const QDateTime& start, const QDateTime& end) {
        auto event = test::timedEvent(name, start, end, calendar);
        // The event carries no zone id of its own.
        event->setTzId(QString());
        return event;
    }

    // The series has no time span set directly; its times come only from the rule text.
    std::shared_ptr<Event> series(const QString& name, const QDateTime& start, int count = 0, const QList<QDateTime>& exDates = {}) {
        auto event = std::make_shared<Event>();
        event->setName(name);
        event->setCalendar(calendar);
        event->setTzId(QString());
        auto rule = std::make_shared<Recurrence>();
        rule->setRecurrenceString(dailyRule(start, count, exDates));
        event->setRecurrence(rule);
        return event;
    }

    // Runs raw SQL on the store, for counting rows or changing the schema under the service.
    long long scalar(const std::string& sql) { return store.scalar(sql); }
    void exec(const std::string& sql) { store.exec(sql); }

    BEvent& service() { return BEvent::getInstance(); }
};

} // namespace

TEST_F(BEventTest, SingleEventThatGainsARuleIsStoredAnewAsASeries) {
    auto event = single(QStringLiteral("Standup"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    // The first write must produce a positive primary key, which the replacement is later compared
    // against.
    service().saveEvent(event);
    const qint64 oldKey = event->getPrimaryKey();
    const QString oldUuid = event->getUuid();
    ASSERT_GT(oldKey, 0);
    // The source knows the event by an item id.
    event->getEventSourceOnCalendar(*google)->setSourceString(QStringLiteral("g-1"));
    event->getEventSourceOnCalendar(*google)->setEventLastSynchronized(utc(2024, 5, 6, 8));
    // Written with the sync flag set, as a write coming from the source would be.
    service().saveEvent(event, RecurrenceFlag::NOT_RECURRING, true);

    auto rule = std::make_shared<Recurrence>();
    rule->setRecurrenceString(dailyRule(utc(2024, 5, 6, 9)));
    event->setRecurrence(rule);
    // ONCE would make an exception of a stored series; the switch must fall back to a plain write.
    service().saveEvent(event, RecurrenceFlag::ONCE, false);

    // A replacement gets a larger primary key and a fresh 36-character textual UUID. Its links
    // lose the old item ids and sync times, because the old identity is no longer the one the
    // source knows.
    EXPECT_GT(event->getPrimaryKey(), oldKey);
    EXPECT_NE(event->getUuid(), oldUuid);
    EXPECT_EQ(event->getUuid().size(), 36);
    for (const EventSource& link : event->getEventSources()) {
        EXPECT_TRUE(link.getSourceString().isEmpty());
        EXPECT_FALSE(link.getEventLastSynchronized().isValid());
    }
    const auto stored = events->loadOnId(event->getPrimaryKey());
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->isRecurring());
    // -1 marks an event that is not an exception of a series.
    EXPECT_EQ(stored->getOriginalPK(), -1) << "a plain write, not an exception";
    // The old version was known to a source: it stays only as a deletion to send.
    const auto old = events->loadOnId(oldKey);
    ASSERT_TRUE(old);
    EXPECT_TRUE(old->isDeleted());
}

TEST_F(BEventTest, SeriesThatBecomesSingleIsStoredAnew) {
    auto event = series(QStringLiteral("Gym"), utc(2024, 5, 6, 18));
    service().saveEvent(event);
    const qint64 oldKey = event->getPrimaryKey();
    ASSERT_GT(oldKey, 0);

    event->removeRecurrence();
    // The new span is owned by the event through its raw pointer and replaces the times the rule
    // gave.
    auto span = std::make_shared<TimeSpace>(event.get());
    span->setStoredStartDate(utc(2024, 5, 7, 18));
    span->setStoredEndDate(utc(2024, 5, 7, 19));
    event->setTimeSpace(span);
    service().saveEvent(event);

    EXPECT_NE(event->getPrimaryKey(), oldKey);
    // No source knew the series, so the old row is removed outright instead of being kept as a
    // deletion.
    EXPECT_FALSE(events->loadOnId(oldKey)) << "nothing known to a source: the old series is purged";
    const auto stored = events->loadOnId(event->getPrimaryKey());
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isRecurring());
}

TEST_F(BEventTest, FailedReplacementLeavesTheStoredEventAndTheIdentity) {
    auto event = single(QStringLiteral("Standup"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    service().saveEvent(event);
    const qint64 key = event->getPrimaryKey();
    const QString uuid = event->getUuid();
    // The trigger aborts any insert whose summary is "boom". Renaming the event to "boom"
    // therefore makes the replacing insert fail.
    exec("CREATE TEMP TRIGGER refuse BEFORE INSERT ON \"Event\" WHEN NEW.\"summary\" = 'boom' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    event->setName(QStringLiteral("boom"));
    auto rule = std::make_shared<Recurrence>();
    rule->setRecurrenceString(dailyRule(utc(2024, 5, 6, 9)));
    event->setRecurrence(rule);
    EXPECT_ANY_THROW(service().saveEvent(event));

    const auto stored = events->loadOnId(key);
    // The failed replacement must leave exactly the one old row, not deleted and with its old
    // name.
    ASSERT_TRUE(stored) << "the old version must survive a failed replacement";
    EXPECT_FALSE(stored->isDeleted());
    EXPECT_EQ(stored->getName(), QStringLiteral("Standup"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Event\""), 1);
    // The in-memory event also keeps its key and UUID, so it still matches the stored row after
    // the exception.
    EXPECT_EQ(event->getPrimaryKey(), key);
    EXPECT_EQ(event->getUuid(), uuid);
}

TEST_F(BEventTest, IdentityAndBookkeepingDependOnWhereTheWriteComesFrom) {
    const QDateTime before = utc(2020, 1, 1);
    const struct {
        bool fromSync;
        bool originId;
        int sequence;
        bool lastModifiedMoves;
    } cases[] = {{false, true, 1, true}, {true, false, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromSync);
        // Fixing the clock lets a moved last-modified time be compared exactly.
        Clock::setFixedForTesting(utc(2024, 6, 1).toMSecsSinceEpoch());
        calendar->setEventLastModified(before);
        calendar->setModifiedSinceLastSync(true);
        calendars->save(calendar);

        auto event = single(QStringLiteral("Review"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
        service().saveEvent(event, RecurrenceFlag::NOT_RECURRING, c.fromSync);
        EXPECT_EQ(!event->getOriginSourceId().isEmpty(), c.originId);
        service().saveEvent(event, RecurrenceFlag::NOT_RECURRING, c.fromSync);
        EXPECT_EQ(event->getLastUpdateSequence(), c.sequence);

        const auto stored = calendars->load(calendar->getPrimaryKey());
        ASSERT_TRUE(stored);
        EXPECT_FALSE(stored->isModifiedSinceLastSync()) << "cleared by every write";
        EXPECT_EQ(stored->getEventLastModified() != before, c.lastModifiedMoves);
        if (c.lastModifiedMoves) {
            EXPECT_EQ(stored->getEventLastModified(), utc(2024, 6, 1));
        }
    }
}

TEST_F(BEventTest, FreeBusyAndJournalEntriesAreNotStored) {
    for (EventType type : {EventType::FREEBUSY, EventType::JOURNAL}) {
        SCOPED_TRACE(getName(type).toStdString());
        calendar->setModifiedSinceLastSync(true);
        calendars->save(calendar);
        auto event = single(QStringLiteral("Busy"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
        // Free/busy and journal types are not written. The primary key stays 0, yet the emptied
        // links are refilled with one per calendar source and the calendar's modified flag is
        // cleared.
        event->setEventType(type);
        event->setEventSources({});
        service().saveEvent(event);
        EXPECT_EQ(event->getPrimaryKey(), 0);
        EXPECT_EQ(event->getEventSources().size(), 2) << "links are still normalised";
        EXPECT_FALSE(calendars->load(calendar->getPrimaryKey())->isModifiedSinceLastSync());
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Event\""), 0);
}

TEST_F(BEventTest, OriginIdsAreCleanBoundedAndRepeatable) {
    // The inputs range from one character to long text and non-ASCII text, so bounds and cleaning
    // are checked on each kind.
    const QString texts[] = {QStringLiteral("a"), QStringLiteral("1700000000000-12345 some text"), QString(150, QLatin1Char('x')),
                             QString(400, QChar(0x00E9)), QString(2000, QLatin1Char('y'))};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.size());
        const QString id = BEvent::createOriginSourceId(text);
        EXPECT_FALSE(id.isEmpty());
        EXPECT_LE(id.size(), 255);
        // Ids never hold '=', line breaks, tabs or spaces, and the same text always gives the same
        // id.
        for (QChar bad : {QChar('='), QChar('\r'), QChar('\n'), QChar('\t'), QChar(' ')}) EXPECT_FALSE(id.contains(bad));
        EXPECT_EQ(BEvent::createOriginSourceId(text), id);
    }
    // The 2000-character input yields exactly 254 characters. Different inputs give different ids.
    EXPECT_EQ(BEvent::createOriginSourceId(QString(2000, QLatin1Char('y'))).size(), 254) << "long ids are cut to 254";
    EXPECT_NE(BEvent::createOriginSourceId(QStringLiteral("a")), BEvent::createOriginSourceId(QStringLiteral("b")));
}

TEST_F(BEventTest, LinksAreNormalisedOnWrite) {
    auto outlook = source(QStringLiteral("outlook"), CalendarType::OUTLOOK, AccessLevel::OWNER);
    calendar->setSyncSources({local, google, outlook});
    calendars->save(calendar);

    auto event = single(QStringLiteral("Plan"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    EventSource first(local);
    first.setOrigin(true);
    EventSource second(google);
    second.setOrigin(true);
    // Both links claim to be the origin; only the first keeps the flag.
    event->setEventSources({first, second});
    service().saveEvent(event);
    ASSERT_EQ(event->getEventSources().size(), 3);
    EXPECT_TRUE(event->getEventSources()[0].isOrigin());
    EXPECT_FALSE(event->getEventSources()[1].isOrigin());
    EXPECT_EQ(event->getEventSources()[2].getSyncSource()->getPrimaryKey(), outlook->getPrimaryKey());
    // The calendar's third source had no link, so one is added for it with PUBLIC visibility.
    EXPECT_EQ(event->getEventSources()[2].getVisibility(), Visibility::PUBLIC);

    auto lonely = single(QStringLiteral("Plan"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    lonely->setEventSources({EventSource(google)});
    service().saveEventsAsBatch({lonely});
    ASSERT_EQ(lonely->getEventSources().size(), 3);
    // In the batch path, a single link is made the origin. The added links get DEFAULT visibility,
    // and no origin id is made.
    EXPECT_TRUE(lonely->getEventSources()[0].isOrigin()) << "a single link is always the origin";
    EXPECT_EQ(lonely->getEventSources()[1].getVisibility(), Visibility::DEFAULT);
    EXPECT_TRUE(lonely->getOriginSourceId().isEmpty()) << "a batch makes no identity";
}

TEST_F(BEventTest, UpdateOfAnEventWhoseConnectorIsGoneIsAnError) {
    auto event = single(QStringLiteral("Orphan"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    auto gone = std::make_shared<BrCalendar>(QStringLiteral("Gone"));
    gone->setPrimaryKey(4242);
    event->setCalendarField(gone);
    // The calendar key 4242 was never saved, so the update throws and writes nothing.
    EXPECT_THROW(service().updateEvent(event, false), std::runtime_error);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Event\""), 0);

    // An event on the saved calendar goes through the same call and is inserted.
    service().updateEvent(single(QStringLiteral("Kept"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10)), false);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Event\""), 1);
}

TEST_F(BEventTest, DeletedEventsAreAlwaysAList) {
    auto event = single(QStringLiteral("Old"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    service().saveEvent(event);
    event->getEventSourceOnCalendar(*google)->setSourceString(QStringLiteral("g-1"));
    // The second save stores the remote item id, so the delete keeps the row as a deletion for
    // that source.
    service().saveEvent(event);
    service().deleteEvent(event);
    EXPECT_EQ(service().loadDeletedEvents(google).size(), 1);

    exec("DROP TABLE \"Event_SyncSource\"");
    // With the link table gone, the lookup fails, yet the result is an empty list rather than an
    // exception.
    const auto afterFailure = service().loadDeletedEvents(google);
    EXPECT_TRUE(afterFailure.isEmpty());
}

TEST_F(BEventTest, TasksThatDoNotRecurArePurgedAtOnce) {
    auto task = single(QStringLiteral("Call"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    task->setEventType(EventType::TODO);
    service().saveEvent(task);
    task->getEventSourceOnCalendar(*google)->setSourceString(QStringLiteral("g-1"));
    service().saveEvent(task);
    service().deleteEvent(task);
    // A task without a rule is removed at once, even though the remote source knows it.
    EXPECT_FALSE(events->loadOnId(task->getPrimaryKey())) << "even when a source knows it";

    auto appointment = single(QStringLiteral("Meet"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    service().saveEvent(appointment);
    appointment->getEventSourceOnCalendar(*google)->setSourceString(QStringLiteral("g-2"));
    service().saveEvent(appointment);
    service().deleteEvent(appointment);
    // An appointment known to a source stays as a row marked deleted.
    ASSERT_TRUE(events->loadOnId(appointment->getPrimaryKey()));
    EXPECT_TRUE(events->loadOnId(appointment->getPrimaryKey())->isDeleted());
}

TEST_F(BEventTest, IsInRangeOfSingleEvents) {
    auto event = single(QStringLiteral("x"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 11));
    const struct {
        QDateTime start, end;
        bool inside;
    } cases[] = {
        {{}, {}, true},
        {utc(2024, 5, 6, 9), utc(2024, 5, 7), true},
        {utc(2024, 5, 5), utc(2024, 5, 6, 9), true},
        {utc(2024, 5, 6, 10), utc(2024, 5, 7), false},  // starts before, ends inside
        {{}, utc(2024, 5, 6, 8), false},
        {utc(2024, 5, 6, 8), {}, true},
        {utc(2041, 2, 1), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.start.toString(Qt::ISODate) + " " + c.end.toString(Qt::ISODate)).toStdString());
        EXPECT_EQ(BEvent::isInRange(*event, c.start, c.end), c.inside);
    }
    // Three daily occurrences at 18:00 from the first day. The third falls on the window two days
    // later; a window after the last occurrence matches nothing.
    auto gym = series(QStringLiteral("Gym"), utc(2024, 5, 6, 18), 3);
    EXPECT_TRUE(BEvent::isInRange(*gym, utc(2024, 5, 8, 17), utc(2024, 5, 8, 20)));
    EXPECT_FALSE(BEvent::isInRange(*gym, utc(2024, 5, 10), utc(2024, 5, 12)));
}

TEST_F(BEventTest, DeleteEventTakesOverTheStoredIdentityAndLinks) {
    auto stored = single(QStringLiteral("Old"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    stored->setXProperties({XProperty(QStringLiteral("X-A"), QStringLiteral("1"))});
    service().saveEvent(stored);
    stored->getEventSourceOnCalendar(*google)->setSourceString(QStringLiteral("g-1"));
    stored->getEventSourceOnCalendar(*google)->setOrigin(true);
    stored->getEventSourceOnCalendar(*local)->setOrigin(false);

    const struct {
        QString itemId;
        bool replaced;
    } cases[] = {{QStringLiteral("g-1"), true}, {QStringLiteral("g-unknown"), false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemId.toStdString());
        // Each case works on a fresh copy, because toDeleteEvent changes the stored event's link
        // list in place.
        Event storedCopy(*stored, true);
        Event incoming;
        EventSource link(google);
        link.setSourceString(c.itemId);
        link.setEventLastSynchronized(utc(2024, 6, 1));
        incoming.setEventSources({link});
        incoming.setXProperties({XProperty(QStringLiteral("X-A"), QStringLiteral("2")), XProperty(QStringLiteral("X-B"), QStringLiteral("3"))});
        // The incoming event takes over the stored primary key, UUID and origin id. A link whose
        // item id the stored event knows replaces the stored link, bringing its sync time and the
        // origin flag with it. An unknown item id leaves the two stored links as they were.
        BEvent::toDeleteEvent(storedCopy, incoming);

        EXPECT_EQ(incoming.getPrimaryKey(), stored->getPrimaryKey());
        EXPECT_EQ(incoming.getUuid(), stored->getUuid());
        EXPECT_EQ(incoming.getOriginSourceId(), stored->getOriginSourceId()) << "a stored origin id is passed on";
        ASSERT_EQ(incoming.getEventSources().size(), 2);
        EXPECT_EQ(storedCopy.getEventSources().size(), 2) << "the stored list is changed in place";
        const EventSource& last = incoming.getEventSources().last();
        EXPECT_EQ(last.getEventLastSynchronized() == utc(2024, 6, 1), c.replaced);
        if (c.replaced) {
            EXPECT_TRUE(last.isOrigin()) << "the incoming link takes over the origin flag";
        }
        // An x-property the stored event already has gets the stored primary key; a new one keeps
        // 0.
        EXPECT_EQ(incoming.getXProperties()[0].getPrimaryKey(), stored->getXProperties()[0].getPrimaryKey());
        EXPECT_EQ(incoming.getXProperties()[1].getPrimaryKey(), 0);
    }
    Event without;
    // An incoming event without any link is rejected with invalid_argument.
    EXPECT_THROW(BEvent::toDeleteEvent(*stored, without), std::invalid_argument);
}

TEST_F(BEventTest, MovingASeriesMovesItsExceptionsUnderNewIdentities) {
    auto target = std::make_shared<BrCalendar>(QStringLiteral("Home"));
    auto targetSource = source(QStringLiteral("home"), CalendarType::LOCAL, AccessLevel::OWNER);
    target->setSyncSources({targetSource});
    calendars->save(target);

    auto gym = series(QStringLiteral("Gym"), utc(2024, 5, 6, 18));
    service().saveEvent(gym);
    auto exception = single(QStringLiteral("Gym (late)"), utc(2024, 5, 7, 20), utc(2024, 5, 7, 21));
    // The exception points at the series by its key and at the occurrence it replaces by its
    // original start.
    exception->setOriginalPK(gym->getPrimaryKey());
    exception->setOriginalStartDate(utc(2024, 5, 7, 18));
    service().saveEvent(exception);
    const QString exceptionUuid = exception->getUuid();

    // Moving the series carries its exception along. Both become new events on the target with new
    // UUIDs; the exception points at the new master and keeps its original start.
    service().moveEvent(gym, target);

    const auto moved = events->load(*target);
    ASSERT_EQ(moved.size(), 2);
    std::shared_ptr<Event> master, copy;
    // The recurring one of the two moved events is the master; the other is the exception copy.
    for (const auto& e : moved) (e->isRecurring() ? master : copy) = e;
    ASSERT_TRUE(master && copy);
    EXPECT_NE(master->getUuid(), gym->getUuid());
    EXPECT_EQ(copy->getOriginalPK(), master->getPrimaryKey());
    EXPECT_EQ(copy->getOriginalStartDate(), utc(2024, 5, 7, 18));
    EXPECT_NE(copy->getUuid(), exceptionUuid) << "the exception copy is a new event";
    EXPECT_TRUE(events->load(*calendar).isEmpty()) << "nothing known to a source stays behind";
}

TEST_F(BEventTest, DeletingBySourceKeepsEventsFromOtherSources) {
    auto fromGoogle = single(QStringLiteral("G"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    EventSource g(google);
    g.setOrigin(true);
    fromGoogle->setEventSources({g});
    service().saveEvent(fromGoogle);
    auto fromLocal = single(QStringLiteral("L"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    EventSource l(local);
    l.setOrigin(true);
    fromLocal->setEventSources({l});
    service().saveEvent(fromLocal);

    // With true, only events whose origin link is the remote source are deleted, and the local one
    // stays.
    service().deleteEventsOnSyncSource(google, true);
    EXPECT_FALSE(events->loadOnId(fromGoogle->getPrimaryKey()));
    EXPECT_TRUE(events->loadOnId(fromLocal->getPrimaryKey()));

    // With false, the call leaves no event at all, including the one from the local source.
    service().deleteEventsOnSyncSource(google, false);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM \"Event\""), 0);
}

TEST_F(BEventTest, LastSynchronizationTimeDefaultsToTheEpoch) {
    // A source that has never synchronised reads as epoch 0 rather than as an invalid time.
    EXPECT_EQ(service().loadLastSynchronizationTime(*google).toMSecsSinceEpoch(), 0);
}

// --- Time queries ---

namespace {

DateRangeFilter window(const QDateTime& from, const QDateTime& to) {
    DateRangeFilter filter;
    filter.setStartDate(from);
    filter.setEndDate(to);
    return filter;
}

// Keeps the query's order, so the sorting of spans can be checked by name.
QStringList namesOf(const BEvent::SpanList& spans) {
    QStringList names;
    for (const auto& span : spans) names << span->getEvent()->getName();
    return names;
}

QStringList namesOf(const BEvent::EventList& events) {
    QStringList names;
    for (const auto& event : events) names << event->getName();
    return names;
}

} // namespace

TEST_F(BEventTest, WindowQueryIsStrictAtBothEndsAndLeavesCancelledEventsOut) {
    const struct {
        const char* name;
        QDateTime start, end;
        // The window is 10:00–11:00. An event ending at 10:00 and one starting at 11:00 are left
        // out, while one starting at 10:00 is listed. A cancelled event is left out even inside
        // the window. An event with only a start at 11:00 is still listed.
        bool cancelled;
        bool listed;
    } cases[] = {
        {"ends at the start", utc(2024, 5, 6, 9), utc(2024, 5, 6, 10), false, false},
        {"starts at the start", utc(2024, 5, 6, 10), utc(2024, 5, 6, 10, 30), false, true},
        {"starts at the end", utc(2024, 5, 6, 11), utc(2024, 5, 6, 12), false, false},
        {"runs across", utc(2024, 5, 6, 8), utc(2024, 5, 6, 12), false, true},
        {"cancelled inside", utc(2024, 5, 6, 10, 15), utc(2024, 5, 6, 10, 45), true, false},
        {"start only at the end", utc(2024, 5, 6, 11), QDateTime(), false, true},
    };
    for (const auto& c : cases) {
        auto event = single(QString::fromLatin1(c.name), c.start, c.end);
        if (c.cancelled) event->setStatus(EventStatus::CANCELED);
        service().saveEvent(event);
    }
    // A single calendar is passed here; the next test passes a list of calendars.
    const QStringList listed = namesOf(service().loadTimeSpaces(calendar, window(utc(2024, 5, 6, 10), utc(2024, 5, 6, 11))));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listed.contains(QString::fromLatin1(c.name)), c.listed);
    }
}

TEST_F(BEventTest, WindowQueryExpandsSeriesAndSortsTheSpans) {
    service().saveEvent(series(QStringLiteral("Gym"), utc(2024, 5, 1, 18)));
    service().saveEvent(single(QStringLiteral("Dentist"), utc(2024, 5, 7, 9), utc(2024, 5, 7, 10)));
    auto spans = service().loadTimeSpaces(QList<std::shared_ptr<BrCalendar>>{calendar}, window(utc(2024, 5, 6), utc(2024, 5, 8)));
    // The daily series yields its 18:00 occurrences on both days of the window. The dentist at
    // 09:00 on the second day sorts between them, giving Gym, Dentist, Gym.
    EXPECT_EQ(namesOf(spans), (QStringList{"Gym", "Dentist", "Gym"}));
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans[0]->getStartDate(), utc(2024, 5, 6, 18));
    EXPECT_EQ(spans[2]->getStartDate(), utc(2024, 5, 7, 18));
}

TEST_F(BEventTest, TimeConflicts) {
    auto gym = series(QStringLiteral("Gym"), utc(2024, 5, 1, 18));
    service().saveEvent(gym);
    auto holiday = single(QStringLiteral("Holiday"), utc(2024, 5, 6, 0), utc(2024, 5, 7, 0));
    // The holiday is all-day. The cases below show that such events neither cause nor take part in
    // a conflict.
    holiday->getTimeSpace()->setAllDay(true);
    service().saveEvent(holiday);
    service().saveEvent(single(QStringLiteral("Lunch"), utc(2024, 5, 6, 12), utc(2024, 5, 6, 13)));
    calendar->setEnabled(false);

    const struct {
        const char* what;
        QDateTime start, end;
        bool allDay;
        Event* owner;
        bool conflict;
    } cases[] = {
        {"one minute into lunch", utc(2024, 5, 6, 11), utc(2024, 5, 6, 12, 1), false, nullptr, true},
        {"ends as lunch begins", utc(2024, 5, 6, 11), utc(2024, 5, 6, 12), false, nullptr, false},
        {"only the all-day holiday", utc(2024, 5, 6, 8), utc(2024, 5, 6, 9), false, nullptr, false},
        {"an all-day span", utc(2024, 5, 6, 0), utc(2024, 5, 7, 0), true, nullptr, false},
        {"the gym's own occurrence", utc(2024, 5, 6, 18), utc(2024, 5, 6, 19), false, gym.get(), false},
        {"someone else at the gym's time", utc(2024, 5, 6, 18, 30), utc(2024, 5, 6, 19), false, nullptr, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::shared_ptr<Event> fresh = single(QStringLiteral("new"), c.start, c.end);
        // The span's owner decides whether a series occurrence counts as the span's own event.
        Event* owner = c.owner ? c.owner : fresh.get();
        TimeSpace span(owner);
        span.setStoredStartDate(c.start);
        span.setStoredEndDate(c.end);
        span.setAllDay(c.allDay);
        EXPECT_EQ(service().checkEventForTimeConflict(span), c.conflict);
    }
}

TEST_F(BEventTest, TodayQueries) {
    // The clock stands at 10:00 on the day the agenda and task queries look at.
    Clock::setFixedForTesting(utc(2024, 5, 6, 10).toMSecsSinceEpoch());
    Tag facebook(QStringLiteral("fb"));
    facebook.setFacebookTag(true);
    Tag friends(QStringLiteral("friends"));
    friends.setFacebookTag(true);
    // The tags are first saved with the fb mark, so the tag filter below can match them.
    BHelper::getInstance().saveTag(facebook);
    BHelper::getInstance().saveTag(friends);

    auto twoTags = single(QStringLiteral("party"), utc(2024, 5, 6, 20), utc(2024, 5, 6, 23));
    twoTags->setTags({Tag(QStringLiteral("fb")), Tag(QStringLiteral("friends"))});
    service().saveEvent(twoTags);
    auto cancelled = single(QStringLiteral("cancelled"), utc(2024, 5, 6, 14), utc(2024, 5, 6, 15));
    cancelled->setStatus(EventStatus::CANCELED);
    service().saveEvent(cancelled);
    service().saveEvent(series(QStringLiteral("gym"), utc(2024, 5, 1, 18)));
    service().saveEvent(single(QStringLiteral("breakfast"), utc(2024, 5, 6, 7), utc(2024, 5, 6, 8)));
    service().saveEvent(single(QStringLiteral("running"), utc(2024, 5, 6, 9, 30), utc(2024, 5, 6, 10, 30)));
    service().saveEvent(single(QStringLiteral("soon"), utc(2024, 5, 6, 10, 4), utc(2024, 5, 6, 11)));
    service().saveEvent(single(QStringLiteral("later"), utc(2024, 5, 6, 10, 6), utc(2024, 5, 6, 11)));
    service().saveEvent(single(QStringLiteral("yesterday"), utc(2024, 5, 5, 7), utc(2024, 5, 5, 8)));

    auto sorted = [](QStringList names) {
        names.sort();
        return names;
    };
    // Today's lists include the cancelled event but not yesterday's or the daily series.
    const QStringList today{"breakfast", "cancelled", "later", "party", "running", "soon"};
    EXPECT_EQ(sorted(namesOf(service().loadAgendaEvents(*calendar, false))), today);
    EXPECT_EQ(sorted(namesOf(service().loadDaysEvents(*calendar, false))), today);
    // The tagged query lists the party once, even though it carries two matching tags.
    EXPECT_EQ(namesOf(service().loadAgendaEvents(*calendar, true)), QStringList{"party"}) << "once, however many tags match";
    // At 10:00, breakfast ended at 08:00 and running ends at 10:30; both count as recently
    // finished.
    EXPECT_EQ(sorted(namesOf(service().loadRecentlyFinishedEvents(*calendar, false))), (QStringList{"breakfast", "running"}));
    // Running, still under way, and "soon", four minutes ahead, count as upcoming; "later", six
    // minutes ahead, does not.
    EXPECT_EQ(sorted(namesOf(service().loadUpcomingEvents(*calendar, false))), (QStringList{"running", "soon"}));
}

TEST_F(BEventTest, TaskListFollowsTheShowSetting) {
    auto task = [&](const QString& name, int percent) {
        auto t = single(name, utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
        t->setEventType(EventType::TODO);
        t->setPercentCompleted(percent);
        service().saveEvent(t);
    };
    task(QStringLiteral("done"), 100);
    task(QStringLiteral("half"), 50);
    task(QStringLiteral("new"), 0);
    // Status and priority are set to all, in any letter case, so only show_tasks decides which
    // tasks are listed below.
    BConfiguration::getInstance().set(QStringLiteral("status_tasks"), QStringLiteral("all"));
    BConfiguration::getInstance().set(QStringLiteral("priority_tasks"), QStringLiteral("ALL"));
    const struct {
        const char* show;
        QStringList listed;
    } cases[] = {
        {"completed TASKS", {"done"}},
        {"Incomplete Tasks", {"half", "new"}},
        {"all", {"done", "half", "new"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.show);
        BConfiguration::getInstance().set(QStringLiteral("show_tasks"), QString::fromLatin1(c.show));
        QStringList names = namesOf(service().loadTasks({calendar}));
        names.sort();
        EXPECT_EQ(names, c.listed);
    }
    BConfiguration::getInstance().set(QStringLiteral("status_tasks"), QStringLiteral("open"));
    // A status that is neither "all" nor a number is rejected with invalid_argument. A numeric
    // status is accepted and lists all three tasks.
    EXPECT_THROW(service().loadTasks({calendar}), std::invalid_argument);
    BConfiguration::getInstance().set(QStringLiteral("status_tasks"), QString::number(static_cast<int>(EventStatus::CONFIRMED)));
    EXPECT_EQ(service().loadTasks({calendar}).size(), 3);
    // The calendar is disabled only on this object. loadTasks then lists nothing for it.
    calendar->setEnabled(false);
    EXPECT_TRUE(service().loadTasks({calendar}).isEmpty()) << "a disabled connector lists nothing";
}

TEST_F(BEventTest, ReadingTasksClosesOnlySeriesThatProvablyEnded) {
    Clock::setFixedForTesting(utc(2024, 6, 1).toMSecsSinceEpoch());
    BConfiguration::getInstance().set(QStringLiteral("show_tasks"), QStringLiteral("All Tasks"));
    BConfiguration::getInstance().set(QStringLiteral("status_tasks"), QStringLiteral("All"));
    BConfiguration::getInstance().set(QStringLiteral("priority_tasks"), QStringLiteral("All"));
    // Only a rule without any occurrence, past or next, is a candidate for closing; one whose
    // next occurrence lies beyond the search must stay open.
    const struct {
        const char* name;
        QDateTime start;
        int count;
        QList<QDateTime> exDates;
        bool closed;
    } cases[] = {
        {"every day excluded", utc(2024, 5, 1, 9), 2, {utc(2024, 5, 1, 9), utc(2024, 5, 2, 9)}, true},
        {"runs on", utc(2024, 5, 1, 9), 0, {}, false},
        {"starts far ahead", utc(2045, 1, 1, 9), 0, {}, false},
        {"three days far ahead", utc(2045, 1, 1, 9), 3, {}, false},
    };
    for (const auto& c : cases) {
        auto t = series(QString::fromLatin1(c.name), c.start, c.count, c.exDates);
        t->setEventType(EventType::TODO);
        t->setStatus(EventStatus::NOT_STARTED);
        service().saveEvent(t);
    }
    const auto spans = service().loadTasks({calendar});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Event> stored;
        for (const auto& e : events->load(*calendar))
            if (e->getName() == QString::fromLatin1(c.name)) stored = e;
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->getStatus() == EventStatus::COMPLETED, c.closed);
        EXPECT_EQ(stored->getPercentCompleted() == 100, c.closed);
    }
    // A closed task is still listed by the same call.
    EXPECT_TRUE(namesOf(spans).contains(QStringLiteral("every day excluded"))) << "a closed task shows one span";
    EXPECT_TRUE(namesOf(spans).contains(QStringLiteral("runs on")));
}

TEST_F(BEventTest, FinishedOccurrenceExceptionsAreLeftOutOnRequest) {
    BConfiguration::getInstance().set(QStringLiteral("show_tasks"), QStringLiteral("All Tasks"));
    BConfiguration::getInstance().set(QStringLiteral("status_tasks"), QStringLiteral("All"));
    BConfiguration::getInstance().set(QStringLiteral("priority_tasks"), QStringLiteral("All"));
    auto master = series(QStringLiteral("Report"), utc(2024, 5, 1, 9));
    master->setEventType(EventType::TODO);
    master->setStatus(EventStatus::COMPLETED);
    service().saveEvent(master);
    auto done = single(QStringLiteral("Report"), utc(2024, 5, 2, 9), utc(2024, 5, 2, 10));
    done->setEventType(EventType::TODO);
    done->setStatus(EventStatus::COMPLETED);
    done->setOriginalPK(master->getPrimaryKey());
    // Stored through the DAO directly, so the completed exception is written as it stands under
    // the series.
    events->save(done);

    // Counts listed spans whose event has an original key, that is, exceptions of a series.
    const auto countExceptions = [&](bool skip) {
        int n = 0;
        for (const auto& span : service().loadTasks({calendar}, skip))
            if (span->getEvent()->getOriginalPK() != -1) ++n;
        return n;
    };
    EXPECT_EQ(countExceptions(true), 0);
    EXPECT_EQ(countExceptions(false), 1);
}

// --- Tasks, spans and connector helpers ---

TEST_F(BEventTest, WorkOnOneOccurrenceOfARecurringTaskSplitsItOff) {
    auto task = series(QStringLiteral("Report"), utc(2024, 5, 1, 9));
    task->setEventType(EventType::TODO);
    task->setStatus(EventStatus::NOT_STARTED);
    service().saveEvent(task);
    const qint64 masterKey = task->getPrimaryKey();

    // Untouched first occurrence: the whole series is written.
    task->setName(QStringLiteral("Weekly report"));
    service().saveEvent(task);
    EXPECT_EQ(task->getPrimaryKey(), masterKey);
    EXPECT_EQ(events->loadOnId(masterKey)->getName(), QStringLiteral("Weekly report"));

    // Progress on the third occurrence splits it off as an exception.
    auto occurrence = std::make_shared<TimeSpace>(task.get());
    occurrence->setStoredStartDate(utc(2024, 5, 3, 9));
    occurrence->setStoredEndDate(utc(2024, 5, 3, 10));
    // The original start marks which occurrence of the series this span stands for.
    occurrence->setOriginalStartDate(utc(2024, 5, 3, 9));
    task->setTimeSpace(occurrence);
    task->setPercentCompleted(50);
    task->setStatus(EventStatus::IN_PROCESS);
    service().saveEvent(task);

    // The in-memory task now is the exception: its own key, no rule, and the master's key as
    // original. The master gains an exception date at that occurrence's start.
    EXPECT_EQ(task->getOriginalPK(), masterKey);
    EXPECT_NE(task->getPrimaryKey(), masterKey);
    EXPECT_FALSE(task->isRecurring());
    const auto master = events->loadOnId(masterKey);
    ASSERT_TRUE(master && master->isRecurring());
    master->getRecurrence()->prepare();
    EXPECT_EQ(master->getRecurrence()->getExDates(), QList<QDateTime>{utc(2024, 5, 3, 9)});
    const auto exceptions = events->loadEventExceptions(*master);
    ASSERT_EQ(exceptions.size(), 1);
    EXPECT_EQ(exceptions[0]->getPercentCompleted(), 50);
    EXPECT_EQ(exceptions[0]->getOriginalStartDate(), utc(2024, 5, 3, 9));

    // Editing the exception renames the series as well.
    task->setName(QStringLiteral("Monthly report"));
    service().saveEvent(task);
    EXPECT_EQ(events->loadOnId(masterKey)->getName(), QStringLiteral("Monthly report"));
    EXPECT_EQ(events->loadEventExceptions(*master).size(), 1);
}

TEST_F(BEventTest, SpansAreWrittenAndDeletedThroughACopyOfTheirEvent) {
    auto lunch = single(QStringLiteral("Lunch"), utc(2024, 5, 6, 12), utc(2024, 5, 6, 13));
    service().saveEvent(lunch);
    auto moved = std::make_shared<TimeSpace>(lunch.get());
    moved->setStoredStartDate(utc(2024, 5, 6, 13));
    moved->setStoredEndDate(utc(2024, 5, 6, 14));
    // Writing the moved span updates the stored event's start to 13:00.
    service().updateTimeSpace(moved);
    EXPECT_EQ(events->loadOnId(lunch->getPrimaryKey())->getTimeSpace()->getStartDate(), utc(2024, 5, 6, 13));

    // A span from a query outlives the loaded events and stays usable after an update.
    auto listed = service().loadTimeSpaces(calendar, window(utc(2024, 5, 6), utc(2024, 5, 7))).first();
    listed->setEndDate(utc(2024, 5, 6, 15));
    service().updateTimeSpace(listed);
    EXPECT_EQ(listed->getName(), QStringLiteral("Lunch"));
    EXPECT_EQ(events->loadOnId(lunch->getPrimaryKey())->getTimeSpace()->getEndDate(), utc(2024, 5, 6, 15));

    auto gym = series(QStringLiteral("Gym"), utc(2024, 5, 1, 18));
    service().saveEvent(gym);
    // From and to on the same day give that day's occurrence of the series.
    auto occurrence = gym->getRecurringTimeSpaces(utc(2024, 5, 3), utc(2024, 5, 3)).first();
    // Deleting one occurrence adds its start as an exception date to the stored series. A query
    // over that day then finds nothing.
    service().deleteTimeSpace(occurrence, RecurrenceFlag::ONCE);
    const auto master = events->loadOnId(gym->getPrimaryKey());
    ASSERT_TRUE(master);
    master->getRecurrence()->prepare();
    EXPECT_EQ(master->getRecurrence()->getExDates(), QList<QDateTime>{utc(2024, 5, 3, 18)});
    EXPECT_EQ(service().loadTimeSpaces(calendar, window(utc(2024, 5, 3), utc(2024, 5, 4))).size(), 0);
}

TEST_F(BEventTest, MovingASingleEventLeavesACopyOnTheTarget) {
    auto target = std::make_shared<BrCalendar>(QStringLiteral("Home"));
    target->setSyncSources({source(QStringLiteral("home"), CalendarType::LOCAL, AccessLevel::OWNER)});
    calendars->save(target);
    auto lunch = single(QStringLiteral("Lunch"), utc(2024, 5, 6, 12), utc(2024, 5, 6, 13));
    Reminder reminder(ReminderType::EMAIL);
    reminder.setRelativeTrigger(600000);
    lunch->setReminders({reminder});
    service().saveEvent(lunch);

    // The source calendar is left empty. The target holds one copy with a new UUID, the reminder,
    // one link for its single source and the same start.
    service().moveEvent(lunch, target);
    EXPECT_TRUE(events->load(*calendar).isEmpty());
    const auto moved = events->load(*target);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_NE(moved[0]->getUuid(), lunch->getUuid());
    EXPECT_EQ(moved[0]->getReminders().size(), 1);
    ASSERT_EQ(moved[0]->getEventSources().size(), 1);
    EXPECT_EQ(moved[0]->getTimeSpace()->getStartDate(), utc(2024, 5, 6, 12));
    // The copy gets its own span, so the original event's span still points at the original.
    EXPECT_EQ(lunch->getTimeSpace()->getEvent(), lunch.get()) << "the original keeps its own span";
}

TEST_F(BEventTest, OriginIdPassesOnOnlyFromAKnownStoredEvent) {
    const struct {
        const char* what;
        QString storedOrigin;
        CalendarType linkKind;
        QString itemId;
        QString expected;
    } cases[] = {
        {"stored origin id", QStringLiteral("stored"), CalendarType::LOCAL, QString(), QStringLiteral("stored")},
        {"item id in a remote source", QString(), CalendarType::GOOGLE, QStringLiteral("g-1"), QString()},
        {"item id in the local source only", QString(), CalendarType::LOCAL, QStringLiteral("l-1"), QStringLiteral("incoming")},
        {"remote source without item id", QString(), CalendarType::GOOGLE, QString(), QStringLiteral("incoming")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Event stored;
        stored.setOriginSourceId(c.storedOrigin);
        EventSource link(source(QStringLiteral("s"), c.linkKind, AccessLevel::OWNER));
        link.setSourceString(c.itemId);
        stored.setEventSources({link});
        Event incoming;
        incoming.setOriginSourceId(QStringLiteral("incoming"));
        BEvent::handleOriginId(stored, incoming);
        EXPECT_EQ(incoming.getOriginSourceId(), c.expected);
    }
}

TEST_F(BEventTest, UpdateOfASeriesKeepsTheStoredExceptionDates) {
    auto stored = series(QStringLiteral("Gym"), utc(2024, 5, 1, 18), 0, {utc(2024, 5, 2, 18)});
    EventSource storedLink(google);
    storedLink.setSourceString(QStringLiteral("g-1"));
    stored->setEventSources({storedLink});
    auto incoming = series(QStringLiteral("Gym"), utc(2024, 5, 1, 18), 0, {utc(2024, 5, 4, 18)});
    EventSource link(google);
    link.setSourceString(QStringLiteral("g-1"));
    incoming->setEventSources({link});

    // toUpdateEvent takes the stored UUID and merges the stored exception dates into the incoming
    // rule.
    BEvent::toUpdateEvent(*stored, *incoming);
    incoming->getRecurrence()->prepare();
    QList<QDateTime> exDates = incoming->getRecurrence()->getExDates();
    // The merged dates are sorted first, so the check does not depend on the order in which they
    // were merged.
    std::sort(exDates.begin(), exDates.end());
    EXPECT_EQ(exDates, (QList<QDateTime>{utc(2024, 5, 2, 18), utc(2024, 5, 4, 18)}));
    EXPECT_EQ(incoming->getUuid(), stored->getUuid());
}

TEST_F(BEventTest, FreeBusyCopyKeepsOnlyTheTime) {
    auto event = single(QStringLiteral("Doctor"), utc(2024, 5, 6, 9), utc(2024, 5, 6, 10));
    event->setDescription(QStringLiteral("private"));
    event->setContent(QStringLiteral("private"));
    event->setPreDescription(QStringLiteral("travel"));
    event->setPreTime(15);
    event->setLocation(std::make_shared<Location>(QStringLiteral("Clinic")));
    event->setTags({Tag(QStringLiteral("health"))});
    event->setReminders({Reminder(ReminderType::EMAIL)});
    event->setXProperties({XProperty(QStringLiteral("X-A"), QStringLiteral("1"))});
    // The event is changed in place and returned. It is renamed "Busy" and stripped of texts,
    // pre-time, location, tags, reminders and x-properties, while its time is kept.
    Event& same = BEvent::toFreeBusyEvent(*event);
    EXPECT_EQ(&same, event.get());
    EXPECT_EQ(event->getName(), QStringLiteral("Busy"));
    EXPECT_TRUE(event->getDescription().isEmpty() && event->getContent().isEmpty());
    EXPECT_TRUE(event->getPreDescription().isNull());
    EXPECT_EQ(event->getPreTime(), 0);
    EXPECT_FALSE(event->getLocation());
    EXPECT_TRUE(event->getTags().isEmpty() && event->getReminders().isEmpty() && event->getXProperties().isEmpty());
    EXPECT_EQ(event->getTimeSpace()->getStartDate(), utc(2024, 5, 6, 9));
}
