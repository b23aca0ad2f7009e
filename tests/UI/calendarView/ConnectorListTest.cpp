/*
 * Exercises the connector list, a CalendarTableView driven by a CalendarTableController over a
 * CalendarTableModel that is filled from a real store through the CalendarMgr singleton. SetUp
 * wires process-wide singletons: analytics to a fake tracker server, the UI calendar manager, an
 * event-bus recorder and scripted answers for option boxes. TearDown unwinds them after background
 * runners finish. Each test stores connectors, calls build(), opens rows by clicking their name
 * bands, and then checks widgets, bus events, the recorded boxes and the usage reports received by
 * the tracker.
 */
#include "UI/CalendarMgr.h"
#include "UI/WizardLauncher.h"
#include "UI/calendarView/CalendarPanel.h"
#include "UI/calendarView/CalendarTableController.h"
#include "UI/calendarView/CalendarTableModel.h"
#include "UI/calendarView/CalendarTableView.h"
#include "UI/calendarView/NamePanel.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIMessageMgr.h"
#include "ui/core/message/MessageModel.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "support/BusRecorder.h"
#include "support/FakeHttpServer.h"
#include "support/ScriptedAnswers.h"
#include "support/SourceRow.h"
#include "support/StoreFixture.h"
#include "support/UsageReports.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using test::SourceRow;

// Processes pending events after the click so that work queued by the click has run before the
// caller asserts. The default point (3, 3) lands just inside the widget's top-left corner.
void click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(3, 3)) {
    QTest::mouseClick(widget, button, Qt::NoModifier, at);
    QApplication::processEvents();
}

// The list with its controller over a real store, the program's calendar manager
// registered, a usage tracker on a local fake server and every box recorded.
class ConnectorListTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        // Routes usage reports to the local fake server, so reports() can read back exactly what
        // was sent.
        Endpoints::setForTesting(QStringLiteral("analytics"), tracker.url());
        CalendarTableView::setPopupShownForTesting(false);
        ManagerFactory::setUICalendarMgr(&CalendarMgr::getInstance());
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        UIMessageMgr::removeAllMessages();
        // Each option box shown during the test is appended to `asked` and answered from
        // `answers`. Tests set `answers` before the action that raises the boxes. The returned
        // answerer is kept in `boxes`, so it stays active for the whole test.
        boxes = test::scriptedAnswers(asked, answers);
    }
    void TearDown() override {
        // Waits for background runners first, so no runner is still using the controller or the
        // singletons while they are reset below.
        BCalendar::waitForRunners();
        // Destroying the controller also deletes the model, which build() parented to it.
        controller.reset();
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        CalendarMgr::resetForTesting();
        CalendarTableController::resetForTesting();
        WizardLauncher::resetForTesting();
        UIAnalyticsController::resetForTesting();
        ManagerFactory::resetForTesting();
        CalendarTableView::setPopupShownForTesting(true);
        UIMessageMgr::removeAllMessages();
        Endpoints::resetForTesting();
    }
    void store(const std::shared_ptr<BrCalendar>& calendar) {
        // Writes straight to the store through the DAO bean named "calendarDAOTarget", so build()
        // picks the connector up when it loads.
        fixture.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    }
    CalendarTableController& build() {
        // The model starts from whatever is in the store now, so store() must be called before
        // build() for a connector to appear.
        model = new CalendarTableModel(CalendarMgr::getInstance().loadBrelvoCalendars());
        controller = std::make_unique<CalendarTableController>(model);
        // From here the controller owns the model. The raw `model` pointer is valid only as long
        // as `controller` holds the same object.
        model->setParent(controller.get());
        // Registering the controller with the manager lets manager-side events, such as the end of
        // a pass, rebuild this list.
        CalendarMgr::getInstance().setCalendarTableController(controller.get());
        // A fixed size, then show and process events, so the widgets are laid out and isVisible()
        // gives meaningful results.
        view()->resize(285, 400);
        view()->show();
        QApplication::processEvents();
        return *controller;
    }
    CalendarTableView* view() { return controller->getView(); }
    // Opens the row as a click on its name band does.
    CalendarPanel* open(int row) {
        // Column 1 of each row holds a NamePanel index widget. EXPECT is used because ASSERT
        // cannot return a value from this function. If no band is found, the currently expanded
        // panel, possibly null, is returned.
        auto* band = qobject_cast<NamePanel*>(view()->table()->indexWidget(view()->table()->model()->index(row, 1)));
        EXPECT_NE(band, nullptr);
        if (band) click(band);
        return view()->expandedPanel();
    }
    QStringList reports() { return test::reportedActions(tracker); }

    // Members are destroyed in reverse order, so the controller goes first and the fake tracker
    // last.
    test::FakeHttpServer tracker;
    test::StoreFixture fixture;
    test::BusRecorder bus;
    std::unique_ptr<ScopedOptionPaneAnswerer> boxes;
    std::vector<OptionBoxRequest> asked;
    QList<int> answers;
    CalendarTableModel* model = nullptr;
    std::unique_ptr<CalendarTableController> controller;
};

