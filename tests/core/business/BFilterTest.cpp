/*
 * Tests for BFilter, the singleton that builds filters and narrows a list of time spans to those
 * that match them. The fixture pins the DateUtils default zone to UTC for each test and clears the
 * override afterwards. `add` builds an Event that owns one TimeSpace, and `at` builds a one-day
 * span in June 2024. Each test either passes an explicit filter list to `filterTimeSpaces` or
 * calls it with no list, in which case only the stored, enabled filters apply.
 */
#include "core/business/BFilter.h"

#include "core/model/Tag.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/filter/Filter.h"
#include "core/model/filter/TimeFilter.h"
#include "core/model/person/EventAttendee.h"
#include "core/model/person/RvPerson.h"
#include "core/util/DateUtils.h"
#include "support/StoreFixture.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <vector>

using namespace brelvo;

namespace {

// Occurrences on a fixed UTC clock: Monday 3 June 2024 and the days after it.
class BFilterTest : public ::testing::Test {
protected:
    // Pinning UTC makes the wall-clock day and hour of every Qt::UTC QDateTime below the same ones
    // the filter windows and weekdays are checked against.
    void SetUp() override { DateUtils::setDefaultZoneForTesting(QTimeZone::utc()); }
    void TearDown() override { DateUtils::setDefaultZoneForTesting(std::nullopt); }

    // The span is given a raw pointer to its event, so the event must outlive it; pushing the
    // unique_ptr into `events` keeps it alive until the fixture is destroyed.
    std::shared_ptr<TimeSpace> add(const QString& summary, const QDateTime& start, const QDateTime& end) {
        auto event = std::make_unique<Event>();
        event->setName(summary);
        auto span = std::make_shared<TimeSpace>(event.get());
        span->setStartDate(start);
        span->setEndDate(end);
        event->setTimeSpace(span);
        events.push_back(std::move(event));
        return span;
    }
    // For example, at(3, 9, 0, 10, 0) is Monday 3 June 2024 from 09:00 to 10:00 UTC, and day 8 is
    // the following Saturday.
    std::shared_ptr<TimeSpace> at(int day, int h1, int m1, int h2, int m2) {
        return add(QStringLiteral("e"), QDateTime(QDate(2024, 6, day), QTime(h1, m1), Qt::UTC),
                   QDateTime(QDate(2024, 6, day), QTime(h2, m2), Qt::UTC));
    }
    // An empty day list puts no weekday limit on the filter, as the midnight-window test shows by
    // keeping spans on both Monday and Tuesday.
    std::shared_ptr<Filter> timeFilter(QTime from, QTime to, QList<int> days = {}) {
        return filters.newFilter(Column::START, from, to, days);
    }

    test::StoreFixture store;
    std::vector<std::unique_ptr<Event>> events;
    // This is a shared singleton reference, so each test works on the same BFilter instance.
    BFilter& filters = BFilter::getInstance();
};

} // namespace

// With an empty filter list, the result shares its data with the input QList instead of building a
// new list.
TEST_F(BFilterTest, NoFilterGivesTheSameListAndUnmatchedFiltersAnEmptyOne) {
    const BFilter::TimeSpaces spans = {at(3, 9, 0, 10, 0), at(4, 9, 0, 10, 0)};
    const auto same = filters.filterTimeSpaces(spans, {});
    EXPECT_TRUE(same.isSharedWith(spans));
    // A text filter for "nothing" over all columns matches neither "e" event, so the result is
    // empty rather than the input.
    EXPECT_TRUE(filters.filterTimeSpaces(spans, {filters.newFilter(0, QStringLiteral("nothing"), Column::ALL)}).isEmpty());
}

TEST_F(BFilterTest, WindowOverMidnightKeepsLateAndEarlyEventsOnly) {
    auto late = at(3, 23, 0, 23, 30);
    auto early = at(4, 1, 0, 1, 30);
    auto noon = at(4, 12, 0, 13, 0);
    // A 22:00 to 02:00 window wraps past midnight. It keeps the 23:00 span on the 3rd and the
    // 01:00 span on the 4th and drops noon, and the kept spans stay in input order.
    const auto kept = filters.filterTimeSpaces({late, early, noon}, {timeFilter(QTime(22, 0), QTime(2, 0))});
    EXPECT_EQ(kept, BFilter::TimeSpaces({late, early}));
}

