/*
 * Drives the add-source wizard opened on an existing read-only iCal connector, "Team feed", that
 * SetUp stores. Tests press Next, Finish and Cancel with mouse clicks, then check both the
 * connector in memory and the stored copy, read back by primary key. The online probe points at a
 * local FakeHttpServer, analytics at loopback port 9, and ICalTransformation's address check is
 * installed so the iCal page can validate an entered path. The wizard is a singleton fetched in
 * SetUp. TearDown waits for any pending iCal check before resetting it. bus.fromWizard lists the
 * event types recorded from the wizard, in order.
 */
#include "UI/wizards/calendar/CalendarAddWizard.h"

#include "UI/wizards/calendar/CalendarConfirmationPage.h"
#include "UI/wizards/calendar/FinishPage.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BAccount.h"
#include "core/business/BCalendar.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "support/WizardEventRecorder.h"
#include "support/WorkCalendar.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/MultiSourceSelectPage.h"
#include "ui/core/wizards/common/ICalPage.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class CalendarAddWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:9"));
        Endpoints::setForTesting(QStringLiteral("online.probe"), probe.url(QStringLiteral("/")));
        ICalTransformation::installAddressCheck();
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        work = test::WorkCalendar::save(store, QStringLiteral("Team feed"), QStringLiteral("http://feeds.example/team.ics"),
                                        CalendarType::ICAL, AccessLevel::READ);
        wizard = CalendarAddWizard::getInstance();
    }
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        // Waits for a check still running on the iCal page so it finishes before the wizard is
        // reset.
        wizard->iCalPage()->waitForCheckForTesting();
        CalendarAddWizard::resetForTesting();
        UIContactMgr::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
    }
    void next() {
        // A failing ASSERT returns only from next(); the calling test goes on.
        ASSERT_TRUE(wizard->nextButton()->isEnabled());
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    }
    // Found by primary key in a fresh load, so the stored copy is compared, not the object the
    // wizard changed; nullptr if missing.
    std::shared_ptr<BrCalendar> storedWork() {
        for (const auto& c : BCalendar::getInstance().loadCalendars())
            if (c->getPrimaryKey() == work.calendar->getPrimaryKey()) return c;
        return nullptr;
    }

    test::StoreFixture store;
    test::CipherSettings cipher;
    test::FakeHttpServer probe;
    QTemporaryDir dir;
    test::WorkCalendar work;
    test::WizardEventRecorder<CalendarAddWizard> bus;
    CalendarAddWizard* wizard = nullptr;
};

TEST_F(CalendarAddWizardTest, AnICalendarFileIsAddedToTheConnectorItWasOpenedOn) {
    const QString path = dir.filePath(QStringLiteral("extra.ics"));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    // A minimal calendar with no events is enough for the address check to accept the file.
    f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
    f.close();
    const int before = static_cast<int>(work.calendar->getSyncSources().size());

    wizard->loadWizard(work.calendar);
    // No Google account is stored, so no default email is offered.
    EXPECT_FALSE(wizard->getValues().contains(QStringLiteral("google.default_email")));
    wizard->startPage()->button(QStringLiteral("ical"))->click();
    next();
    ASSERT_EQ(wizard->getCurrentPage(), wizard->iCalPage());
    QTest::keyClicks(wizard->iCalPage()->urlField(), path);
    next();
    // The check runs in the background; the confirmation page only appears once it has finished.
    ASSERT_TRUE(wizard->iCalPage()->waitForCheckForTesting());
    ASSERT_EQ(wizard->getCurrentPage(), wizard->confirmationPage());
    // The confirmation table counts the connector's sources plus the new one before anything is
    // stored.
    EXPECT_EQ(wizard->confirmationPage()->sourceTable()->topLevelItemCount(), before + 1);
    EXPECT_EQ(work.calendar->getSyncSources().size(), before) << "the connector is unchanged before Finish";
    next();
    ASSERT_EQ(wizard->getCurrentPage(), wizard->finishPage());
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);

    EXPECT_EQ(work.calendar->getSyncSources().size(), before + 1);
    const auto stored = storedWork();
    ASSERT_TRUE(stored);
    const auto added = stored->getSyncSources(CalendarType::ICAL);
    // Two ICAL sources in the stored copy: the original feed and the new file, added last.
    ASSERT_EQ(added.size(), 2);
    // The stored source is the path as validateURL turns it, not the text typed.
    EXPECT_EQ(added.last()->getSource(), *ICalTransformation::validateURL(path));
    EXPECT_EQ(wizard->finalizedCalendar, work.calendar);
    // Finish sends exactly these three, in this order, and nothing else.
    EXPECT_EQ(bus.fromWizard, (std::vector<UIEventType>{UIEventType::REFRESH_CALENDAR, UIEventType::SYNCHRONIZE,
                                                        UIEventType::CAL_WIZARD_COMPLETE}));
}

TEST_F(CalendarAddWizardTest, CancelLeavesTheConnectorAlone) {
    const int before = static_cast<int>(work.calendar->getSyncSources().size());
    wizard->loadWizard(work.calendar);
    // One Next from the start page, then Cancel, must hide the window and change neither the
    // connector nor the store.
    next();
    QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(wizard->getWindow()->isVisible());
    EXPECT_EQ(work.calendar->getSyncSources().size(), before);
    EXPECT_EQ(storedWork()->getSyncSources().size(), before);
    EXPECT_TRUE(bus.fromWizard.empty());
}

TEST_F(CalendarAddWizardTest, OnlyAStoredGoogleAccountIsOfferedToTheGooglePages) {
    const auto save = [](const QString& login, AccountType type) {
        Account account(login, QStringLiteral("pw"));
        account.setAccountType(type);
        BAccount::getInstance().saveAccount(account);
    };
    // An account of type BRELVO alone fills in no Google defaults and picks no calendar type.
    save(QStringLiteral("hub@brelvo.com"), AccountType::BRELVO);
    wizard->loadWizard(work.calendar);
    EXPECT_FALSE(wizard->getValues().contains(QStringLiteral("google.default_email")));
    EXPECT_FALSE(wizard->getValues().contains(QStringLiteral("nav.calendar_type")));
    // Hidden before loading again so the second loadWizard starts from a closed wizard.
    wizard->setVisible(false);

    save(QStringLiteral("me@gmail.com"), AccountType::GOOGLE);
    wizard->loadWizard(work.calendar);
    // With a GOOGLE account stored, its login and password become the Google defaults and the
    // calendar type becomes "google".
    EXPECT_EQ(wizard->getValues().value(QStringLiteral("google.default_email")).toString(), QStringLiteral("me@gmail.com"));
    EXPECT_EQ(wizard->getValues().value(QStringLiteral("google.default_password")).toString(), QStringLiteral("pw"));
    EXPECT_EQ(wizard->getValues().value(QStringLiteral("nav.calendar_type")).toString(), QStringLiteral("google"));
}

} // namespace
} // namespace brelvo
