/*
 * Tests the page that lists Apple iCal calendars. Calendar access is faked through
 * UICalendarMgr::setAppleICalAccess with a lister and a creator. The lister builds one SyncSource
 * per entry of the fixture's calendars list, with source "ical-" plus the title. The creator
 * appends a new owner entry. Both lambdas capture this and read calendars when they are called, so
 * a test can change the list before the page loads. Loading is asynchronous, so each test calls
 * waitForLoadForTesting after setValues or a creation before it checks rows, validity or values.
 */
#include "ui/core/wizards/common/AppleICalPage.h"

#include "core/model/calendar/SyncSource.h"
#include "support/PageWizard.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Apple iCal with a few calendars, addressed by their titles.
class AppleICalPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first function lists the sources, tagged APPLE_ICAL with each entry's access level.
        // The second records a created name as a new OWNER calendar.
        UICalendarMgr::setAppleICalAccess({[this] {
                                               UICalendarMgr::SourceList sources;
                                               for (const auto& [title, access] : calendars) {
                                                   auto source = std::make_shared<SyncSource>(title, QStringLiteral("ical-") + title);
                                                   source->setCalendarType(CalendarType::APPLE_ICAL);
                                                   source->setAccessLevel(access);
                                                   sources << source;
                                               }
                                               return sources;
                                           },
                                           [this](const QString& name) { calendars.append({name, AccessLevel::OWNER}); }});
    }
    void TearDown() override { UICalendarMgr::resetAccessForTesting(); }
    // Returns the row texts of the page's list; with onlyTickable, only the rows that can be
    // ticked.
    static QStringList rows(AppleICalPage& page, bool onlyTickable = false) { return test::listRows(page.calendarList(), onlyTickable); }

    test::StoreFixture store;
    QList<std::pair<QString, AccessLevel>> calendars{{"work", AccessLevel::OWNER}, {"Birthdays", AccessLevel::READ}, {"home", AccessLevel::OWNER}};
};

TEST_F(AppleICalPageTest, CalendarsAreListedByNameAndThoseInUseCannotBeTicked) {
    test::WorkCalendar::save(store, QStringLiteral("Home"), QStringLiteral("ical-home"), CalendarType::APPLE_ICAL, AccessLevel::OWNER);
    // With 0 as the second argument the keys carry no suffix. The two-way test passes 2, and its
    // keys end in ".2".
    AppleICalPage page(nullptr, 0);
    page.setValues({});
    ASSERT_TRUE(page.waitForLoadForTesting());
    EXPECT_EQ(rows(page), (QStringList{"Birthdays", "home", "work"}));
    EXPECT_EQ(rows(page, true), (QStringList{"Birthdays", "work"}));
    EXPECT_FALSE(page.isPageValid());
    // Row 2 is "work" in the listed order, so the ticked source is "ical-work".
    page.calendarList()->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(page.isPageValid());
    const auto ticked = page.getValues().value(QStringLiteral("appleical.calendar_list")).value<WizardCalendarList>();
    ASSERT_EQ(ticked.size(), 1);
    EXPECT_EQ(ticked.first()->getSyncSources().first()->getSource(), QStringLiteral("ical-work"));
    // One tick at a time.
    page.calendarList()->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(page.calendarList()->item(2)->checkState(), Qt::Unchecked);
}

TEST_F(AppleICalPageTest, TwoWayPageLeavesOutReadOnlyCalendarsAndTheOtherSidesChoice) {
    // The other side of the sync already uses ical-work, so work is listed but not tickable.
    // Birthdays is read-only and is left out, which leaves only home tickable.
    auto otherSide = std::make_shared<BrCalendar>(QStringLiteral("work"));
    otherSide->getSyncSources().append(std::make_shared<SyncSource>(QStringLiteral("work"), QStringLiteral("ical-work")));
    AppleICalPage page(nullptr, 2);
    page.setValues({{"nav.calendar_type", QStringLiteral("multisync")}, {"calendar.multisync.first_source", QVariant::fromValue(otherSide)}});
    ASSERT_TRUE(page.waitForLoadForTesting());
    EXPECT_EQ(rows(page), (QStringList{"home", "work"}));
    EXPECT_EQ(rows(page, true), QStringList{"home"});
    EXPECT_TRUE(page.getValues().value(QStringLiteral("nav.appleical.in_sync.2")).toBool());
    const auto owned = page.getValues(-1);
    EXPECT_TRUE(owned.contains(QStringLiteral("appleical.calendar_list.2")));
    EXPECT_TRUE(owned.contains(QStringLiteral("nav.appleical.in_sync.2")));
}

TEST_F(AppleICalPageTest, NewCalendarIsCreatedAndTickedButAListedNameIsRefused) {
    // Answers every option box with its first button and records each request so the test can
    // count them.
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    AppleICalPage page(nullptr, 0);
    page.setValues({});
    ASSERT_TRUE(page.waitForLoadForTesting());
    // The name is trimmed before creation: " Travel " is stored as "Travel". The page then reloads
    // and ticks the new calendar.
    page.createCalendar(QStringLiteral(" Travel "));
    ASSERT_TRUE(page.waitForLoadForTesting());
    EXPECT_EQ(calendars.last().first, QStringLiteral("Travel"));
    EXPECT_TRUE(page.isPageValid());
    EXPECT_EQ(page.getValues().value(QStringLiteral("appleical.calendar_list")).value<WizardCalendarList>().first()->getName(),
              QStringLiteral("Travel"));

    const auto before = calendars.size();
    // "home" is already listed, so nothing is created and exactly one error box titled "iCal
    // Error" appears.
    page.createCalendar(QStringLiteral("home"));
    EXPECT_EQ(calendars.size(), before);
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.last().title, QStringLiteral("iCal Error"));
}

TEST_F(AppleICalPageTest, WithoutCalendarsThePageStaysInvalid) {
    calendars.clear();
    AppleICalPage page(nullptr, 0);
    page.setValues({});
    ASSERT_TRUE(page.waitForLoadForTesting());
    EXPECT_EQ(page.calendarList()->count(), 0);
    EXPECT_FALSE(page.isPageValid());
}

} // namespace
} // namespace brelvo
