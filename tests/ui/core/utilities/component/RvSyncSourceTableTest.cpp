/*
 * Exercises RvSyncSourceTable, which shows a calendar connector's sync sources as rows. Each row
 * has a clickable name strip and a detail panel that opens beneath it. The helpers build
 * owner-level sources and a connector that always holds a LOCAL "Work" source first, which the
 * table leaves out. The fixture listens on the shared event bus for the remove-button
 * enable/disable notices and records the action commands that panels send. Tests show the table,
 * click name strips, and then check row order, which rows are expanded, panel contents and
 * heights, the selection after deletion, and the sequences of posted events and commands.
 */
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvSyncSourceTable.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/component/SyncSourceComparator.h"
#include "ui/core/utilities/component/SyncSourceTableModel.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Every source starts with OWNER access; tests lower it explicitly where they need to, e.g.
// AccessLevel::READ.
std::shared_ptr<SyncSource> source(const QString& name, CalendarType kind, const QString& address = QString()) {
    auto s = std::make_shared<SyncSource>(name, address);
    s->setCalendarType(kind);
    s->setAccessLevel(AccessLevel::OWNER);
    return s;
}

std::shared_ptr<BrCalendar> connector(const QList<std::shared_ptr<SyncSource>>& sources) {
    auto cal = std::make_shared<BrCalendar>(QStringLiteral("Work"));
    // The LOCAL "Work" source sits in the connector's list but never gets a row, so row counts
    // equal the number of sources passed in.
    cal->getSyncSources().append(source(QStringLiteral("Work"), CalendarType::LOCAL));
    for (const auto& s : sources) cal->getSyncSources().append(s);
    return cal;
}

// Remembers the remove-button notifications the table posts.
struct RemoveButtonListener : BrelvoEventListener {
    QList<UIEventType> posted;
    void uiEventOccurred(const BrelvoEvent& event) override {
        if (event.type == UIEventType::ENABLE_SOURCE_REMOVE_BUTTON ||
            event.type == UIEventType::DISABLE_SOURCE_REMOVE_BUTTON)
            posted.append(event.type);
    }
};

// Keeps each action command in arrival order so that a test can check which panel controls fired.
struct RecordingCommands : ActionListener {
    QStringList commands;
    void actionPerformed(const ActionEvent& e) override { commands << e.actionCommand; }
};

class SyncSourceTableTest : public ::testing::Test {
protected:
    void SetUp() override { BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus); }
    void TearDown() override { BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus); }

    void show(RvSyncSourceTable& table) {
        table.resize(480, 400);
        table.show();
        // Clicks need a visible, laid-out table; the test stops here if the window is never
        // exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
    }
    void click(RvSyncSourceTable& table, int row) {
        // Clicks inside the row's name strip, 40 pixels from the left and 10 down, which toggles
        // that row's editor.
        QTest::mouseClick(table.nameStrip(row), Qt::LeftButton, {}, QPoint(40, 10));
    }

    RemoveButtonListener bus;
    RecordingCommands commands;
};