// A span is kept when it overlaps the window, and the window's end is exclusive: 08:00 to 08:59
// misses 09:00, and a span starting at 17:00 misses a window ending at 17:00. The day numbers run
// from 1 for Sunday to 7 for Saturday, so 2 to 6 are the weekdays.
TEST_F(BFilterTest, WindowCases) {
    struct Case {
        const char* what;
        QTime from, to;
        QList<int> days;
        int day, h1, m1, h2, m2;
        bool kept;
    } cases[] = {
        {"starts inside", QTime(9, 0), QTime(17, 0), {}, 3, 16, 0, 18, 0, true},
        {"ends inside", QTime(9, 0), QTime(17, 0), {}, 3, 8, 0, 9, 30, true},
        {"lies across", QTime(9, 0), QTime(17, 0), {}, 3, 8, 0, 18, 0, true},
        {"ends at the window's start", QTime(9, 0), QTime(17, 0), {}, 3, 8, 0, 8, 59, false},
        {"starts at the window's end", QTime(9, 0), QTime(17, 0), {}, 3, 17, 0, 18, 0, false},
        {"Monday among weekdays", QTime(9, 0), QTime(17, 0), {2, 3, 4, 5, 6}, 3, 10, 0, 11, 0, true},
        {"Saturday not among weekdays", QTime(9, 0), QTime(17, 0), {2, 3, 4, 5, 6}, 8, 10, 0, 11, 0, false},
        {"Sunday among weekend days", QTime(0, 0), QTime(23, 59, 59, 999), {1, 7}, 9, 10, 0, 11, 0, true},
    };
    // SCOPED_TRACE labels any failure with the case's text, so a failed row can be identified.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto span = at(c.day, c.h1, c.m1, c.h2, c.m2);
        EXPECT_EQ(filters.filterTimeSpaces({span}, {timeFilter(c.from, c.to, c.days)}).size(), c.kept ? 1 : 0);
    }
}

