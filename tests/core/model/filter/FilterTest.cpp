/*
 * Checks the filter model classes through their public methods: the default range and minute
 * truncation of DateRangeFilter, the weekday digits, all-day window and ordering of TimeFilter,
 * equality of text and tag filters, the copy constructor, person filters and the translated names
 * of filter kinds. The fixture's TearDown resets the clock after every test, so a test that fixes
 * the time with Clock::setFixedForTesting leaves no fixed time for the tests after it.
 */
#include "core/model/DateRangeFilter.h"
#include "core/business/BConfiguration.h"
#include "core/model/filter/Operand.h"
#include "core/model/filter/RvPersonFilter.h"
#include "core/model/person/RvPerson.h"
#include "core/model/filter/TagFilter.h"
#include "core/model/filter/TextFilter.h"
#include "core/model/filter/TimeFilter.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {
class FilterTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::resetForTesting(); }
};
} // namespace

// Each case fixes the clock and then builds a default filter. The range runs from midnight on the
// first day of the current month to midnight on the first day of the next month, so the end is
// exclusive. The 31 December case shows the end rolling over into January of the next year.
TEST_F(FilterTest, DefaultDateRangeIsTheCurrentMonth) {
    // The expected bounds use the same default zone as the filter, so startOfDay yields values
    // that compare equal.
    const QTimeZone zone = DateUtils::defaultZone();
    struct Case {
        QDateTime now;
        QDate first, next;
    } cases[] = {
        {QDateTime(QDate(2024, 1, 31), QTime(12, 0), zone), QDate(2024, 1, 1), QDate(2024, 2, 1)},
        {QDateTime(QDate(2024, 3, 15), QTime(10, 30), zone), QDate(2024, 3, 1), QDate(2024, 4, 1)},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59), zone), QDate(2024, 12, 1), QDate(2025, 1, 1)},
    };
    for (const Case& c : cases) {
        // Failures are tagged with the fixed time, so a failing case can be told apart from the
        // others.
        SCOPED_TRACE(c.now.toString().toStdString());
        Clock::setFixedForTesting(c.now.toMSecsSinceEpoch());
        DateRangeFilter f;
        EXPECT_EQ(f.getStartDate(), c.first.startOfDay(zone));
        EXPECT_EQ(f.getEndDate(), c.next.startOfDay(zone));
        EXPECT_EQ(f.getFilterType(), FilterType::TIME);
        EXPECT_EQ(f.getType(), RvObjectType::FILTER);
    }
}

TEST_F(FilterTest, ExplicitDateRangeIsTruncatedToTheMinute) {
    const QDate d(2024, 5, 6);
    const QTimeZone zone = DateUtils::defaultZone();
    DateRangeFilter f(QDateTime(d, QTime(10, 30, 45, 500), zone), QDateTime(d, QTime(11, 0, 59, 999), zone));
    EXPECT_EQ(f.getStartDate(), QDateTime(d, QTime(10, 30), zone));
    EXPECT_EQ(f.getEndDate(), QDateTime(d, QTime(11, 0), zone));
}

// Weekdays are stored as a string of single digits in the order given, so {2,4,6} becomes "246". A
// text holding a non-digit throws std::invalid_argument and leaves the earlier days in place.
TEST_F(FilterTest, WeekdaysAndTheirStoredDigits) {
    TimeFilter f(Column::START, QTime(9, 0), QTime(17, 0), {2, 4, 6});
    EXPECT_EQ(f.getWeekDayString(), QStringLiteral("246"));
    f.setWeekDayString(QStringLiteral("17"));
    EXPECT_EQ(f.getWeekDays(), (QList<int>{1, 7}));
    EXPECT_THROW(f.setWeekDayString(QStringLiteral("1x")), std::invalid_argument);
    EXPECT_EQ(f.getWeekDays(), (QList<int>{1, 7})) << "a refused text changes nothing";
}

// Only an end of exactly 23:59:59.999 counts as all day; the same end with the milliseconds at
// zero does not.
TEST_F(FilterTest, AllDayWindow) {
    EXPECT_TRUE(TimeFilter(Column::START, QTime(0, 0), QTime(23, 59, 59, 999), {}).isAllDay());
    EXPECT_FALSE(TimeFilter(Column::START, QTime(0, 0), QTime(23, 59, 59, 0), {}).isAllDay());
}

