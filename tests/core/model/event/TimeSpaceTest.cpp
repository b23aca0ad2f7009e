/*
 * Tests how TimeSpace converts all-day dates between the event's zone, where they are stored, and
 * the application zone, where they are shown. It also tests how spans order, compare and bind to
 * events. registerFixedZone builds a VTIMEZONE with a single offset and registers it with
 * BrTimeZoneFactory, so a test can place an event zone relative to the application zone. Each test
 * gets its own StoreFixture.
 */
#include "core/model/event/TimeSpace.h"

#include "core/business/BConfiguration.h"
#include "core/business/BrTimeZoneFactory.h"
#include "core/model/event/Event.h"
#include "core/util/DateUtils.h"
#include "support/StoreFixture.h"

#include <QTimeZone>
#include <algorithm>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

QDateTime utc(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); }

// A zone without daylight saving whose offset is `offsetSeconds` from UTC.
void registerFixedZone(const QString& tzid, int offsetSeconds) {
    // Splits the offset into hours and minutes for a TZOFFSET value, so -18000 seconds gives
    // -0500.
    const int minutes = std::abs(offsetSeconds) / 60;
    const QString offset = QStringLiteral("%1%2%3")
                               .arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
    // TZOFFSETFROM equals TZOFFSETTO, so the zone has no transitions.
    const QString text = QStringLiteral("BEGIN:VTIMEZONE\r\nTZID:%1\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                                        "TZOFFSETFROM:%2\r\nTZOFFSETTO:%2\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n")
                             .arg(tzid, offset);
    // The parsed component stays owned by the wrapper, and registerTimeZone receives its raw
    // pointer.
    auto component = makeIcalComponentPtr(icalparser_parse_string(text.toUtf8().constData()));
    BrTimeZoneFactory::getInstance().registerTimeZone(component.get());
}

class TimeSpaceTest : public ::testing::Test {
protected:
    test::StoreFixture store;
};

} // namespace

TEST_F(TimeSpaceTest, AllDaySpanOfAZoneBehindTheApplicationZoneReadsAsLocalMidnight) {
    const QDateTime day = utc(2024, 6, 12, 12);
    const int appOffset = DateUtils::applicationZone().offsetFromUtc(day);
    // The event zone is set five hours behind the application zone on that day, so the test holds
    // whatever the application zone is.
    const int eventOffset = appOffset - 5 * 3600;
    registerFixedZone(QStringLiteral("Test/Behind"), eventOffset);

    Event event;
    event.setTzId(QStringLiteral("Test/Behind"));
    auto span = std::make_shared<TimeSpace>(&event);
    span->setAllDay(true);
    event.setTimeSpace(span);

    // Midnight of 12 June on the event zone's clock, as stored.
    const QDateTime stored = utc(2024, 6, 12).addSecs(-eventOffset);
    span->setStoredStartDate(stored);
    const QDateTime shown = span->getStartDate();
    // Shown all-day values keep the calendar day and read as midnight on the application clock.
    EXPECT_EQ(shown, utc(2024, 6, 12).addSecs(-appOffset)) << "midnight of the same day on the application clock";
    EXPECT_EQ(span->getStoredStartDate(), stored);

    // Setting the shown value converts it back to the event zone, so the round trip returns the
    // stored instant.
    span->setStartDate(shown);
    EXPECT_EQ(span->getStoredStartDate(), stored) << "storing the shown value gives back the original instant";
}

TEST_F(TimeSpaceTest, UnknownZoneAndTimedSpansAreNotConverted) {
    // All-day values are left as they are when the event's zone is unregistered or empty, and a
    // timed value is not shifted even in a registered zone.
    Event event;
    auto span = std::make_shared<TimeSpace>(&event);
    span->setAllDay(true);
    const QDateTime value = utc(2024, 1, 5, 5);

    event.setTzId(QStringLiteral("Nowhere/Unknown"));
    span->setStartDate(value);
    EXPECT_EQ(span->getStoredStartDate(), value);
    EXPECT_EQ(span->getStartDate(), value);

    event.setTzId(QString());
    EXPECT_EQ(span->getStartDate(), value);

    registerFixedZone(QStringLiteral("Test/Far"), -11 * 3600);
    event.setTzId(QStringLiteral("Test/Far"));
    span->setAllDay(false);
    span->setEndDate(value);
    EXPECT_EQ(span->getStoredEndDate(), value);
    EXPECT_EQ(span->getEndDate(), value);
}