TEST_F(ConnectorListTest, EmptyListShowsOnlyTheLinkUntilAConnectorArrives) {
    build();
    ASSERT_TRUE(view()->addZovadivorLink()->isVisible());
    EXPECT_FALSE(view()->table()->isVisible());
    EXPECT_TRUE(view()->addZovadivorLink()->text().contains(QStringLiteral("Click here to add a new Zovadivor")));

    // Clicking the link must post one NEW_SYNC_CAL event and send exactly one usage report.
    click(view()->addZovadivorLink());
    EXPECT_EQ(bus.count(UIEventType::NEW_SYNC_CAL), 1);
    EXPECT_EQ(reports(), QStringList{QStringLiteral("NEW_ZOVADIVOR_BYPANELLINK")});

    store(test::connectorWith(QStringLiteral("Work"), {{QStringLiteral("Google"), CalendarType::GOOGLE}}));
    // A pass's end arrives on the synchronisation thread; the list is rebuilt on the GUI thread.
    std::thread([] { BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("pass")), UIEventType::SYNCHRONIZE_FINISH_ALERT); }).join();
    QApplication::processEvents();
    EXPECT_FALSE(view()->addZovadivorLink()->isVisible());
    EXPECT_TRUE(view()->table()->isVisible());
    ASSERT_EQ(view()->table()->model()->rowCount(), 1);
    EXPECT_EQ(view()->table()->model()->index(0, 1).data().toString(), QStringLiteral("Work"));
}

TEST_F(ConnectorListTest, OpenRowShowsEachOutsideSourceWithItsKindSharedNoteAndWarning) {
    // The three sources are given out of name order, and only "beta" is in the ERROR state. The
    // last entry is a shared Hub source.
    store(test::connectorWith(QStringLiteral("Team"), {{QStringLiteral("beta"), CalendarType::GOOGLE, CalSyncState::ERROR},
                                             {QStringLiteral("Alpha"), CalendarType::ICAL},
                                             {QStringLiteral("alpha2"), CalendarType::HUB, CalSyncState::ACTIVE, true}}));
    store(test::connectorWith(QStringLiteral("Alone"), {}));
    build();
    // Connectors are listed by name, ignoring case.
    ASSERT_EQ(view()->table()->model()->index(0, 1).data().toString(), QStringLiteral("Alone"));

    auto* teamBand = qobject_cast<NamePanel*>(view()->table()->indexWidget(view()->table()->model()->index(1, 1)));
    ASSERT_NE(teamBand, nullptr);
    // The band's error mark shows because at least one source of the connector is in the error
    // state.
    EXPECT_TRUE(teamBand->errorLabel()->isVisibleTo(teamBand));
    EXPECT_EQ(teamBand->errorLabel()->toolTip(), QStringLiteral("There's been an error synchronizing one or more of your calendars"));

    CalendarPanel* team = open(1);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(view()->getSelectedCalendar()->getName(), QStringLiteral("Team"));
    // Each line pairs a kind-icon label (first) with a text label (second).
    const auto& lines = team->sourceLines();
    ASSERT_EQ(lines.size(), 3);
    const struct {
        QString text;
        bool kindIcon;
        bool warning;
    } expected[] = {
        {QStringLiteral("Alpha"), false, false},                       // iCalendar: no kind mark
        {QStringLiteral("This connector is shared."), true, false},    // shared Hub source
        {QStringLiteral("beta"), true, true},                          // the failed Google source
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].second->text(), expected[i].text);
        EXPECT_EQ(!lines[i].first->pixmap().isNull(), expected[i].kindIcon);
        // The warning mark is reached through the "errorMark" property on the text label, not
        // through the widget tree.
        auto* mark = qobject_cast<QLabel*>(lines[i].second->property("errorMark").value<QObject*>());
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->isVisibleTo(team), expected[i].warning);
    }

    // A connector with no sources opens with an empty line list.
    CalendarPanel* alone = open(0);
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(alone->sourceLines().isEmpty());
    EXPECT_EQ(view()->expandedRow(), 0) << "opening a row closes the open one";
}