TEST_F(SyncSourceTableTest, RowsLeaveOutTheLocalCalendarAndSortByNameWithUnnamedLast) {
    auto cal = connector({source(QStringLiteral("beta"), CalendarType::GOOGLE), source(QString(), CalendarType::ICAL),
                          source(QStringLiteral("Alpha"), CalendarType::HUB)});
    RvSyncSourceTable table(cal, &commands);
    // Three sources were passed and the LOCAL one is left out, so there are three rows.
    ASSERT_EQ(table.rowCount(), 3);
    EXPECT_EQ(table.nameStrip(0)->nameLabel()->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(table.nameStrip(1)->nameLabel()->text(), QStringLiteral("beta"));
    // The source with no name sorts after every named one and shows empty text.
    EXPECT_EQ(table.nameStrip(2)->nameLabel()->text(), QString());
    // The connector's own list keeps the sorted order; the local calendar sorts with it.
    QStringList names;
    for (const auto& s : cal->getSyncSources()) names << s->getName();
    // The table sorts the connector's own list in place. "Work" lands between "beta" and the
    // unnamed source because names compare case-insensitively and the unnamed source goes last.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Work"), QString()}));
    EXPECT_EQ(table.tableModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Column"));
}

TEST(SyncSourceComparatorTest, UnnamedSourcesSortLastAndEqualEachOther) {
    const auto named = source(QStringLiteral("a"), CalendarType::GOOGLE);
    const auto upper = source(QStringLiteral("A"), CalendarType::GOOGLE);
    const auto unnamed = source(QString(), CalendarType::GOOGLE);
    const auto unnamed2 = source(QString(), CalendarType::ICAL);
    EXPECT_LT(SyncSourceComparator::compare(*named, *unnamed), 0);
    EXPECT_GT(SyncSourceComparator::compare(*unnamed, *named), 0);
    EXPECT_EQ(SyncSourceComparator::compare(*unnamed, *unnamed2), 0);
    // "a" and "A" compare equal: the comparator ignores case.
    EXPECT_EQ(SyncSourceComparator::compare(*named, *upper), 0);
}

TEST_F(SyncSourceTableTest, DeletableWhileThreeRowsRemainAndDeletingTouchesOnlyTheTable) {
    auto one = connector({source(QStringLiteral("G"), CalendarType::GOOGLE)});
    EXPECT_EQ(RvSyncSourceTable(one, nullptr).rowCount(), 1);
    // With a single row nothing counts as deletable; the test below also finds two rows not
    // deletable, while three are.
    EXPECT_FALSE(RvSyncSourceTable(one, nullptr).isDeletableSourcesRemaining());

    auto cal = connector({source(QStringLiteral("A"), CalendarType::GOOGLE), source(QStringLiteral("B"), CalendarType::ICAL),
                          source(QStringLiteral("C"), CalendarType::HUB)});
    RvSyncSourceTable table(cal, &commands);
    show(table);
    EXPECT_TRUE(table.isDeletableSourcesRemaining());
    click(table, 1);
    ASSERT_EQ(table.getSelectedItem()->getName(), QStringLiteral("B"));
    // Deletes the selected row "B"; the table then has two rows.
    table.deleteSource();
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_FALSE(table.isDeletableSourcesRemaining());
    // The connector keeps all four sources (LOCAL plus A, B and C); deletion changes only the
    // table's rows.
    EXPECT_EQ(cal->getSyncSources().size(), 4);
    EXPECT_EQ(table.getSelectedItem(), nullptr);
    // After deletion the selection is cleared, lastSelected is -1 and every row is closed.
    EXPECT_EQ(table.lastSelected(), -1);
    for (int r = 0; r < table.rowCount(); ++r) EXPECT_FALSE(table.isExpanded(r));
    // Nothing selected: deleting removes nothing.
    table.deleteSource();
    EXPECT_EQ(table.rowCount(), 2);
}

TEST_F(SyncSourceTableTest, EditorClicksOpenCloseAndSwitchRowsAndPostTheRemoveButtonState) {
    auto cal = connector({source(QStringLiteral("A"), CalendarType::GOOGLE), source(QStringLiteral("B"), CalendarType::ICAL),
                          source(QStringLiteral("C"), CalendarType::OUTLOOK)});
    RvSyncSourceTable table(cal, &commands);
    show(table);
    // Before any click, lastSelected holds the NO_CLICK_YET marker and not a row index.
    EXPECT_EQ(table.lastSelected(), RvSyncSourceTable::NO_CLICK_YET);

    click(table, 0);
    EXPECT_TRUE(table.isExpanded(0));
    click(table, 0);
    EXPECT_FALSE(table.isExpanded(0));
    click(table, 0);
    EXPECT_TRUE(table.isExpanded(0));
    click(table, 2);
    EXPECT_TRUE(table.isExpanded(2));
    // Each open posts ENABLE and each close posts DISABLE. Switching from row 0 to row 2 posts one
    // more ENABLE, which gives the four-event sequence below.
    EXPECT_FALSE(table.isExpanded(0)); // one row open at a time
    EXPECT_EQ(bus.posted, (QList<UIEventType>{UIEventType::ENABLE_SOURCE_REMOVE_BUTTON,
                                              UIEventType::DISABLE_SOURCE_REMOVE_BUTTON,
                                              UIEventType::ENABLE_SOURCE_REMOVE_BUTTON,
                                              UIEventType::ENABLE_SOURCE_REMOVE_BUTTON}));

    // After a removal the next click only records its row; the selection still opens it.
    table.deleteSource();
    // Row 2 ("C") was open and is deleted, so the click lands on row 1, which is still "B".
    click(table, 1);
    EXPECT_TRUE(table.isExpanded(1));
    EXPECT_EQ(table.lastSelected(), 1);
}

TEST_F(SyncSourceTableTest, SummaryOpensEveryRowWithoutEditorControls) {
    auto outlook = source(QStringLiteral("Calendar"), CalendarType::OUTLOOK);
    outlook->setProfile(QStringLiteral("Outlook"));
    auto broken = source(QStringLiteral("Broken"), CalendarType::OUTLOOK);
    broken->setCalSyncState(CalSyncState::ERROR);
    auto hub = source(QStringLiteral("Hub"), CalendarType::HUB, QStringLiteral("/c/1"));
    auto google = source(QStringLiteral("Google"), CalendarType::GOOGLE);
    google->setAccount(std::make_shared<Account>());
    RvSyncSourceTable table;
    // A table built without a connector has no rows until setTableModel supplies one.
    EXPECT_EQ(table.rowCount(), 0);
    table.setTableModel(connector({outlook, broken, hub, google}));
    table.setTableModel(std::make_shared<BrCalendar>()); // no sources: the rows stay
    show(table);
    // expandAllRows opens every row as a summary; these panels leave out editor controls such as
    // the help label, the visible edit-account button and the configure link.
    table.expandAllRows();
    table.scrollToTop();
    ASSERT_EQ(table.rowCount(), 4);
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(table.isExpanded(r));
    // Rows sort by name, so row 0 is "Broken", then "Calendar", "Google" and "Hub".
    EXPECT_EQ(table.detailPanel(0)->getSource(), broken);
    // The Outlook row in the error state needs 70 pixels, while the plain Outlook summary in row 1
    // needs 55. The same kind in editor mode measures 85 in DetailPanelsShowEachKindsValues.
    EXPECT_EQ(table.detailPanel(0)->height(), 70);
    EXPECT_EQ(table.detailPanel(1)->height(), 55);
    EXPECT_EQ(table.detailPanel(1)->helpLabel(), nullptr);
    EXPECT_EQ(table.detailPanel(2)->editAccountButton()->isVisible(), false);
    EXPECT_EQ(table.detailPanel(3)->configureLink(), nullptr);
    EXPECT_EQ(table.detailPanel(3)->height(), 80);
}

TEST_F(SyncSourceTableTest, DetailPanelsShowEachKindsValues) {
    Endpoints::setForTesting(QStringLiteral("hub.host"), QStringLiteral("http://127.0.0.1:9"));
    auto account = std::make_shared<Account>();
    // The login is stored with escaped angle brackets; the panel must show "me<x>@example.com".
    account->setLogin(QStringLiteral("me&lt;x&gt;@example.com"));
    struct Case {
        const char* name;
        std::shared_ptr<SyncSource> source;
        QStringList values;
        int height;
    };
    auto google = source(QStringLiteral("g"), CalendarType::GOOGLE, QStringLiteral("http://g/feed"));
    auto hubUnpublished = source(QStringLiteral("h"), CalendarType::HUB, QStringLiteral("Unpublished."));
    auto hub = source(QStringLiteral("h2"), CalendarType::HUB, QStringLiteral("/cal/7"));
    hub->setAccount(account);
    auto ical = source(QStringLiteral("i"), CalendarType::ICAL, QString());
    auto outlook = source(QStringLiteral("o"), CalendarType::OUTLOOK);
    outlook->setProfile(QStringLiteral("&lt;default&gt;"));
    auto boxes = source(QStringLiteral("b"), CalendarType::THIRTY_BOXES);
    boxes->setAccount(account);
    auto apple = source(QStringLiteral("a"), CalendarType::APPLE_ICAL);
    apple->setCalSyncState(CalSyncState::CAL_NOT_FOUND);
    // Each case lists the read-only field texts the panel shows, in order, and the panel's
    // expected height. Google without an account shows "none" and its address. A hub without an
    // account shows "No Account." and its raw address. An Apple iCal source that was not found
    // shows no fields at all.
    const Case cases[] = {
        {"Google without account", google, {QStringLiteral("none"), QStringLiteral("http://g/feed")}, 80},
        {"Hub unpublished", hubUnpublished, {QStringLiteral("No Account."), QStringLiteral("Unpublished.")}, 105},
        {"Hub", hub, {QStringLiteral("me<x>@example.com"), QStringLiteral("http://127.0.0.1:9/cal/7")}, 105},
        {"iCal without address", ical, {QStringLiteral("Local Calendar. No URL.")}, 55},
        {"Outlook", outlook, {QStringLiteral("<default>")}, 85},
        {"30 Boxes", boxes, {QStringLiteral("me<x>@example.com")}, 85},
        {"Apple iCal not found", apple, {}, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh table holding one row, so row 0 is always the source under test.
        RvSyncSourceTable table(connector({c.source}), &commands);
        show(table);
        click(table, 0);
        auto* panel = table.detailPanel(0);
        ASSERT_NE(panel, nullptr);
        QStringList values;
        for (const auto& [caption, field] : panel->lines()) {
            values << field->text();
            EXPECT_TRUE(field->isReadOnly());
            // Every field opens scrolled to its start (cursor at 0), so a long value shows its
            // beginning.
            EXPECT_EQ(field->cursorPosition(), 0);
        }
        EXPECT_EQ(values, c.values);
        EXPECT_EQ(panel->height(), c.height);
        if (panel->editAccountButton()) {
            EXPECT_TRUE(panel->editAccountButton()->isVisible());
            // The edit-account button is offered only on some kinds; where it is present, it is
            // enabled exactly when the source has an account.
            EXPECT_EQ(panel->editAccountButton()->isEnabled(), c.source->getAccount() != nullptr);
            EXPECT_EQ(panel->editAccountButton()->toolTip(), QStringLiteral("Edit Account"));
        }
    }
    Endpoints::resetForTesting();
}

TEST_F(SyncSourceTableTest, StateLinesAndNameStrips) {
    auto lost = source(QStringLiteral("Lost"), CalendarType::ICAL, QStringLiteral("http://x/y.ics"));
    lost->setCalSyncState(CalSyncState::CAL_NOT_FOUND);
    auto shared = source(QStringLiteral("Shared"), CalendarType::HUB, QStringLiteral("/s"));
    shared->setShared(true);
    RvSyncSourceTable table(connector({lost, shared}), &commands);
    show(table);
    // Sorted: "Lost", "Shared".
    EXPECT_TRUE(table.nameStrip(0)->errorLabel()->isVisibleTo(table.nameStrip(0)));
    EXPECT_FALSE(table.nameStrip(1)->errorLabel()->isVisibleTo(table.nameStrip(1)));
    // A shared hub row shows "Synchronizing" in place of its name and uses the share icon instead
    // of the kind icon.
    EXPECT_EQ(table.nameStrip(1)->nameLabel()->text(), QStringLiteral("Synchronizing"));
    EXPECT_EQ(table.nameStrip(1)->kindImage(), IconFactory::ICON_SHARE_16);
    EXPECT_EQ(table.nameStrip(0)->kindImage(), IconFactory::CALENDAR_ICAL_16);
    EXPECT_TRUE(table.nameStrip(0)->nameLabel()->font().bold());
    click(table, 0);
    auto* panel = table.detailPanel(0);
    EXPECT_EQ(panel->errorLabel()->text(), QStringLiteral("This calendar could not be found."));
    EXPECT_TRUE(panel->errorLabel()->isVisible());
    // The not-found error adds its message to the opened panel, which then measures 65 pixels.
    EXPECT_EQ(panel->height(), 65);
}

TEST_F(SyncSourceTableTest, EditorPanelsSendTheirCommandsAndLinks) {
    auto account = std::make_shared<Account>();
    auto readOnly = source(QStringLiteral("A read-only hub"), CalendarType::HUB, QStringLiteral("/r"));
    readOnly->setAccessLevel(AccessLevel::READ);
    readOnly->setAccount(account);
    auto writable = source(QStringLiteral("B hub"), CalendarType::HUB, QStringLiteral("/w"));
    writable->setAccount(account);
    RvSyncSourceTable table(connector({readOnly, writable}), &commands);
    show(table);
    // "A read-only hub" sorts first, so the writable hub is row 1.
    click(table, 1);
    auto* panel = table.detailPanel(1);
    ASSERT_NE(panel->configureLink(), nullptr);
    EXPECT_EQ(panel->configureLink()->linkText(), QStringLiteral("Configure this calendar online."));
    QTest::mouseClick(panel->editAccountButton(), Qt::LeftButton);
    QTest::mouseClick(panel->configureLink(), Qt::LeftButton, {}, QPoint(3, 3));
    // The edit-account button sends EDIT_ACCOUNT and the configure link sends SHARE_CONFIG, in
    // click order.
    EXPECT_EQ(commands.commands, (QStringList{QStringLiteral("EDIT_ACCOUNT"), QStringLiteral("SHARE_CONFIG")}));

    click(table, 0);
    // With READ access the configure link keeps its image but has no text.
    EXPECT_EQ(table.detailPanel(0)->configureLink()->linkText(), QString()); // only the image shows
}

} // namespace
} // namespace brelvo
