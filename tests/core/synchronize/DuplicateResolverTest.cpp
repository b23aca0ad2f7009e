/*
 * Tests DuplicateResolver's pairwise match and its grouping by resolve and removeDuplicates, using
 * events built by a helper. The helper gives every event calendar key 7, a UTC span and a
 * last-modified date. By default that date is START, and std::nullopt leaves it invalid. The
 * expectations fix the matching rules: ends within one minute, the same calendar, the same all-day
 * flag, a summary that is equal or empty, and location only when its option is on. They also fix
 * which member of a group survives, the order of kept and removed, and that the losers are stored
 * as deleted.
 */
#include "core/synchronize/DuplicateResolver.h"

#include "core/business/BConfiguration.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/EventDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Location.h"
#include "core/model/event/TimeSpace.h"

#include "support/CipherSettings.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Fixed base in epoch milliseconds for every span and modification date in these tests.
const qint64 START = 1700000000000;

class DuplicateResolverTest : public ::testing::Test {
protected:
    DuplicateResolverTest() {
        calendar = std::make_shared<BrCalendar>("Home");
        calendar->setPrimaryKey(7);
    }

    // Passing std::nullopt for modified gives an invalid QDateTime, which the survivor tests treat
    // as an undated copy.
    std::shared_ptr<Event> event(const QString& summary, qint64 start, qint64 end,
                                 std::optional<qint64> modified = START) {
        auto e = std::make_shared<Event>();
        e->setName(summary);
        e->setCalendar(calendar);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(QDateTime::fromMSecsSinceEpoch(start, Qt::UTC));
        span->setEndDate(QDateTime::fromMSecsSinceEpoch(end, Qt::UTC));
        e->setTimeSpace(span);
        e->setLastModifiedDate(modified ? QDateTime::fromMSecsSinceEpoch(*modified, Qt::UTC) : QDateTime());
        return e;
    }

    std::shared_ptr<BrCalendar> calendar;
};

TEST_F(DuplicateResolverTest, EndsMatchWithinOneMinute) {
    const struct {
        qint64 endDifference;
        bool match;
    } cases[] = {{0, true}, {60000, true}, {-60000, true}, {60001, false}, {-60001, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endDifference);
        auto a = event("Lunch", START, START + 3600000);
        auto b = event("Lunch", START, START + 3600000 + c.endDifference);
        // The second flag turns on the location comparison, as LocationOption shows; here all
        // three are off.
        EXPECT_EQ(DuplicateResolver::match(*a, *b, false, false, false), c.match);
    }
}

TEST_F(DuplicateResolverTest, SummaryCalendarAndAllDayDecide) {
    // The all-day form reads the application zone from the settings.
    test::StoreFixture store;
    auto a = event("Lunch", START, START + 1000);
    // An empty summary matches "Lunch", but "lunch" does not, so a comparison of two non-empty
    // summaries is case-sensitive.
    EXPECT_TRUE(DuplicateResolver::match(*a, *event("", START, START + 1000), false, false, false));
    EXPECT_FALSE(DuplicateResolver::match(*a, *event("lunch", START, START + 1000), false, false, false));
    auto allDay = event("Lunch", START, START + 1000);
    allDay->getTimeSpace()->setAllDay(true);
    // Setting all-day on one side alone is enough to break the match, even with identical times.
    EXPECT_FALSE(DuplicateResolver::match(*a, *allDay, false, false, false));
    auto other = event("Lunch", START, START + 1000);
    auto otherCalendar = std::make_shared<BrCalendar>("Work");
    otherCalendar->setPrimaryKey(8);
    other->setCalendar(otherCalendar);
    // Calendar key 8 against 7 breaks the match, even with the same summary and times.
    EXPECT_FALSE(DuplicateResolver::match(*a, *other, false, false, false));
}

TEST_F(DuplicateResolverTest, LocationOption) {
    auto a = event("Lunch", START, START + 1000);
    auto b = event("Lunch", START, START + 1000);
    // With the location option on, two events without a location match; one "Cafe" against none
    // does not; with the option off the location is ignored.
    EXPECT_TRUE(DuplicateResolver::match(*a, *b, false, true, false));
    b->setLocation(std::make_shared<Location>("Cafe"));
    EXPECT_FALSE(DuplicateResolver::match(*a, *b, false, true, false));
    EXPECT_TRUE(DuplicateResolver::match(*a, *b, false, false, false));
    a->setLocation(std::make_shared<Location>("Cafe"));
    EXPECT_TRUE(DuplicateResolver::match(*a, *b, false, true, false));
}