TEST_F(ConnectorListTest, CleanupEntryShowsOnlyForWritableConnectors) {
    // Only the CONTRIBUTOR and OWNER access levels show the cleanup entry.
    const struct {
        AccessLevel access;
        bool shown;
    } cases[] = {{AccessLevel::READ, false}, {AccessLevel::FREEBUSY, false}, {AccessLevel::CONTRIBUTOR, true}, {AccessLevel::OWNER, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(getName(c.access).toStdString());
        auto calendar = test::connectorWith(QStringLiteral("C"), {{QStringLiteral("s"), CalendarType::GOOGLE, CalSyncState::ACTIVE, false, c.access}});
        // Each case builds its own model and controller without the store. Replacing `controller`
        // destroys the previous one together with its model. This controller is not registered
        // with CalendarMgr.
        model = new CalendarTableModel({calendar});
        controller = std::make_unique<CalendarTableController>(model);
        model->setParent(controller.get());
        view()->show();
        CalendarPanel* panel = open(0);
        ASSERT_NE(panel, nullptr);
        // A right-click inside the open panel, 50 pixels down, brings up the context menu whose
        // cleanup entry is then checked.
        click(panel, Qt::RightButton, QPoint(10, 50));
        EXPECT_EQ(view()->cleanupMenuItem()->isVisible(), c.shown);
    }
}

TEST_F(ConnectorListTest, RebuildKeepsTheLastOpenedRowOnlyWhileARowIsOpen) {
    store(test::connectorWith(QStringLiteral("A"), {}));
    store(test::connectorWith(QStringLiteral("B"), {}));
    build();
    // No row has been opened since build(), so the view reports the NO_ROW_YET marker.
    EXPECT_EQ(view()->lastSelected(), CalendarTableView::NO_ROW_YET);
    open(1);
    EXPECT_EQ(view()->lastSelected(), 1);
    // Rebuilding with the same calendars keeps the remembered row while a row is open.
    // restoreCheckedRow then expands it again.
    model->setCalendars(model->getCalendars());
    EXPECT_EQ(view()->lastSelected(), 1);
    controller->restoreCheckedRow();
    EXPECT_EQ(view()->expandedRow(), 1);

    view()->collapseAllRows();
    // With every row collapsed, a rebuild resets the remembered row to -1.
    model->setCalendars(model->getCalendars());
    EXPECT_EQ(view()->lastSelected(), -1);
}

TEST_F(ConnectorListTest, DeletionAsksFirstThenTheFirstSharedSourceOnlyAndDeletesLocally) {
    // The name contains angle brackets to check HTML escaping in the boxes and the message log.
    // Both sources are shared Hub sources, yet only one Hub question is asked.
    auto calendar = test::connectorWith(QStringLiteral("Shared <team>"), {{QStringLiteral("one"), CalendarType::HUB, CalSyncState::ACTIVE, true},
                                                                {QStringLiteral("two"), CalendarType::HUB, CalSyncState::ACTIVE, true}});
    store(calendar);
    QStringList unlinked;
    // The first member records every source that would be unlinked from the Hub. The second member
    // is left empty.
    UICalendarMgr::setHubAccess({[&unlinked](const SyncSource& s) { unlinked << s.getName(); }, {}});
    build();
    CalendarPanel* panel = open(0);
    ASSERT_NE(panel, nullptr);

    // Declined: nothing is posted, nothing leaves the Hub.
    answers = {1};
    click(panel->deleteButton());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Delete Zovadivor"));
    // The question shows the connector name in bold with its angle brackets escaped as HTML
    // entities.
    EXPECT_TRUE(asked[0].message.contains(QStringLiteral("<b>Shared &lt;team&gt;</b>"))) << asked[0].message.toStdString();
    EXPECT_EQ(bus.count(UIEventType::DELETE_CALENDAR), 0);
    EXPECT_EQ(controller->selectedCalendar(), nullptr);

    // Confirmed, then "No" to the Hub question: deleted here, still on the Hub.
    asked.clear();
    // 0 confirms the deletion, and 1 declines the Hub question. The local copy is deleted and
    // nothing is unlinked.
    answers = {0, 1};
    // The expanded panel is fetched again from the view rather than reusing the pointer from
    // before the declined attempt.
    panel = view()->expandedPanel();
    ASSERT_NE(panel, nullptr);
    click(panel->deleteButton());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, QStringLiteral("Unsync Calendar"));
    EXPECT_TRUE(unlinked.isEmpty());
    EXPECT_EQ(bus.count(UIEventType::DELETE_CALENDAR), 1);
    // The deletion finishes on a background runner, so the store and the message log are checked
    // only after it ends.
    BCalendar::waitForRunners();
    EXPECT_TRUE(CalendarMgr::getInstance().loadBrelvoCalendars().isEmpty());
    ASSERT_FALSE(UIMessageMgr::getModel()->messages().isEmpty());
    EXPECT_TRUE(UIMessageMgr::getModel()->messages().last().endsWith(QStringLiteral("Calendar Shared &lt;team&gt; successfully deleted.")));
    // Across both delete attempts, a single report is expected.
    EXPECT_EQ(reports(), QStringList{QStringLiteral("DELETE_ZOVADIVOR_BYPANELBUTTON")});
}