// A span from midnight to the next midnight passes any time window, but the weekday list still
// applies: {2} (Monday) keeps it, and {1, 7} drops it.
TEST_F(BFilterTest, DayLongEventIgnoresTheWindowButNotTheWeekdays) {
    // Monday 3 June 00:00 to Tuesday 00:00.
    auto whole = add(QStringLiteral("all"), QDateTime(QDate(2024, 6, 3), QTime(0, 0), Qt::UTC),
                     QDateTime(QDate(2024, 6, 4), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(filters.filterTimeSpaces({whole}, {timeFilter(QTime(9, 0), QTime(10, 0))}).size(), 1);
    EXPECT_EQ(filters.filterTimeSpaces({whole}, {timeFilter(QTime(9, 0), QTime(10, 0), {2})}).size(), 1) << "Monday";
    EXPECT_EQ(filters.filterTimeSpaces({whole}, {timeFilter(QTime(9, 0), QTime(10, 0), {1, 7})}).size(), 0) << "weekend";
}

// With day 1 (Sunday), the three-week span still passes because a seven-day walk from Monday 3
// June reaches Sunday 9 June.
TEST_F(BFilterTest, WeekdayWalkStopsAfterSevenDays) {
    // Three weeks from a Monday: the walk sees Monday to Sunday only, so every day passes,
    // but a window the span lies across decides the rest.
    auto long_ = add(QStringLiteral("long"), QDateTime(QDate(2024, 6, 3), QTime(10, 0), Qt::UTC),
                     QDateTime(QDate(2024, 6, 24), QTime(11, 0), Qt::UTC));
    EXPECT_EQ(filters.filterTimeSpaces({long_}, {timeFilter(QTime(9, 0), QTime(10, 0), {1})}).size(), 1);
    // A span without an end is walked over its start day alone.
    auto open = add(QStringLiteral("open"), QDateTime(QDate(2024, 6, 3), QTime(9, 30), Qt::UTC), QDateTime());
    EXPECT_EQ(filters.filterTimeSpaces({open}, {timeFilter(QTime(9, 0), QTime(10, 0), {2})}).size(), 1);
    EXPECT_EQ(filters.filterTimeSpaces({open}, {timeFilter(QTime(9, 0), QTime(10, 0), {3})}).size(), 0);
}

// Both matches ignore case: tag "Food" matches the tag "food", and "TEAM" matches both summaries.
// The result is grouped by filter in list order, tag first then text, so lunch appears twice.
TEST_F(BFilterTest, UnionGroupedByFilterWithDuplicates) {
    auto lunch = at(3, 12, 0, 13, 0);
    events.back()->setName(QStringLiteral("Team lunch"));
    events.back()->setTags({Tag(QStringLiteral("food"))});
    auto meeting = at(3, 14, 0, 15, 0);
    events.back()->setName(QStringLiteral("Team meeting"));

    auto text = filters.newFilter(0, QStringLiteral("TEAM"), Column::SUMMARY);
    auto tag = filters.newFilter(Tag(QStringLiteral("Food")));
    tag->setName(QStringLiteral("Food"));
    const auto kept = filters.filterTimeSpaces({lunch, meeting}, {tag, text});
    EXPECT_EQ(kept, BFilter::TimeSpaces({lunch, lunch, meeting}));
}

// Tag and person filters compare the filter's current name, not the tag or person they were built
// from. The tag built as "old" but renamed "renamed" matches, and "grace hopper" matches the
// attendee "Grace Hopper" regardless of case.
TEST_F(BFilterTest, TagAndPersonFiltersMatchOnTheFilterName) {
    auto span = at(3, 9, 0, 10, 0);
    events.back()->setTags({Tag(QStringLiteral("renamed"))});
    auto contact = std::make_shared<RvPerson>();
    contact->setName(QStringLiteral("Grace Hopper"));
    events.back()->setAttendees({EventAttendee(contact)});

    auto tag = filters.newFilter(Tag(QStringLiteral("old")));
    tag->setName(QStringLiteral("renamed"));
    EXPECT_EQ(filters.filterTimeSpaces({span}, {tag}).size(), 1);

    auto other = std::make_shared<RvPerson>();
    other->setName(QStringLiteral("Someone else"));
    auto byPerson = filters.newFilter(other);
    byPerson->setName(QStringLiteral("grace hopper"));
    EXPECT_EQ(filters.filterTimeSpaces({span}, {byPerson}).size(), 1);

    auto kindless = filters.newFilter(Tag(QStringLiteral("renamed")));
    kindless->setName(QStringLiteral("renamed"));
    kindless->setFilterType(std::nullopt);
    // A filter whose type is cleared to nullopt matches nothing, even when its name matches.
    EXPECT_TRUE(filters.filterTimeSpaces({span}, {kindless}).isEmpty());
}

// Filters from newFilter are not yet stored (primary key 0). Each overload sets the type matching
// its argument, and a text filter takes its search term as its name.
TEST_F(BFilterTest, NewFiltersAreUnsavedOfTheirKind) {
    auto text = filters.newFilter(1, QStringLiteral("term"), Column::ALL);
    EXPECT_EQ(text->getPrimaryKey(), 0);
    EXPECT_EQ(text->getFilterType(), FilterType::TEXT);
    EXPECT_EQ(text->getName(), QStringLiteral("term"));
    EXPECT_EQ(filters.newFilter(Column::START, QTime(9, 0), QTime(17, 0), {2})->getFilterType(), FilterType::TIME);
    EXPECT_EQ(filters.newFilter(Tag(QStringLiteral("t")))->getFilterType(), FilterType::TAG);
    EXPECT_EQ(filters.newFilter(std::make_shared<RvPerson>())->getFilterType(), FilterType::ZRN_PERSON);
}

// Called without a filter list, filterTimeSpaces loads the stored filters and applies only the
// enabled ones. When none are enabled, it hands back the input list shared, as before.
TEST_F(BFilterTest, StoredFiltersAreKeptAndOnlyTheEnabledOnesApply) {
    auto late = at(3, 23, 0, 23, 30);
    auto early = at(4, 1, 0, 1, 30);
    auto noon = at(4, 12, 0, 13, 0);
    const BFilter::TimeSpaces spans = {late, early, noon};
    EXPECT_TRUE(filters.filterTimeSpaces(spans).isSharedWith(spans)) << "nothing stored";

    auto night = timeFilter(QTime(22, 0), QTime(2, 0));
    night->setEnabled(true);
    filters.save(night);
    auto tagged = filters.newFilter(Tag(QStringLiteral("holiday")));
    filters.save(tagged); // stored, but not enabled
    EXPECT_EQ(filters.load().size(), 2);
    EXPECT_EQ(filters.filterTimeSpaces(spans), BFilter::TimeSpaces({late, early})) << "the enabled stored filter applies";

    // Once the night filter is removed, the only stored filter is the disabled tag filter, so the
    // spans come back unfiltered.
    filters.remove(*night);
    EXPECT_EQ(filters.load().size(), 1);
    EXPECT_TRUE(filters.filterTimeSpaces(spans).isSharedWith(spans)) << "a disabled filter is not applied";
}
