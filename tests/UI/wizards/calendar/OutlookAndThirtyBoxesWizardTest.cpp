/*
 * Drives the calendar wizards end to end by clicking Next and ticking rows, then reads the store
 * to check what Finish saved. The fixture points each web endpoint at a local fake. It feeds the
 * Outlook service pool one in-memory Outlook with an added Team appointment folder, and TearDown
 * resets the singletons it replaced. The helpers next, tick and enterToken each act on the current
 * page and stop at a failed precondition. The sources helper turns a stored connector into a
 * sorted list of non-local TYPE:source strings, so checks do not depend on the order in which
 * sources were added.
 */
#include "UI/wizards/calendar/CalendarAddWizard.h"
#include "UI/wizards/calendar/CalendarWizard.h"

#include "UI/wizards/calendar/CalendarConfirmationPage.h"
#include "UI/wizards/calendar/StartNamePage.h"
#include "UI/wizards/calendar/StartPage.h"
#include "core/business/BCalendar.h"
#include "core/model/Account.h"
#include "core/source/boxes/FakeThirtyBoxes.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/util/Endpoints.h"
#include "core/util/InstallationProperties.h"
#include "core/util/OutlookAccess.h"
#include "core/util/Platform.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/MultiSourceSelectPage.h"
#include "ui/core/wizards/common/OutlookPage.h"
#include "ui/core/wizards/common/ThirtyBoxesPage.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Both connector wizards over a real store, online, with an in-memory Outlook holding
// "Calendar" and "Team" and a fake 30Boxes that knows the string "TOKEN".
class OutlookAndThirtyBoxesWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ConfigurationWizardTest shows this OS name is the one that gives READWRITE Outlook
        // support, while Linux and Mac OS X give DISABLED.
        Platform::setOsNameForTesting(QStringLiteral("Windows XP"));
        UIAnalyticsController::resetForTesting();
        // Analytics, the online probe and the 30Boxes API all go to fake servers the fixture owns,
        // so the wizards can run their online steps.
        Endpoints::setForTesting(QStringLiteral("analytics"), tracker.url());
        Endpoints::setForTesting(QStringLiteral("online.probe"), probe.url(QStringLiteral("/")));
        Endpoints::setForTesting(QStringLiteral("thirtyboxes.api"), boxes.server.url());
        // The 30Boxes application key comes from the installation properties for this run;
        // TearDown resets them.
        InstallationProperties::setForTesting(QStringLiteral("thirtyboxes.api_key"), QStringLiteral("APPKEY"));
        outlook = std::make_shared<InMemoryOutlook>();
        // Added under the default store so it shows in row 0's calendar list, which is where tick
        // looks; the fixture keeps the folder so tests can build the expected OUTLOOK source from
        // its entry id.
        team = outlook->defaultStore()->addSubFolder(QStringLiteral("Team"), ItemType::APPOINTMENT);
        // The factory ignores both string arguments and always hands back the fixture's one
        // Outlook instance.
        OutlookServicePool::resetForTesting([this](const QString&, const QString&) { return outlook; });
        OutlookServicePool::install();
    }
    void TearDown() override {
        // Wizard singletons go first, then the services and settings SetUp replaced, so no test
        // sees another test's pages, accounts or endpoints.
        CalendarWizard::resetForTesting();
        CalendarAddWizard::resetForTesting();
        UIContactMgr::resetForTesting();
        UIAnalyticsController::resetForTesting();
        OutlookServicePool::resetForTesting();
        OutlookAccess::install(nullptr);
        InstallationProperties::resetForTesting();
        Endpoints::resetForTesting();
        Platform::resetForTesting();
    }
    // Fails without clicking when Next is disabled, so a page that rejects its input shows up here
    // rather than as a wrong current page later.
    static void next(RvWizardController* wizard) {
        ASSERT_TRUE(wizard->nextButton()->isEnabled()) << "Next is off on the current page";
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    }
    // Ticks every row in the first store's calendar list whose column 1 text equals name, by
    // setting column 0's check state; with no match nothing is ticked, and the page's own validity
    // then decides whether Next turns on.
    static void tick(OutlookPage* page, const QString& name) {
        // The table is only filled once the page has loaded, so this wait must come before any row
        // is read.
        ASSERT_TRUE(page->waitForLoadForTesting());
        OutlookCalendarTable* table = page->calendarTable();
        ASSERT_NE(table, nullptr);
        table->expandRow(0);
        QAbstractItemModel* model = table->calendarList(0)->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 1).data().toString() == name) model->setData(model->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    }
    static void enterToken(RvWizardController* wizard, ThirtyBoxesPage* page, const QString& token) {
        // keyClicks appends to whatever the field already holds, so a second call needs the field
        // cleared first.
        QTest::keyClicks(page->authenticationField(), token);
        next(wizard);
        // Next starts the token check; on a bad token the page stays put, so callers compare the
        // current page afterwards.
        ASSERT_TRUE(page->waitForCheckForTesting());
    }
    // Drops LOCAL sources and sorts, so the first test always gets OUTLOOK:<Team's entry id>
    // before THIRTY_BOXES:<calendar id>, whatever order the connector holds them in.
    static QStringList sources(const BrCalendar& calendar) {
        QStringList out;
        for (const auto& source : calendar.getSyncSources())
            if (source->getCalendarType() != CalendarType::LOCAL) out << getName(*source->getCalendarType()) + QLatin1Char(':') + source->getSource();
        out.sort();
        return out;
    }

    // Declaration order is construction order: the cipher settings and the store exist before the
    // fake servers and before SetUp runs, and they are destroyed last.
    test::CipherSettings cipher;
    test::StoreFixture store;
    test::FakeHttpServer probe;
    test::FakeHttpServer tracker;
    test::boxes::FakeThirtyBoxes boxes;
    std::shared_ptr<InMemoryOutlook> outlook;
    std::shared_ptr<InMemoryOutlookFolder> team;
};

