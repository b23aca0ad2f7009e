/*
 * Tests the connector editor against a real store. Each test saves a connector through the
 * CalendarDAO bean, opens EditCalendarDialog on it and drives its buttons and source list. It then
 * checks what a fresh BCalendar load returns and which event types the recorder counted. Questions
 * go to the scripted answerer, which is built over `asked` and `answers`: a test sets `answers`
 * before a click and reads `asked` after it. SetUp registers the calendar manager and the listener
 * before any dialog exists. TearDown waits for BCalendar's runners before it removes the listener
 * and resets the singletons.
 */
#include "UI/dialogs/EditCalendarDialog.h"

#include "UI/CalendarMgr.h"
#include "UI/WizardLauncher.h"
#include "UI/dialogs/SourceListTable.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/account/EditAccountDialog.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "support/BusRecorder.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/ScriptedAnswers.h"
#include "support/SourceRow.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using test::SourceRow;

// The editor over a stored connector, the program's calendar manager registered and
// every question answered from a script.
class EditCalendarDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        // The analytics endpoint is pointed at port 1 on the loopback address, so anything the
        // dialog sends there stays on this machine.
        Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:1"));
        // The dialog reaches the calendar manager through ManagerFactory, so this must be set
        // before any dialog is built; TearDown resets it.
        ManagerFactory::setUICalendarMgr(&CalendarMgr::getInstance());
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        boxes = test::scriptedAnswers(asked, answers);
    }
    void TearDown() override {
        // Waiting comes first so that work a save started has finished before the listener it may
        // notify is removed and the singletons are reset.
        BCalendar::waitForRunners();
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        CalendarMgr::resetForTesting();
        WizardLauncher::resetForTesting();
        UICalendarMgr::resetAccessForTesting();
        ModalRunner::resetForTesting();
        ManagerFactory::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
    }
    // Saves through the DAO bean named "calendarDAOTarget" in the fixture's context and returns
    // the object it saved, which the tests hand to the dialog.
    std::shared_ptr<BrCalendar> stored(const QString& name, const QList<SourceRow>& sources) {
        auto calendar = test::connectorWith(name, sources);
        fixture.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
        return calendar;
    }
    static SourceListTable* table(EditCalendarDialog& dialog) { return dynamic_cast<SourceListTable*>(dialog.sourceTable()); }
    // processEvents lets queued reactions to the selection change run, such as enabling the remove
    // button, before the caller checks them.
    static void select(EditCalendarDialog& dialog, int row) {
        table(dialog)->list()->setCurrentRow(row);
        QApplication::processEvents();
    }
    // Looks the connector up by name in a fresh load and returns the first match, or nullptr if
    // none has that name; each test uses names that don't repeat.
    std::shared_ptr<BrCalendar> reloaded(const QString& name) {
        for (const auto& c : BCalendar::getInstance().loadCalendars())
            if (c->getName() == name) return c;
        return nullptr;
    }

    test::CipherSettings cipher;
    test::StoreFixture fixture;
    test::BusRecorder bus;
    std::unique_ptr<ScopedOptionPaneAnswerer> boxes;
    // Holds every question the answerer was shown; tests clear it between cases and read its size
    // and titles.
    std::vector<OptionBoxRequest> asked;
    // Button index given to the next question; the tests use 0 to confirm, 1 for No and 2 for
    // Cancel.
    QList<int> answers;
};

TEST_F(EditCalendarDialogTest, ShowsKindsErrorsAndTheCleanupOnlyForWritableConnectors) {
    const struct {
        const char* name;
        QList<SourceRow> sources;
        QString kinds;
        bool error;
        bool cleanup;
    } cases[] = {
        {"outlook and two google", {{"o", CalendarType::OUTLOOK}, {"g1", CalendarType::GOOGLE}, {"g2", CalendarType::GOOGLE}},
         getLongTypeString(CalendarType::OUTLOOK) + QStringLiteral(", ") + getLongTypeString(CalendarType::GOOGLE), false, true},
        {"four kinds",
         {{"o", CalendarType::OUTLOOK}, {"g", CalendarType::GOOGLE}, {"h", CalendarType::HUB}, {"i", CalendarType::ICAL, CalSyncState::ERROR}},
         QStringList{getLongTypeString(CalendarType::OUTLOOK), getLongTypeString(CalendarType::GOOGLE), getLongTypeString(CalendarType::HUB)}.join(
             QStringLiteral(", ")),
         true, true},
        {"read only", {{"r", CalendarType::ICAL, CalSyncState::ACTIVE, false, AccessLevel::READ}}, getLongTypeString(CalendarType::ICAL), false, false},
    };
    // In the "four kinds" case the ICAL source is in ERROR and the expected kinds text names only
    // the other three types; the error label shows and the height goes from 400 to 410. The
    // read-only case hides the cleanup button.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh dialog on a newly stored connector named after the case.
        EditCalendarDialog dialog(stored(QString::fromLatin1(c.name), c.sources));
        EXPECT_EQ(dialog.sourceLabel()->text(), c.kinds);
        EXPECT_EQ(dialog.sourceErrorLabel()->isVisibleTo(&dialog), c.error);
        EXPECT_EQ(dialog.size().height(), c.error ? 410 : 400);
        EXPECT_EQ(dialog.cleanupButton()->isVisibleTo(&dialog), c.cleanup);
        // Save stays disabled at opening in every case, before anything is edited.
        EXPECT_FALSE(dialog.saveButton()->isEnabled());
    }
}

