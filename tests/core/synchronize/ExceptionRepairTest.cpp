// Exception dates turned into cancelled exceptions, and exceptions moved past another
// occurrence split into an independent event and a cancelled exception.
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/ExDateResolver.h"
#include "support/InMemoryEventStore.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace brelvo;

namespace {

// Mondays 09:00-10:00 UTC from 2024-01-01.
QDateTime monday(int week, int hour = 9) {
    // Week 0 is 2024-01-01 at the given UTC hour; week n adds 7n days, so week 1 is 2024-01-08.
    return QDateTime(QDate(2024, 1, 1).addDays(7 * week), QTime(hour, 0), QTimeZone::utc());
}

class ExceptionRepairTest : public ::testing::Test {
protected:
    // The in-memory store becomes EventSynchronizer's store. The calendar gets key 1 and two owner
    // sources, A and B. Their keys are 10 and 11, because size() is read before each append.
    void SetUp() override {
        store = std::make_shared<test::InMemoryEventStore>();
        EventSynchronizer::setEventStore(store);
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        calendar->setPrimaryKey(1);
        for (const char* name : {"A", "B"}) {
            auto s = std::make_shared<SyncSource>(QString::fromLatin1(name), QStringLiteral("mem:") + QString::fromLatin1(name));
            s->setCalendarType(CalendarType::THIRTY_BOXES);
            s->setAccessLevel(AccessLevel::OWNER);
            s->setPrimaryKey(calendar->getSyncSources().size() + 10);
            s->setCalendar(calendar);
            calendar->getSyncSources().append(s);
        }
    }
    void TearDown() override { EventSynchronizer::setEventStore(nullptr); }

    // The RRULE text repeats weekly from 2024-01-01 09:00-10:00Z. An EXDATE line is added only for
    // non-empty exDates, and prepare runs before the rule is attached and the master is stored.
    std::shared_ptr<Event> weekly(const QString& exDates = QString()) {
        auto master = std::make_shared<Event>();
        master->setName(QStringLiteral("weekly"));
        master->setTzId(QString());
        master->setCalendar(calendar);
        auto rule = std::make_shared<Recurrence>();
        rule->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240101T090000Z\r\nDTEND:20240101T100000Z\r\n"
                                                 "RRULE:FREQ=WEEKLY\r\n") +
                                  (exDates.isEmpty() ? QString() : QStringLiteral("EXDATE:") + exDates + QStringLiteral("\r\n")) +
                                  QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n"));
        rule->prepare();
        master->setRecurrence(rule);
        store->put(master);
        return master;
    }
    // An exception of `master` replacing the occurrence of `week`, starting at `start`.
    std::shared_ptr<Event> exception(const std::shared_ptr<Event>& master, int week, const QDateTime& start, EventStatus status = EventStatus::CONFIRMED) {
        auto e = std::make_shared<Event>();
        e->setName(QStringLiteral("moved"));
        e->setCalendar(calendar);
        e->setOriginalPK(master->getPrimaryKey());
        e->setOriginalStartDate(monday(week));
        e->setStatus(status);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(start);
        span->setEndDate(start.addSecs(5400));
        e->setTimeSpace(span);
        store->put(e);
        return e;
    }

    test::StoreFixture fixture;
    std::shared_ptr<test::InMemoryEventStore> store;
    std::shared_ptr<BrCalendar> calendar;
};

