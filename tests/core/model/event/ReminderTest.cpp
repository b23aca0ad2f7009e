/*
 * Tests the reminder presets, Reminder triggers and XProperty copies. The ReminderTime helpers
 * round a lead time up to the next preset and convert presets to milliseconds. A Reminder holds
 * either a relative trigger in milliseconds or an absolute instant, and derives the minutes before
 * an event start from either one. Tests that fix the clock rely on the fixture's TearDown to
 * restore it.
 */
#include "core/business/BConfiguration.h"
#include "core/model/event/Reminder.h"
#include "core/model/event/ReminderTime.h"
#include "core/model/event/XProperty.h"
#include "core/util/Clock.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

// Values between presets round up, negatives give 0, and anything over one week (10080 minutes) is
// capped at one week. For example, 181 minutes rounds to one day and 1441 to two days.
TEST(ReminderTimeTest, RoundsUpToTheNextPresetCappedAtOneWeek) {
    struct Case {
        qint32 minutes;
        qint32 expected;
    } cases[] = {{0, 0}, {7, 10}, {45, 45}, {46, 60}, {181, 1440}, {1441, 2880}, {10080, 10080}, {20000, 10080}, {-3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(roundToNearestValueInMinutes(c.minutes), c.expected);
    }
    EXPECT_EQ(roundToNearestValue(-5), 0);
    // This form works in milliseconds: 60001 ms is just over one minute and rounds up to the
    // five-minute preset.
    EXPECT_EQ(roundToNearestValue(60001), 5 * 60000);
    EXPECT_EQ(getValue(ReminderTime::DAY_2), 2880LL * 60000);
}

class ReminderTest : public ::testing::Test {
protected:
    // Runs even when an assertion fails after the clock was fixed.
    void TearDown() override { Clock::resetForTesting(); }
    const QDateTime start = QDateTime(QDate(2024, 3, 1), QTime(10, 0), Qt::UTC);
};

TEST_F(ReminderTest, TellsMinutesBeforeTheStart) {
    Reminder relative(ReminderType::POP_UP);
    // Relative triggers are in milliseconds: 900000 ms is 15 minutes.
    relative.setRelativeTrigger(900000);
    EXPECT_EQ(relative.getMinutesBeforeStart(start), 15);

    Reminder absolute(ReminderType::EMAIL);
    absolute.setAbsoluteTrigger(start.addSecs(-90 * 60));
    EXPECT_EQ(absolute.getMinutesBeforeStart(start), 90);
    // A trigger after the start gives 0 rather than a negative count.
    absolute.setAbsoluteTrigger(start.addSecs(60));
    EXPECT_EQ(absolute.getMinutesBeforeStart(start), 0);
    absolute.setAbsoluteTrigger(start.addDays(-40));
    EXPECT_EQ(absolute.getMinutesBeforeStart(start), 40 * 24 * 60) << "a trigger weeks ahead still counts right";
}

TEST_F(ReminderTest, SnoozeMakesTheReminderAbsolute) {
    Clock::setFixedForTesting(start.toMSecsSinceEpoch());
    Reminder r(ReminderType::POP_UP);
    r.setRelativeTrigger(300000);
    // Snoozing replaces the relative trigger with an absolute one at the current time plus the
    // preset, here ten minutes after the fixed clock.
    r.snooze(ReminderTime::MINUTE_10);
    EXPECT_EQ(r.getRelativeTrigger(), 0);
    EXPECT_EQ(r.getAbsoluteTrigger().toMSecsSinceEpoch(), start.toMSecsSinceEpoch() + 600000);
}

TEST_F(ReminderTest, EqualityIgnoresKeyAndEvent) {
    Reminder a(ReminderType::POP_UP), b(ReminderType::POP_UP);
    a.setRelativeTrigger(600000);
    b.setRelativeTrigger(600000);
    a.setPrimaryKey(4);
    b.setPrimaryKey(9);
    // equals ignores the primary key. Absolute triggers compare as instants, whatever zone they
    // are expressed in.
    EXPECT_TRUE(a.equals(b));

    Reminder absolute(ReminderType::POP_UP);
    absolute.setAbsoluteTrigger(start);
    EXPECT_FALSE(a.equals(absolute));
    Reminder sameInstant(ReminderType::POP_UP);
    sameInstant.setAbsoluteTrigger(start.toTimeZone(QTimeZone(3600)));
    EXPECT_TRUE(absolute.equals(sameInstant));
    // Only the 28-character prefix of the absolute form is compared.
    EXPECT_EQ(absolute.toString().left(28), QStringLiteral("REMINDER: POP_UP, absolute: "));
    EXPECT_EQ(a.toString(), QStringLiteral("REMINDER: POP_UP, relative: 600000"));
}

TEST(XPropertyTest, CopyKeepsKeyNameValueButNotTheEvent) {
    XProperty p(QStringLiteral("X-FOO"), QStringLiteral("bar"));
    p.setPrimaryKey(7);
    // The pointer only needs to be non-null, so that a null event on the copy shows the event was
    // not carried over.
    p.setEvent(reinterpret_cast<Event*>(&p));
    XProperty copy = XProperty::copyOf(p);
    EXPECT_EQ(copy.getPrimaryKey(), 7);
    EXPECT_EQ(copy.getName(), QStringLiteral("X-FOO"));
    EXPECT_EQ(copy.getValue(), QStringLiteral("bar"));
    EXPECT_EQ(copy.getEvent(), nullptr);
}

TEST(ReminderTimeTest, LabelsComeFromTheUiTexts) {
    // The labels are built once per process, so the bundle is loaded before the first use.
    ASSERT_TRUE(BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES)));
    EXPECT_EQ(getLabel(ReminderTime::NO_REMINDER), QStringLiteral("No reminder"));
    EXPECT_EQ(getLabel(ReminderTime::MINUTE_5), QStringLiteral("5 Minutes"));
    EXPECT_EQ(getLabel(ReminderTime::HOUR_1), QStringLiteral("1 Hour"));
    EXPECT_EQ(getLabel(ReminderTime::HOUR_3), QStringLiteral("3 Hours"));
    EXPECT_EQ(getLabel(ReminderTime::DAY_2), QStringLiteral("2 Days"));
    EXPECT_EQ(getLabel(ReminderTime::WEEK_1), QStringLiteral("1 Week"));
}
