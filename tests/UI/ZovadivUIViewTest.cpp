/*
 * Checks the main window view: its title, the five tool-bar buttons with their tooltips and
 * drop-down menus, the command string each control emits, the two titled frames, the idle status
 * bar, the upgrade notice, frame content replaced from outside and the share link. The fixture
 * loads the message bundle in SetUp, and each test reads the fixture's `view` through the helpers
 * below, which find widgets by layout position or object name.
 */
#include "UI/ZovadivUIView.h"
#include "core/business/BConfiguration.h"
#include "support/RecordingUrlOpener.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class ZovadivUIViewTest : public ::testing::Test {
protected:
    // The expected texts below come from the message bundle loaded here, so this must run before
    // any test reads a label or tooltip.
    void SetUp() override { BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES)); }
    ZovadivUIView view;

    // The tool-bar buttons in their order from left to right.
    QList<QToolButton*> toolBarButtons() const {
        // Walks the layout items in index order and keeps only QToolButton widgets, so the stretch
        // spacer and any non-button widget are skipped.
        QList<QToolButton*> buttons;
        auto* layout = view.toolBar()->layout();
        for (int i = 0; i < layout->count(); ++i) {
            if (auto* b = qobject_cast<QToolButton*>(layout->itemAt(i)->widget())) buttons << b;
        }
        return buttons;
    }
    // Removes '&' mnemonic markers so menus are compared by visible text. A button without a menu
    // gives an empty list, which matches the `{}` entries in the expected table.
    static QStringList menuTexts(const QToolButton* button) {
        QStringList texts;
        if (!button->menu()) return texts;
        for (const QAction* a : button->menu()->actions()) texts << QString(a->text()).remove(QLatin1Char('&'));
        return texts;
    }
};

TEST_F(ZovadivUIViewTest, TitleToolTipsAndSplitMenusInOrder) {
    EXPECT_EQ(view.windowTitle(), QStringLiteral("Brelvo Vuzivad- v2.1.3"));
    const auto buttons = toolBarButtons();
    // Asserted rather than expected, so the loop below never indexes past the end of `buttons`.
    ASSERT_EQ(buttons.size(), 5);
    const struct {
        const char* tip;
        QStringList menu;
    } expected[] = {
        {"Add a new connector [Ctrl+W]", {}},
        {"Synchronize connectors [F5]", {}},
        {"Preferences\t[F10]", {"Preferences", "Event Duplication Settings", "Manage Accounts"}},
        {"Help [F1]", {"Help", "About"}},
        {"Minimize", {"Minimize", "Exit"}},
    };
    // The tooltip texts are compared exactly, including the tab character in the Preferences
    // entry.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(buttons[i]->toolTip(), QString::fromUtf8(expected[i].tip));
        EXPECT_EQ(menuTexts(buttons[i]), expected[i].menu);
    }
    // Minimize sits at the right end, after the stretch.
    auto* layout = view.toolBar()->layout();
    // The last layout item must be the Minimize button, and the item before it must be a spacer
    // rather than a widget.
    EXPECT_EQ(layout->itemAt(layout->count() - 1)->widget(), buttons[4]);
    EXPECT_NE(layout->itemAt(layout->count() - 2)->spacerItem(), nullptr);
}

// Five button clicks plus seven menu actions (3 + 2 + 2) give the twelve expected commands. A
// split button's click and its first menu entry emit the same command, so PREFERENCES, HELP and
// MINIMIZE each appear twice.
TEST_F(ZovadivUIViewTest, EveryControlSendsItsCommand) {
    QStringList commands;
    QObject::connect(&view, &ZovadivUIView::commandTriggered, [&](const QString& c) { commands << c; });
    for (QToolButton* b : toolBarButtons()) {
        b->click();
        // Actions are triggered directly, so no menu popup is opened during the test.
        if (b->menu()) for (QAction* a : b->menu()->actions()) a->trigger();
    }
    EXPECT_EQ(commands, (QStringList{"NEW_SYNC_CAL", "SYNCHRONIZE", "PREFERENCES", "PREFERENCES", "DUPLICATION", "ACCOUNTS",
                                     "HELP", "HELP", "ABOUT", "MINIMIZE", "MINIMIZE", "EXIT"}));
}

TEST_F(ZovadivUIViewTest, FramesAndStatusBarStartIdle) {
    const struct {
        const char* key;
        const char* title;
    } frames[] = {{"sync", "Zovadivors"}, {"message", "Message Log"}};
    for (const auto& f : frames) {
        SCOPED_TRACE(f.key);
        // Each frame is found by its object name, and its heading by a child QLabel named "title".
        auto* frame = view.findChild<QWidget*>(QString::fromLatin1(f.key));
        ASSERT_NE(frame, nullptr);
        auto* title = frame->findChild<QLabel*>(QStringLiteral("title"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromLatin1(f.title));
    }
    EXPECT_EQ(view.statusBarPanel()->palette().color(QPalette::Window), QColor(210, 210, 210));
    EXPECT_EQ(view.statusBarMessage(), QString());
    EXPECT_FALSE(view.isStatusBusy());
    EXPECT_FALSE(view.isUpgradeNotificationShown());
    // The notice is hidden until this call. Afterwards a tool button named "UPGRADE" must exist
    // with its label text.
    view.showUpgradeNotification();
    EXPECT_TRUE(view.isUpgradeNotificationShown());
    auto* upgrade = view.findChild<QToolButton*>(QStringLiteral("UPGRADE"));
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->text(), QStringLiteral("Upgrade Available"));
}

TEST_F(ZovadivUIViewTest, ReplacedFrameContentIsShown) {
    // Once reparented into the view, the label is deleted with the view through Qt parent
    // ownership.
    auto* list = new QLabel(QStringLiteral("list"));
    view.setCalendarView(list);
    // The grandparent, not the parent, is the frame, so the content sits inside an intermediate
    // container within the frame.
    EXPECT_EQ(list->parentWidget()->parentWidget(), view.findChild<QWidget*>(QStringLiteral("sync")));
    auto* log = new QLabel(QStringLiteral("log"));
    view.setMessageView(log);
    EXPECT_EQ(log->parentWidget()->parentWidget(), view.findChild<QWidget*>(QStringLiteral("message")));
}

TEST_F(ZovadivUIViewTest, ShareLinkOpensTheHubPageThroughTheOpener) {
    // The scoped opener records URLs for the duration of this test. The check after the click
    // expects exactly one recorded URL, the hub home URL.
    test::ScopedRecordingUrlOpener opener;
    auto* share = view.findChild<LinkLabel*>(QStringLiteral("shareLbl"));
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->linkText(), QStringLiteral("Need to share calendars?"));
    EXPECT_TRUE(share->isPageLink());
    QTest::mouseClick(share, Qt::LeftButton);
    EXPECT_EQ(opener.opened(), QStringList{URLFactory(URLFactory::HUB_HOME).getURL()});
}

} // namespace
} // namespace brelvo
