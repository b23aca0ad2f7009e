/*
 * Tests the calendar cleanup wizard, which shows one cleanup page for a given calendar. On the
 * Cleanup button it posts a CLEANUP_CALENDAR event on the shared event handler, with the wizard
 * itself as the event source. BusRecorder is registered on the BrelvoEventHandler singleton in
 * SetUp and removed in TearDown, so the handler never holds a listener from a finished test. Tests
 * check the recorded event types, the wizard pointer taken from the event, and whether the window
 * is still visible.
 */
#include "ui/core/wizards/cleanup/CalendarCleanupWizard.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "ui/core/wizards/cleanup/CleanupPage.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Records the type of each event and keeps the wizard pointer of the last event whose source is a
// CalendarCleanupWizard pointer.
class BusRecorder : public BrelvoEventListener {
public:
    void uiEventOccurred(const BrelvoEvent& event) override {
        types.push_back(event.type);
        // wizard stays null unless sourceAs finds a CalendarCleanupWizard pointer in the event
        // source.
        if (const auto* w = event.sourceAs<CalendarCleanupWizard*>()) wizard = *w;
    }
    std::vector<UIEventType> types;
    CalendarCleanupWizard* wizard = nullptr;
};

class CalendarCleanupWizardTest : public ::testing::Test {
protected:
    void SetUp() override { BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus); }
    void TearDown() override { BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus); }
    BusRecorder bus;
};

TEST_F(CalendarCleanupWizardTest, CleanupPostsTheRequestWithTheWizardAndTheChosenCriteria) {
    CalendarCleanupWizard wizard(std::make_shared<BrCalendar>(QStringLiteral("Work")));
    auto* page = wizard.cleanupPage();
    // The label puts a space before the name and ". " after it, so an empty name gives " . " as in
    // CancelPostsNothing.
    EXPECT_EQ(page->calendarName()->text(), QStringLiteral(" Work. "));
    EXPECT_TRUE(wizard.cleanupButton()->isVisible());
    EXPECT_FALSE(wizard.nextButton()->isVisible());
    EXPECT_FALSE(wizard.backButton()->isVisible());
    EXPECT_FALSE(wizard.finishButton()->isVisible());
    for (const char* required : {"summary", "date_time"}) {
        EXPECT_TRUE(page->criterion(QString::fromLatin1(required))->isChecked());
        EXPECT_FALSE(page->criterion(QString::fromLatin1(required))->isEnabled());
    }
    EXPECT_EQ(page->getValues(), (WizardValues{{"original", false}, {"location", false}, {"attendees", false}}));
    page->criterion(QStringLiteral("location"))->click();

    // One click posts exactly one event and hides the window. The wizard carried by the event has
    // a first page that now reports location as true.
    QTest::mouseClick(wizard.cleanupButton(), Qt::LeftButton);
    EXPECT_EQ(bus.types, std::vector<UIEventType>{UIEventType::CLEANUP_CALENDAR});
    ASSERT_EQ(bus.wizard, &wizard);
    EXPECT_EQ(bus.wizard->getCalendar()->getName(), QStringLiteral("Work"));
    EXPECT_EQ(bus.wizard->getPages().first()->getValues().value(QStringLiteral("location")).toBool(), true);
    EXPECT_FALSE(wizard.getWindow()->isVisible());
}

TEST_F(CalendarCleanupWizardTest, CancelPostsNothing) {
    CalendarCleanupWizard wizard(std::make_shared<BrCalendar>());
    EXPECT_EQ(wizard.cleanupPage()->calendarName()->text(), QStringLiteral(" . "));
    // Cancel hides the window without posting anything.
    QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(bus.types.empty());
    EXPECT_FALSE(wizard.getWindow()->isVisible());
}

} // namespace
} // namespace brelvo
