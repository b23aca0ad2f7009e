/*
 * Tests the Facebook publishing dialog against two local, owner-level calendars, "Home" and
 * "Work", which SetUp saves directly through the calendar DAO. Every option box is answered with
 * the fixture's answer index and recorded in asked. The calendar list is enabled only when a
 * session key is stored, and the radio buttons start from the stored fb.tag_only value. Save
 * writes each calendar's Facebook flag and the tag_only choice. Closing with pending changes asks
 * a question, and the answer decides whether the dialog closes; closing this way stores nothing.
 */
#include "ui/core/dialogs/FacebookConfigurationDialog.h"

#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "support/StoreFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class FacebookConfigurationDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        boxes = std::make_unique<ScopedOptionPaneAnswerer>([this](const OptionBoxRequest& r) {
            asked.push_back(r);
            return OptionBoxAnswer::button(answer);
        });
        for (const char* name : {"Home", "Work"}) {
            auto calendar = std::make_shared<BrCalendar>(QString::fromLatin1(name));
            auto local = std::make_shared<SyncSource>(QString::fromLatin1(name), QStringLiteral("local"));
            local->setCalendarType(CalendarType::LOCAL);
            local->setAccessLevel(AccessLevel::OWNER);
            calendar->getSyncSources().append(local);
            fixture.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
        }
    }
    // Reads the calendars back from storage and returns false for a calendar that is not found.
    bool published(const QString& name) {
        for (const auto& c : BCalendar::getInstance().loadCalendars())
            if (c->getName() == name) return c->isFacebookEnabled();
        return false;
    }
    test::StoreFixture fixture;
    std::unique_ptr<ScopedOptionPaneAnswerer> boxes;
    std::vector<OptionBoxRequest> asked;
    int answer = 0;
};

TEST_F(FacebookConfigurationDialogTest, ChoicesNeedAConnectedAccountAndAreStoredOnSave) {
    {
        FacebookConfigurationDialog dialog;
        EXPECT_FALSE(dialog.calendarList()->isEnabled()) << "no session key stored";
        EXPECT_TRUE(dialog.allEventsButton()->isChecked());
    }
    auto& conf = BConfiguration::getInstance();
    conf.set(QStringLiteral("fb.infkey"), QStringLiteral("session"));
    // The uppercase "TRUE" is still read as tagged-only.
    conf.set(QStringLiteral("fb.tag_only"), QStringLiteral("TRUE"));
    FacebookConfigurationDialog dialog;
    dialog.show();
    EXPECT_TRUE(dialog.calendarList()->isEnabled());
    EXPECT_TRUE(dialog.taggedEventsButton()->isChecked());
    ASSERT_EQ(dialog.calendarList()->count(), 2);
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    // The list order is not assumed; the index of "Work" is looked up.
    const int work = dialog.calendarList()->item(0)->text() == QStringLiteral("Work") ? 0 : 1;
    dialog.calendarList()->item(work)->setCheckState(Qt::Checked);
    EXPECT_TRUE(dialog.saveButton()->isEnabled());
    dialog.allEventsButton()->click();
    dialog.saveButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(published(QStringLiteral("Work")));
    EXPECT_FALSE(published(QStringLiteral("Home")));
    // The choice is written back in uppercase.
    EXPECT_EQ(conf.get(QStringLiteral("fb.tag_only")), QStringLiteral("FALSE"));
}

TEST_F(FacebookConfigurationDialogTest, DoneAsksOnlyWithPendingChangesAndStoresNothing) {
    BConfiguration::getInstance().set(QStringLiteral("fb.infkey"), QStringLiteral("session"));
    FacebookConfigurationDialog dialog;
    dialog.show();
    dialog.calendarList()->item(0)->setCheckState(Qt::Checked);
    // Answer 1 keeps the dialog open; answer 0 then closes it. Each close attempt asks once.
    answer = 1;
    dialog.closeButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    answer = 0;
    dialog.closeButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_FALSE(published(QStringLiteral("Home")));
    EXPECT_FALSE(published(QStringLiteral("Work")));
}

} // namespace
} // namespace brelvo