TEST_F(ExceptionRepairTest, ExceptionDatesWithoutAnExceptionEventBecomeCancelledExceptions) {
    struct Case {
        const char* name;
        QString exDates;
        QList<int> cancelledWeeks; // existing cancelled exceptions
        QList<int> expectedWeeks;
    };
    // EXDATE 20240108 and 20240115 are weeks 1 and 2. The expected weeks are the exception dates
    // that have no cancelled exception yet.
    const Case cases[] = {
        {"week 2 already covered", QStringLiteral("20240108T090000Z,20240115T090000Z"), {1}, {2}},
        {"none covered", QStringLiteral("20240108T090000Z,20240115T090000Z"), {}, {1, 2}},
        {"all covered", QStringLiteral("20240108T090000Z"), {1}, {}},
        {"no exception dates", QString(), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store is cleared so that each case starts from a fresh master.
        store->events.clear();
        auto master = weekly(c.exDates);
        for (int week : c.cancelledWeeks) exception(master, week, monday(week), EventStatus::CANCELED);
        const auto made = ExDateResolver::resolveExDates(master);
        QList<int> weeks;
        for (const auto& e : made) {
            EXPECT_EQ(e->getOriginalPK(), master->getPrimaryKey());
            EXPECT_EQ(e->getStatus(), EventStatus::CANCELED);
            // Key 0 shows that the created cancelled exceptions are returned without being stored.
            EXPECT_EQ(e->getPrimaryKey(), 0);
            EXPECT_EQ(e->getOriginalStartDate(), e->getTimeSpace()->getStartDate());
            EXPECT_FALSE(e->getTimeSpace()->getEndDate().isValid());
            EXPECT_EQ(e->getEventSources().size(), 2) << "linked to every source of the connector";
            // The week is derived from the start date: 2024-01-15 is 14 days after monday(0), and
            // 14 / 7 gives week 2.
            weeks << static_cast<int>(monday(0).daysTo(e->getTimeSpace()->getStartDate()) / 7);
        }
        // Sorted because the order of resolveExDates' result is not fixed by these expectations.
        std::sort(weeks.begin(), weeks.end());
        EXPECT_EQ(weeks, c.expectedWeeks);
    }
}

TEST_F(ExceptionRepairTest, OnlyAnExceptionMovedPastAnotherOccurrenceIsSplit) {
    struct Case {
        const char* name;
        qint64 moveHours;
        bool split;
    };
    // Moves of 48 hours, or exactly onto week 4's occurrence, stay in place. Eight days in either
    // direction passes another occurrence and is split.
    const Case cases[] = {
        {"two days later", 48, false},
        {"two days earlier", -48, false},
        {"onto the next occurrence", 7 * 24, false},
        {"eight days later", 8 * 24, true},
        {"eight days earlier", -8 * 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->events.clear();
        auto master = weekly();
        const QDateTime start = monday(3).addSecs(c.moveHours * 3600);
        auto moved = exception(master, 3, start);
        const qint64 key = moved->getPrimaryKey();
        // The list holds the exception as loaded back from the store by its key.
        QList<std::shared_ptr<Event>> list{store->loadEventOnPK(key)};
        EventSynchronizer engine({});
        engine.fixIllegalExceptions(list);
        if (!c.split) {
            EXPECT_EQ(list.size(), 1);
            EXPECT_EQ(list[0]->getStatus(), EventStatus::CONFIRMED);
            // Without a split the store still holds only the master and the exception.
            EXPECT_EQ(store->events.size(), 2);
            continue;
        }
        ASSERT_EQ(list.size(), 2);
        // The old place: a cancelled, deleted exception that keeps its duration.
        const auto old = store->events.value(key);
        EXPECT_EQ(old->getStatus(), EventStatus::CANCELED);
        EXPECT_TRUE(old->isDeleted());
        EXPECT_EQ(old->getTimeSpace()->getStartDate(), monday(3));
        // The old place keeps the exception's 90-minute length from monday(3), not the series' one
        // hour.
        EXPECT_EQ(old->getTimeSpace()->getEndDate(), monday(3).addSecs(5400));
        // The new place: an independent event, stored, with a new identity.
        const auto copy = list[1];
        EXPECT_NE(copy->getPrimaryKey(), 0);
        EXPECT_NE(copy->getPrimaryKey(), key);
        // -1 as original key and an invalid original start mark the copy as no longer tied to the
        // series.
        EXPECT_EQ(copy->getOriginalPK(), -1);
        EXPECT_FALSE(copy->getOriginalStartDate().isValid());
        EXPECT_NE(copy->getUuid(), old->getUuid());
        EXPECT_EQ(copy->getTimeSpace()->getStartDate(), start);
        EXPECT_EQ(copy->getTimeSpace()->getEndDate(), start.addSecs(5400));
        EXPECT_EQ(copy->getStatus(), EventStatus::CONFIRMED);
        // Empty source strings on every link mean the copy is not yet known to any remote.
        for (const EventSource& link : copy->getEventSources()) EXPECT_TRUE(link.getSourceString().isEmpty());
    }
}

TEST_F(ExceptionRepairTest, ExceptionWhoseRecurringEventIsGoneIsPassedOn) {
    auto master = weekly();
    auto moved = exception(master, 3, monday(4, 12));
    // With the master gone from the store, the exception passes through unchanged and no update is
    // recorded.
    store->events.remove(master->getPrimaryKey());
    QList<std::shared_ptr<Event>> list{moved};
    EventSynchronizer engine({});
    engine.fixIllegalExceptions(list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0]->getStatus(), EventStatus::CONFIRMED);
    EXPECT_TRUE(store->updates.isEmpty());
}

} // namespace