TEST_F(OutlookAndThirtyBoxesWizardTest, OutlookAndThirtyBoxesConnectorIsStoredWithBothSources) {
    CalendarWizard* wizard = CalendarWizard::getInstance();
    wizard->loadWizard();
    // This start choice leads to the name page, then to one Outlook page and one 30Boxes page,
    // each at index 0.
    wizard->startPage()->button(QStringLiteral("outlook_thirtyboxes"))->click();
    next(wizard);
    ASSERT_EQ(wizard->getCurrentPage(), wizard->startNamePage());
    wizard->startNamePage()->nameField()->setText(QStringLiteral("Team plans"));
    next(wizard);

    OutlookPage* outlookPage = wizard->outlookPage(0);
    ASSERT_EQ(wizard->getCurrentPage(), outlookPage);
    ASSERT_TRUE(outlookPage->waitForLoadForTesting());
    // An Outlook page with nothing ticked must keep Next off.
    EXPECT_FALSE(wizard->nextButton()->isEnabled()) << "no folder is ticked";
    tick(outlookPage, QStringLiteral("Team"));
    next(wizard);

    ThirtyBoxesPage* boxesPage = wizard->thirtyBoxesPage(0);
    ASSERT_EQ(wizard->getCurrentPage(), boxesPage);
    EXPECT_FALSE(wizard->nextButton()->isEnabled()) << "no string is typed";
    // A wrong token keeps the wizard on the 30Boxes page and shows the failure text.
    enterToken(wizard, boxesPage, QStringLiteral("WRONG"));
    EXPECT_EQ(wizard->getCurrentPage(), boxesPage);
    EXPECT_EQ(boxesPage->statusLabel()->text(), QStringLiteral("Invalid authentication string."));
    // Cleared because enterToken appends; without this the field would hold WRONGTOKEN.
    boxesPage->authenticationField()->clear();
    enterToken(wizard, boxesPage, QStringLiteral("TOKEN"));
    ASSERT_EQ(wizard->getCurrentPage(), wizard->confirmationPage(false));
    // The confirmation page lists the two chosen sources as two top-level rows.
    EXPECT_EQ(wizard->confirmationPage(false)->sourceTable()->topLevelItemCount(), 2);
    // Nothing may be written before Finish: neither a calendar nor an account.
    EXPECT_TRUE(BCalendar::getInstance().loadCalendars().isEmpty()) << "nothing is stored before Finish";
    EXPECT_TRUE(UIContactMgr::getInstance().loadAccounts().isEmpty());
    // Next moves past the confirmation page before Finish is clicked; processEvents then lets the
    // events Finish queued run before the store is read.
    next(wizard);
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
    QApplication::processEvents();

    const auto calendars = BCalendar::getInstance().loadCalendars();
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_EQ(calendars[0]->getName(), QStringLiteral("Team plans"));
    // The stored connector holds exactly the ticked folder and the 30Boxes calendar; any LOCAL
    // source is left out of the comparison.
    EXPECT_EQ(sources(*calendars[0]), (QStringList{"OUTLOOK:" + team->getFolderId().getEntryId(), "THIRTY_BOXES:30bx-ann@example.org"}));
    // Finish also saves one 30Boxes account with the fake's login, and the connector's 30Boxes
    // source points to it with the token as password.
    const auto accounts = UIContactMgr::getInstance().loadAccounts(AccountType::THIRTY_BOXES);
    ASSERT_EQ(accounts.size(), 1);
    EXPECT_EQ(accounts[0].getLogin(), QStringLiteral("ann@example.org"));
    const auto boxesSources = calendars[0]->getSyncSources(CalendarType::THIRTY_BOXES);
    ASSERT_EQ(boxesSources.size(), 1);
    ASSERT_NE(boxesSources.first()->getAccount(), nullptr);
    EXPECT_EQ(boxesSources.first()->getAccount()->getPassword(), QStringLiteral("TOKEN"));

    // The next use offers neither the folder nor the 30Boxes calendar again.
    wizard->loadWizard();
    // Two Nexts must lead back to the Outlook page, as the wait on outlookPage(0) requires.
    next(wizard);
    next(wizard);
    ASSERT_TRUE(wizard->outlookPage(0)->waitForLoadForTesting());
    tick(wizard->outlookPage(0), QStringLiteral("Team"));
    // Ticking the folder the stored connector already syncs leaves the page invalid.
    EXPECT_FALSE(wizard->outlookPage(0)->isPageValid()) << "the folder a connector uses cannot be ticked";
}