TEST_F(TimeSpaceTest, MultiDayFollowsTheCalendarDaysOfTheStoredValues) {
    // Built in the default zone, so the calendar days are that zone's days.
    const auto local = [](int d, int h, int m) { return QDateTime(QDate(2024, 5, d), QTime(h, m), DateUtils::defaultZone()); };
    struct Case {
        const char* name;
        QDateTime start, end;
        bool multiDay;
    } cases[] = {
        {"over midnight", local(3, 23, 0), local(4, 1, 0), true},
        {"whole day", local(3, 0, 0), local(3, 23, 59), false},
        {"no end", local(3, 0, 0), QDateTime(), false},
        {"no start", QDateTime(), local(3, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TimeSpace span;
        span.setStartDate(c.start);
        span.setEndDate(c.end);
        // A span that crosses midnight is multi-day, and a span missing its start or end is not.
        EXPECT_EQ(span.isMultiDay(), c.multiDay);
    }
}

TEST_F(TimeSpaceTest, OrderIsAChangeTestAndTimeSpaceLessIsConsistent) {
    // compareTo only signals a change: all-day and timed spans at the same start each give 1
    // against the other. TimeSpaceLess gives a strict order instead, with the span that has no
    // start first, then all-day before timed.
    Event event;
    const auto make = [&](QDateTime start, QDateTime end, bool allDay) {
        auto s = std::make_shared<TimeSpace>(&event);
        s->setAllDay(allDay);
        s->setStartDate(start);
        s->setEndDate(end);
        return s;
    };
    const QDateTime start = QDateTime(QDate(2024, 5, 3), QTime(0, 0), DateUtils::defaultZone());
    auto allDay = make(start, QDateTime(), true);
    auto timed = make(start, QDateTime(), false);
    EXPECT_EQ(allDay->compareTo(*timed), 1);
    EXPECT_EQ(timed->compareTo(*allDay), 1);

    auto open1 = make(start, QDateTime(), false);
    EXPECT_EQ(open1->compareTo(*timed), 0);
    EXPECT_TRUE(open1->equals(*timed));

    auto later = make(start.addDays(30), QDateTime(), false);
    EXPECT_LT(timed->compareTo(*later), 0);
    EXPECT_GT(later->compareTo(*timed), 0);

    QList<std::shared_ptr<TimeSpace>> spans{later, timed, allDay, make(QDateTime(), QDateTime(), false)};
    std::sort(spans.begin(), spans.end(), TimeSpaceLess());
    EXPECT_FALSE(spans[0]->getStoredStartDate().isValid());
    EXPECT_EQ(spans[1], allDay) << "all-day before timed at the same start";
    EXPECT_EQ(spans[2], timed);
    EXPECT_EQ(spans[3], later);
}

TEST_F(TimeSpaceTest, BindingAndCopies) {
    Event event;
    event.setPrimaryKey(9);
    event.setName(QStringLiteral("Review"));
    TimeSpace span(&event);
    // The constructor stores the event without taking its key, and setEvent also takes the primary
    // key.
    EXPECT_EQ(span.getPrimaryKey(), 0) << "the constructor binds without the key";
    span.setEvent(&event);
    EXPECT_EQ(span.getPrimaryKey(), 9);
    span.setStartDate(utc(2024, 2, 1, 8));
    // Records the current start as the original start.
    span.markOriginalStartDate();
    EXPECT_EQ(span.getOriginalStartDate(), utc(2024, 2, 1, 8));

    // A copy gets its own event: the name reads the same and the key is kept, but renaming through
    // the copy leaves the original event unchanged.
    TimeSpace detached(span);
    ASSERT_NE(detached.getEvent(), nullptr);
    EXPECT_NE(detached.getEvent(), &event);
    EXPECT_EQ(detached.getName(), QStringLiteral("Review"));
    detached.setName(QStringLiteral("Changed"));
    EXPECT_EQ(event.getName(), QStringLiteral("Review"));
    EXPECT_EQ(detached.getPrimaryKey(), 9);
    EXPECT_TRUE(detached.equals(span));

    // Unbinding clears the key, and reading the name without an event throws logic_error.
    span.setEvent(nullptr);
    EXPECT_EQ(span.getPrimaryKey(), 0);
    EXPECT_THROW(span.getName(), std::logic_error);
}