TEST_F(DuplicateResolverTest, SurvivorOfAGroup) {
    // At equal dates the earlier survives; a copy without a date loses; the later date wins.
    auto first = event("Lunch", START, START + 1000, START);
    auto same = event("Lunch", START, START + 1000, START);
    auto undated = event("Lunch", START, START + 1000, std::nullopt);
    auto newer = event("Lunch", START, START + 1000, START + 5);
    auto single = event("Dinner", START, START + 1000);

    // Tracing the Lunch group first, same, undated, newer: same loses to first at equal dates,
    // undated loses to first, then newer beats first. That is why removed reads same, undated,
    // first, and the survivor is listed before single.
    const auto outcome = DuplicateResolver::resolve({first, same, single, undated, newer}, false, false, false);
    ASSERT_EQ(outcome.kept.size(), 2);
    EXPECT_EQ(outcome.kept[0], newer);
    EXPECT_EQ(outcome.kept[1], single);
    EXPECT_EQ(outcome.removed, (DuplicateResolver::EventList{same, undated, first}));
    for (const auto& removed : outcome.removed) {
        // resolve marks each loser deleted on the event object itself, not only in its result
        // lists.
        EXPECT_TRUE(removed->isDeleted());
    }
    EXPECT_FALSE(newer->isDeleted());
}

TEST_F(DuplicateResolverTest, TwoUndatedCopiesKeepTheLaterInTheList) {
    auto a = event("Lunch", START, START + 1000, std::nullopt);
    auto b = event("Lunch", START, START + 1000, std::nullopt);
    const auto outcome = DuplicateResolver::resolve({a, b}, false, false, false);
    // Between two undated copies, the one later in the input survives.
    EXPECT_EQ(outcome.kept, DuplicateResolver::EventList{b});
}

TEST_F(DuplicateResolverTest, GroupsAreDisjointAndDeletedEventsTakeNoPart) {
    // The unnamed event matches the heads of both groups; it joins the first only.
    auto a = event("", START, START + 60000);
    auto b = event("Lunch", START, START + 60000);
    auto c = event("Dinner", START, START + 60000);
    auto gone = event("Lunch", START, START + 60000, START + 99);
    gone->markDeleted();
    // gone is deleted and is skipped. a matches both b and c, but it joins only one group, which
    // leaves two kept and one removed.
    const auto outcome = DuplicateResolver::resolve({b, gone, c, a}, false, false, false);
    EXPECT_EQ(outcome.kept.size(), 2);
    EXPECT_EQ(outcome.removed.size(), 1);
    // The deleted event appears in neither list; the loop below checks that each live event
    // appears in exactly one.
    EXPECT_EQ(outcome.removed.count(gone), 0);
    for (const auto& e : {a, b, c}) {
        EXPECT_EQ(outcome.kept.count(e) + outcome.removed.count(e), 1);
    }
}

TEST_F(DuplicateResolverTest, EmptyListGivesNothing) {
    // An empty input gives two empty lists, even with all options on.
    const auto outcome = DuplicateResolver::resolve({}, true, true, true);
    EXPECT_TRUE(outcome.kept.isEmpty());
    EXPECT_TRUE(outcome.removed.isEmpty());
}


// Runs against the real store: the calendar is saved with one GOOGLE source, and each event is
// linked to it with source string "item-" plus its uuid before it is saved.
TEST_F(DuplicateResolverTest, RemovalStoresTheLosersAsDeletedInTheStore) {
    test::CipherSettings cipher;
    test::StoreFixture store;
    auto source = std::make_shared<SyncSource>(QStringLiteral("google"), QStringLiteral("http://example.invalid/g"));
    source->setCalendarType(CalendarType::GOOGLE);
    source->setAccessLevel(AccessLevel::OWNER);
    calendar->setPrimaryKey(0);
    calendar->setSyncSources({source});
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    auto events = store.context().getBean<EventDAO>("eventDAOTarget");

    // first is modified 10 ms later than copy, so when the two match, copy is the one that loses.
    auto first = event("Lunch", START, START + 60000, START + 10);
    auto copy = event("Lunch", START, START + 60000, START);
    auto other = event("Dinner", START, START + 60000);
    copy->setLocation(std::make_shared<Location>("Cafe"));
    for (const auto& e : {first, copy, other}) {
        EventSource link(source);
        link.setSourceString(QStringLiteral("item-") + e->getUuid());
        e->setEventSources({link});
        events->save(e);
    }
    // The settings decide the options of the one-list form: with the location option on,
    // a copy at another place is no duplicate.
    BConfiguration::getInstance().set(QStringLiteral("dup_removal.match.location"), QStringLiteral("true"));
    // Three events come back and none is stored as deleted, because the Cafe copy no longer
    // matches.
    EXPECT_EQ(DuplicateResolver::removeDuplicates(events->load(*calendar)).size(), 3);
    EXPECT_EQ(events->load(source, true).size(), 0) << "nothing removed, nothing stored";

    BConfiguration::getInstance().set(QStringLiteral("dup_removal.match.location"), QStringLiteral("false"));
    // With the location option off, copy matches first and loses, so two remain and one deleted
    // row appears for the source.
    const auto kept = DuplicateResolver::removeDuplicates(events->load(*calendar));
    ASSERT_EQ(kept.size(), 2);
    const auto deleted = events->load(source, true);
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0]->getPrimaryKey(), copy->getPrimaryKey()) << "the older copy loses";
}

} // namespace