TEST_F(OutlookAndThirtyBoxesWizardTest, TwoWayConnectorTakesTheFirstSidesFolderOutOfTheSecondSidesChoice) {
    CalendarWizard* wizard = CalendarWizard::getInstance();
    wizard->loadWizard();
    // On the two-way path each side gets its own source selection page and Outlook page, at
    // indexes 1 and 2.
    wizard->startPage()->button(QStringLiteral("multisync"))->click();
    next(wizard);
    wizard->startNamePage()->nameField()->setText(QStringLiteral("Both ways"));
    next(wizard);
    wizard->sourceSelectionPage(1)->button(QStringLiteral("outlook"))->click();
    next(wizard);
    ASSERT_EQ(wizard->getCurrentPage(), wizard->outlookPage(1));
    tick(wizard->outlookPage(1), QStringLiteral("Team"));
    next(wizard);

    ASSERT_EQ(wizard->getCurrentPage(), wizard->sourceSelectionPage(2));
    wizard->sourceSelectionPage(2)->button(QStringLiteral("outlook"))->click();
    next(wizard);
    ASSERT_EQ(wizard->getCurrentPage(), wizard->outlookPage(2));
    tick(wizard->outlookPage(2), QStringLiteral("Team"));
    // Side 2 may not reuse the folder that side 1 ticked.
    EXPECT_FALSE(wizard->outlookPage(2)->isPageValid()) << "the first side's folder cannot be ticked again";
    // Back drops the values of side 2's Outlook page, so switching that side to 30Boxes leaves no
    // stale Outlook type behind.
    QTest::mouseClick(wizard->backButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->getCurrentPage(), wizard->sourceSelectionPage(2));
    EXPECT_FALSE(wizard->getValues().contains(QStringLiteral("nav.properties_type.2"))) << "Back forgets the Outlook page's keys";

    wizard->sourceSelectionPage(2)->button(QStringLiteral("thirtyboxes"))->click();
    next(wizard);
    ASSERT_EQ(wizard->getCurrentPage(), wizard->thirtyBoxesPage(2));
    enterToken(wizard, wizard->thirtyBoxesPage(2), QStringLiteral("TOKEN"));
    ASSERT_EQ(wizard->getCurrentPage(), wizard->confirmationPage(true));
    next(wizard);
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
    QApplication::processEvents();

    const auto calendars = BCalendar::getInstance().loadCalendars();
    ASSERT_EQ(calendars.size(), 1);
    EXPECT_EQ(calendars[0]->getName(), QStringLiteral("Both ways"));
    // The same two sources as the one-way path, stored under the two-way connector's name.
    EXPECT_EQ(sources(*calendars[0]), (QStringList{"OUTLOOK:" + team->getFolderId().getEntryId(), "THIRTY_BOXES:30bx-ann@example.org"}));
}