TEST_F(ConnectorListTest, DeletionDuringAPassIsRefusedAfterTheQuestions) {
    store(test::connectorWith(QStringLiteral("Work"), {{QStringLiteral("g"), CalendarType::GOOGLE}}));
    // The probe makes the manager see a pass in progress. The two questions are asked, the second
    // box refuses, and the store keeps the connector.
    CalendarMgr::setSyncRunningProbe([] { return true; });
    build();
    open(0);
    // The last entry of the connector menu is the delete action, so the report names the
    // right-click menu as its origin.
    view()->connectorMenu()->actions().last()->trigger(); // "Delete connector"
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].title, QStringLiteral("Synchronization in progress"));
    EXPECT_EQ(asked[1].message, QStringLiteral("You may not delete a connector while synchronizing."));
    BCalendar::waitForRunners();
    EXPECT_EQ(CalendarMgr::getInstance().loadBrelvoCalendars().size(), 1);
    EXPECT_TRUE(UIMessageMgr::getModel()->messages().isEmpty());
    EXPECT_EQ(reports(), QStringList{QStringLiteral("DELETE_ZOVADIVOR_BYRCLICKMENU")});
}

TEST_F(ConnectorListTest, AddSourceStopsAtFourOutsideSources) {
    // "Four" gets sources s0 to s3 and "Three" gets s0 to s2. "Four" sorts first, so rows 0 and 1
    // are Four and Three.
    QList<SourceRow> three, four;
    for (int i = 0; i < 4; ++i) {
        if (i < 3) three.append({QStringLiteral("s%1").arg(i), CalendarType::ICAL});
        four.append({QStringLiteral("s%1").arg(i), CalendarType::ICAL});
    }
    store(test::connectorWith(QStringLiteral("Four"), four));
    store(test::connectorWith(QStringLiteral("Three"), three));
    QStringList opened;
    WizardLauncher launcher;
    // The installed launcher only records which connector's add-source wizard would open.
    launcher.loadAddSourceWizard = [&opened](const auto& calendar) { opened << calendar->getName(); };
    WizardLauncher::install(launcher);
    build();

    for (int row : {0, 1}) {
        open(row);
        // Entry 1 of the connector menu is "Add source". Each use is reported, even the one
        // refused at the limit.
        view()->connectorMenu()->actions()[1]->trigger(); // "Add source"
    }
    // Only the connector below the limit of four outside sources reaches the wizard. The full one
    // gets the limit box instead.
    EXPECT_EQ(opened, QStringList{QStringLiteral("Three")});
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Sync Source Limit Reached"));
    EXPECT_EQ(reports(), (QStringList{QStringLiteral("ADD_SOURCE_BYRCLICKMENU"), QStringLiteral("ADD_SOURCE_BYRCLICKMENU")}));
}