TEST_F(EditCalendarDialogTest, NameFieldSwitchesSaveAndEnterChangesNothing) {
    EditCalendarDialog dialog(stored(QStringLiteral("Work"), {{"g", CalendarType::GOOGLE}}));
    dialog.show();
    // Return in the name field neither enables Save nor closes the dialog.
    QTest::keyClick(dialog.nameField(), Qt::Key_Return);
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    dialog.nameField()->clear();
    // Backspace on an already empty field still leaves Save disabled.
    QTest::keyClick(dialog.nameField(), Qt::Key_Backspace);
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    QTest::keyClicks(dialog.nameField(), QStringLiteral("H"));
    EXPECT_TRUE(dialog.saveButton()->isEnabled());

    // The new name "H" must be stored, the dialog closed and exactly one REFRESH_CALENDAR sent.
    dialog.saveButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_NE(reloaded(QStringLiteral("H")), nullptr);
    EXPECT_EQ(bus.count(UIEventType::REFRESH_CALENDAR), 1);
}

TEST_F(EditCalendarDialogTest, RemovedSourcesComeBackUnlessTheRemovalIsConfirmed) {
    // The fourth field of row "b" is what the comment at the select call calls shared; each case
    // reloads "Team" and removes "b" again.
    auto calendar = stored(QStringLiteral("Team"), {{"a", CalendarType::GOOGLE}, {"b", CalendarType::HUB, CalSyncState::ACTIVE, true}, {"c", CalendarType::ICAL}});
    QStringList unlinked;
    // The unlink callback records the name of each source it is given; the second member is left
    // empty.
    UICalendarMgr::setHubAccess({[&unlinked](const SyncSource& s) { unlinked << s.getName(); }, {}});

    // {1} declines the first question; {0, 2} confirms it and cancels the unlink question; {0, 0}
    // confirms both. Only the last case changes the store, and it runs last, so earlier cases
    // still start from all sources.
    const struct {
        const char* name;
        QList<int> answers;
        int sourcesAfter;
        QStringList unlinked;
    } cases[] = {
        {"first question declined", {1}, 4, {}},
        {"unlink question cancelled", {0, 2}, 4, {}},
        {"confirmed, unlinked", {0, 0}, 3, {QStringLiteral("b")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        unlinked.clear();
        asked.clear();
        // Reloaded each time so that a case starts from the stored state, not from an object an
        // earlier dialog changed.
        auto current = reloaded(QStringLiteral("Team"));
        ASSERT_NE(current, nullptr);
        EditCalendarDialog dialog(current);
        dialog.show();
        select(dialog, 1); // "b", the shared Hub source (sources are listed as the connector holds them)
        ASSERT_TRUE(dialog.removeSourceButton()->isEnabled()) << "three outside sources: one may go";
        dialog.removeSourceButton()->click();
        EXPECT_EQ(table(dialog)->rowCount(), 2);
        EXPECT_TRUE(dialog.saveButton()->isEnabled());
        answers = c.answers;
        dialog.saveButton()->click();
        // The store holds four sync sources while the table lists three, so one source of the
        // connector is not shown as a row; a confirmed removal leaves three.
        EXPECT_EQ(reloaded(QStringLiteral("Team"))->getSyncSources().size(), c.sourcesAfter);
        EXPECT_EQ(unlinked, c.unlinked);
        // An unconfirmed removal keeps the dialog open, puts the removed row back and turns Save
        // off again.
        if (c.sourcesAfter == 4) {
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(table(dialog)->rowCount(), 3) << "the table shows every source again";
            EXPECT_FALSE(dialog.saveButton()->isEnabled());
        }
    }
}

TEST_F(EditCalendarDialogTest, AddSourceStopsAtFourAndAsksToSaveFirst) {
    QStringList opened;
    WizardLauncher launcher;
    launcher.loadAddSourceWizard = [&opened](const auto& c) { opened << c->getName(); };
    WizardLauncher::install(launcher);
    {
        EditCalendarDialog full(stored(QStringLiteral("Full"), {{"1", CalendarType::ICAL}, {"2", CalendarType::ICAL}, {"3", CalendarType::ICAL}, {"4", CalendarType::ICAL}}));
        full.show();
        // With four listed sources, Add asks one limit question, stays open and opens no wizard.
        full.addSourceButton()->click();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, QStringLiteral("Sync Source Limit Reached"));
        EXPECT_TRUE(full.isVisible());
        EXPECT_TRUE(opened.isEmpty());
    }
    asked.clear();
    EditCalendarDialog dialog(stored(QStringLiteral("Room"), {{"1", CalendarType::ICAL}, {"2", CalendarType::ICAL}, {"3", CalendarType::ICAL}}));
    dialog.show();
    select(dialog, 0);
    // Removing a row makes a change that is not saved, so Add first asks whether to save it.
    dialog.removeSourceButton()->click(); // pending change
    answers = {2};                        // Cancel: nothing happens
    dialog.addSourceButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    answers = {1}; // No: go on without saving
    dialog.addSourceButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(opened, QStringList{QStringLiteral("Room")});
    // Answering No opens the wizard for "Room" but does not save the removal: the store still
    // holds the three listed sources plus the one not shown, four in all.
    EXPECT_EQ(reloaded(QStringLiteral("Room"))->getSyncSources().size(), 4);
}

TEST_F(EditCalendarDialogTest, DeleteAsksAndLeavesTheDeletionToTheCalendarManager) {
    EditCalendarDialog dialog(stored(QStringLiteral("Work"), {{"g", CalendarType::GOOGLE}}));
    dialog.show();
    // Answer 1 declines: the dialog stays and no DELETE_CALENDAR is sent.
    answers = {1};
    dialog.deleteButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(bus.count(UIEventType::DELETE_CALENDAR), 0);
    // Answer 0 confirms: the dialog closes and sends one DELETE_CALENDAR; only the event count is
    // checked, not the store.
    answers = {0};
    dialog.deleteButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(bus.count(UIEventType::DELETE_CALENDAR), 1);
}

TEST_F(EditCalendarDialogTest, CleanupButtonFollowsTheCleanupNotifications) {
    EditCalendarDialog dialog(stored(QStringLiteral("Work"), {{"g", CalendarType::GOOGLE}}));
    // Events are fired through the shared handler with a string payload, and processEvents runs
    // before each check so the dialog's reaction has happened.
    BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("shell")), UIEventType::DISABLE_CLEANUP_BUTTON);
    QApplication::processEvents();
    EXPECT_FALSE(dialog.cleanupButton()->isEnabled());
    BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("shell")), UIEventType::ENABLE_CLEANUP_BUTTON);
    QApplication::processEvents();
    EXPECT_TRUE(dialog.cleanupButton()->isEnabled());
}

TEST_F(EditCalendarDialogTest, AccountCommandOpensTheEditorWithoutDelete) {
    auto calendar = stored(QStringLiteral("Work"), {{"g", CalendarType::GOOGLE}});
    Account account;
    account.setLogin(QStringLiteral("ada@example.org"));
    account.setPassword(QStringLiteral("pw"));
    // The account goes on index 1, the source shown in row 0, since the connector holds one source
    // ahead of the listed ones.
    calendar->getSyncSources()[1]->setAccount(std::make_shared<Account>(account));
    QList<bool> deleteShown;
    // The stub shows nothing and returns 0 at once, and for each EditAccountDialog it records
    // whether its delete button would be visible.
    ModalRunner::setForTesting([&deleteShown](QDialog* d) {
        if (auto* editor = qobject_cast<EditAccountDialog*>(d)) deleteShown << editor->deleteButton()->isVisibleTo(editor);
        return 0;
    });
    EditCalendarDialog dialog(calendar);
    select(dialog, 0);
    dialog.actionPerformed(QStringLiteral("EDIT_ACCOUNT"));
    // Exactly one account editor must have opened, with its delete button hidden.
    EXPECT_EQ(deleteShown, QList<bool>{false});
}

} // namespace
} // namespace brelvo