TEST_F(OutlookAndThirtyBoxesWizardTest, AddSourceWizardAddsAnOutlookFolderAndA30BoxesCalendar) {
    // A read-only iCal connector saved in the store; each case adds one more source to it.
    auto work = test::WorkCalendar::save(store, QStringLiteral("Team feed"), QStringLiteral("http://feeds.example/team.ics"), CalendarType::ICAL,
                                         AccessLevel::READ);
    CalendarAddWizard* wizard = CalendarAddWizard::getInstance();
    struct Case {
        const char* kind;
        QString expected;
    };
    // Each case names the start page button to press and the source that Finish should add.
    const Case cases[] = {{"outlook", "OUTLOOK:" + team->getFolderId().getEntryId()}, {"thirtyboxes", "THIRTY_BOXES:30bx-ann@example.org"}};
    // Starts from the connector's non-local sources, so after both cases the expected list is its
    // iCal source plus OUTLOOK and THIRTY_BOXES, sorted.
    QStringList expected = sources(*work.calendar);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        std::shared_ptr<BrCalendar> connector;
        // Reloaded from the store on every pass, so the second case starts from what the first
        // case's Finish saved, Outlook source included.
        for (const auto& stored : BCalendar::getInstance().loadCalendars())
            if (stored->getPrimaryKey() == work.calendar->getPrimaryKey()) connector = stored;
        ASSERT_NE(connector, nullptr);
        wizard->loadWizard(connector);
        wizard->startPage()->button(QString::fromLatin1(c.kind))->click();
        next(wizard);
        // Outlook needs a ticked folder and a Next; 30Boxes moves on by itself once the token
        // check passes.
        if (QLatin1String(c.kind) == QLatin1String("outlook")) {
            ASSERT_EQ(wizard->getCurrentPage(), wizard->outlookPage());
            tick(wizard->outlookPage(), QStringLiteral("Team"));
            next(wizard);
        } else {
            ASSERT_EQ(wizard->getCurrentPage(), wizard->thirtyBoxesPage());
            enterToken(wizard, wizard->thirtyBoxesPage(), QStringLiteral("TOKEN"));
        }
        ASSERT_EQ(wizard->getCurrentPage(), wizard->confirmationPage());
        next(wizard);
        QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
        QApplication::processEvents();

        // The expected list grows case by case and is sorted again, because sources() always
        // returns a sorted list.
        expected << c.expected;
        expected.sort();
        for (const auto& stored : BCalendar::getInstance().loadCalendars())
            if (stored->getPrimaryKey() == work.calendar->getPrimaryKey()) EXPECT_EQ(sources(*stored), expected);
    }
}

} // namespace
} // namespace brelvo