// Equality follows the start hour, the end minutes and the set of days. 9:00–17:30 and 9:45–18:30
// share hour 9 and minute 30, so they are equal. With a different day set, {2,3} orders before
// {2,4,6}. Against a TagFilter, a TimeFilter's compareTo returns 1.
TEST_F(FilterTest, TimeFilterEquality) {
    TimeFilter a(Column::START, QTime(9, 0), QTime(17, 30), {2, 4, 6});
    TimeFilter b(Column::START, QTime(9, 45), QTime(18, 30), {6, 2, 4});
    EXPECT_TRUE(a.equals(b)) << "start minutes and end hours take no part; day order neither";
    TimeFilter two(Column::START, QTime(9, 0), QTime(17, 30), {2, 3});
    EXPECT_EQ(two.compareTo(a), -1);
    EXPECT_EQ(a.compareTo(two), 1);
    EXPECT_EQ(a.compareTo(TagFilter()), 1);
}

// Terms compare without regard to case, and the raw term, markup included, becomes the name. The
// ANY operand orders before ALL, and a different column makes two filters unequal. Tag filters
// compare tag names without regard to case.
TEST_F(FilterTest, TextAndTagFilterEquality) {
    TextFilter a(Operand::TEXT_OPERAND_ANY, QStringLiteral("Lunch <x>"), Column::SUMMARY);
    TextFilter b(Operand::TEXT_OPERAND_ANY, QStringLiteral("LUNCH <X>"), Column::SUMMARY);
    EXPECT_EQ(a.getName(), QStringLiteral("Lunch <x>")) << "the term becomes the name as given";
    EXPECT_TRUE(a.equals(b));
    TextFilter other(Operand::TEXT_OPERAND_ALL, QStringLiteral("lunch <x>"), Column::SUMMARY);
    EXPECT_LT(a.compareTo(other), 0);
    EXPECT_FALSE(a.equals(TextFilter(Operand::TEXT_OPERAND_ANY, QStringLiteral("lunch <x>"), Column::DESCRIPTION)));

    EXPECT_TRUE(TagFilter(Tag(QStringLiteral("Work"))).equals(TagFilter(Tag(QStringLiteral("work")))));
    EXPECT_FALSE(TagFilter(Tag(QStringLiteral("Work"))).equals(TagFilter(Tag(QStringLiteral("home")))));
}

// The copy keeps the eval operand, the primary key and the filter kind, but it comes out disabled.
// toString joins the name and the object type with " - ".
TEST_F(FilterTest, CopyIsDisabled) {
    TagFilter f(Tag(QStringLiteral("Work")));
    f.setEnabled(true);
    f.setEval(Operand::COMPARE_OR);
    f.setName(QStringLiteral("mine"));
    f.setPrimaryKey(3);
    TagFilter copy(f);
    EXPECT_FALSE(copy.isEnabled());
    EXPECT_EQ(copy.getEval(), Operand::COMPARE_OR);
    EXPECT_EQ(copy.getPrimaryKey(), 3);
    EXPECT_EQ(copy.getFilterType(), FilterType::TAG);
    EXPECT_EQ(f.toString(), QStringLiteral("mine - FILTER"));
}

// Ordering between two person filters is handed to RvPerson::compareTo. Against a filter of
// another kind, compareTo returns 1.
TEST_F(FilterTest, PersonFilterUsesTheContactOrder) {
    auto ann = std::make_shared<RvPerson>(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    auto sameAnn = std::make_shared<RvPerson>(QStringLiteral("ann"), QStringLiteral("ann@example.org"));
    auto bob = std::make_shared<RvPerson>(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
    RvPersonFilter a(ann);
    EXPECT_EQ(a.getFilterType(), FilterType::ZRN_PERSON);
    EXPECT_EQ(a.compareTo(RvPersonFilter(sameAnn)), ann->compareTo(*sameAnn));
    EXPECT_FALSE(a.equals(RvPersonFilter(bob)));
    EXPECT_EQ(a.compareTo(TagFilter()), 1);
}

TEST_F(FilterTest, FilterKindsShowTheirUiTexts) {
    // The UI texts come from the message bundle, so the bundle must load before any lookup.
    // getFilterKey returns the bundle key, not the translated text.
    ASSERT_TRUE(BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES)));
    EXPECT_EQ(getFilterString(FilterType::TIME), QStringLiteral("Time"));
    EXPECT_EQ(getFilterString(FilterType::ZRN_PERSON), QStringLiteral("Attendee"));
    EXPECT_EQ(getFilterKey(FilterType::TAG), QStringLiteral("filter.type.tag"));
}