TEST_F(ConnectorListTest, CleanupWhileAnotherRunsShowsTheBoxAndOpensNoWizard) {
    store(test::connectorWith(QStringLiteral("Work"), {{QStringLiteral("g"), CalendarType::GOOGLE}}));
    int wizards = 0;
    WizardLauncher launcher;
    launcher.openCleanupWizard = [&wizards](const auto&) { ++wizards; };
    WizardLauncher::install(launcher);
    build();
    open(0);
    // While a cleanup is flagged as running, the entry shows a box and opens no wizard. Clearing
    // the flag lets the next trigger open the wizard once.
    BConfiguration::setInCleanup(true);
    view()->cleanupMenuItem()->trigger();
    BConfiguration::setInCleanup(false);
    EXPECT_EQ(wizards, 0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Zovadivor Cleanup in Progress"));
    view()->cleanupMenuItem()->trigger();
    EXPECT_EQ(wizards, 1);
    // Every wait cursor raised along either path must be matched by a restore to the default
    // cursor.
    EXPECT_EQ(bus.count(UIEventType::CURSOR_WAIT), bus.count(UIEventType::CURSOR_DEFAULT));
}

TEST_F(ConnectorListTest, CleanupRequestFromAnythingButTheWizardDoesNothing) {
    store(test::connectorWith(QStringLiteral("Work"), {{QStringLiteral("g"), CalendarType::GOOGLE}}));
    build();
    // The event's source is a plain string, not the wizard. No cleanup may start even after the
    // runners finish.
    BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("someone")), UIEventType::CLEANUP_CALENDAR);
    BCalendar::waitForRunners();
    EXPECT_EQ(bus.count(UIEventType::CLEANUP_STARTED), 0);
}

TEST_F(ConnectorListTest, OpenAndDoubleClickReachTheEditorOnTheSelectedConnector) {
    store(test::connectorWith(QStringLiteral("Work"), {{QStringLiteral("g"), CalendarType::GOOGLE}}));
    QStringList edited;
    // The editor opener only records the name of the connector it is given.
    CalendarTableController::setEditorOpener([&edited](const auto& calendar) { edited << calendar->getName(); });
    build();
    CalendarPanel* panel = open(0);
    ASSERT_NE(panel, nullptr);
    click(panel->openButton());
    // The double-click lands 10 pixels above the panel's bottom edge. It opens the editor a second
    // time but adds no usage report, so only the button's report is expected.
    QTest::mouseDClick(panel, Qt::LeftButton, Qt::NoModifier, QPoint(20, panel->height() - 10));
    EXPECT_EQ(edited, (QStringList{QStringLiteral("Work"), QStringLiteral("Work")}));
    EXPECT_EQ(reports(), QStringList{QStringLiteral("ZOVADIVOR_DIALOG_BYPANELBUTTON")});
}

} // namespace
} // namespace brelvo
