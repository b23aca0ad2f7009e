/*
 * Checks the completion widgets and the popup frame. An RvAutoCompletionComboBox built without
 * items is the account form: it passes on only every third key event it counts. The item form
 * ignores key listeners. The RvPopup tests cover the title bar, content sizing with the close
 * button, and close commands. The AutoComplete fixture puts an RvAutoCompleteTextField with three
 * entries in a shown dialog. It follows typing, arrows, Enter, Tab and double click through the
 * matched-list popup to the chosen object and to a selection listener that is told on a later
 * event-loop turn.
 */
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvAutoCompleteTextField.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"
#include "ui/core/utilities/component/RvDialog.h"
#include "ui/core/utilities/component/RvPopup.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Records which kinds of key event reached the owner.
struct RecordingKeys : KeyListener {
    // Pressed and released events record the key code, while typed events record the text, so a
    // Key_A click gives "typed a".
    QStringList heard;
    void keyPressed(QKeyEvent* e) override { heard << QStringLiteral("pressed %1").arg(e->key()); }
    void keyTyped(QKeyEvent* e) override { heard << QStringLiteral("typed %1").arg(e->text()); }
    void keyReleased(QKeyEvent* e) override { heard << QStringLiteral("released %1").arg(e->key()); }
};

class ComboBoxTest : public ::testing::Test {
protected:
    // The box is shown and its editor focused, so key clicks reach the line edit as they would in
    // use.
    void SetUp() override {
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        box.lineEdit()->setFocus();
    }
    RvAutoCompletionComboBox box;
};

TEST_F(ComboBoxTest, AccountBoxPassesOnOneKeyEventOfThree) {
    RecordingKeys owner;
    box.addKeyListener(&owner);
    QTest::keyClick(box.lineEdit(), Qt::Key_A, {}, -1);
    // The press, typed and release events of A count 1, 2 and 3, and only the third, the release,
    // is passed on.
    EXPECT_EQ(owner.heard, QStringList{QStringLiteral("released %1").arg(Qt::Key_A)});
    QTest::keyClick(box.lineEdit(), Qt::Key_B);
    EXPECT_EQ(owner.heard.size(), 2);
    EXPECT_EQ(owner.heard.last(), QStringLiteral("released %1").arg(Qt::Key_B));
    // The counting does not stop the text from being typed.
    EXPECT_EQ(box.getText(), QStringLiteral("ab"));
}

TEST_F(ComboBoxTest, AKeyThatTypesNothingMovesTheCount) {
    RecordingKeys owner;
    box.addKeyListener(&owner);
    // The Shift press and release count 1 and 2 without typing anything, so the press of C is
    // third and is passed on.
    QTest::keyPress(box.lineEdit(), Qt::Key_Shift);
    QTest::keyRelease(box.lineEdit(), Qt::Key_Shift);
    QTest::keyPress(box.lineEdit(), Qt::Key_C);
    EXPECT_EQ(owner.heard, QStringList{QStringLiteral("pressed %1").arg(Qt::Key_C)});
}

TEST_F(ComboBoxTest, ASecondListenerSilencesTheFirstAndEveryEventCountsTwice) {
    RecordingKeys first, second;
    box.addKeyListener(&first);
    box.addKeyListener(&second);
    // pressed, typed, released heard twice each: six counts, two passed on.
    QTest::keyClick(box.lineEdit(), Qt::Key_A);
    // Only the listener added last is told, and it receives the typed and released events.
    EXPECT_TRUE(first.heard.isEmpty());
    EXPECT_EQ(second.heard, (QStringList{QStringLiteral("typed a"), QStringLiteral("released %1").arg(Qt::Key_A)}));
}

// The box built from items is not an account box, and its key listener hears nothing. Both forms
// are editable, use the Normal font and give a hint height of 22.
TEST(RvAutoCompletionComboBoxTest, ItemBoxDropsKeyListenersAndBothFormsAre22High) {
    RvAutoCompletionComboBox items(QStringList{QStringLiteral("5 minutes"), QStringLiteral("15 minutes")});
    RecordingKeys owner;
    items.addKeyListener(&owner);
    items.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&items));
    QTest::keyClicks(items.lineEdit(), QStringLiteral("1"));
    EXPECT_TRUE(owner.heard.isEmpty());
    EXPECT_FALSE(items.isForAccountBox());

    RvAutoCompletionComboBox account;
    EXPECT_TRUE(account.isForAccountBox());
    for (QComboBox* b : {static_cast<QComboBox*>(&items), static_cast<QComboBox*>(&account)}) {
        EXPECT_EQ(b->sizeHint().height(), 22);
        EXPECT_EQ(b->font(), RvFont(RvFont::Normal).font());
        EXPECT_TRUE(b->isEditable());
    }
}

TEST(RvAutoCompletionComboBoxTest, CompletesFromItemsAndStrictBoxRefusesOtherText) {
    RvAutoCompletionComboBox box(QStringList{QStringLiteral("Weekly"), QStringLiteral("Daily")});
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    // Starts from empty text, so the typed prefix is all the editor holds.
    box.setText(QString());
    QTest::keyClicks(box.lineEdit(), QStringLiteral("we"));
    EXPECT_EQ(box.getText().compare(QStringLiteral("Weekly"), Qt::CaseInsensitive), 0); // the rest is completed inline
    // Strict mode refuses typing that no item begins with. setText still takes any text, as
    // Monthly shows.
    box.setStrict(true);
    box.setText(QString());
    EXPECT_EQ(box.getText(), QString());
    QTest::keyClicks(box.lineEdit(), QStringLiteral("x"));
    EXPECT_FALSE(box.getText().contains(QLatin1Char('x'))); // no item begins with it
    box.setText(QStringLiteral("Monthly"));
    EXPECT_EQ(box.getText(), QStringLiteral("Monthly"));
}

// A content with a fixed preferred size.
struct SizedContent : QWidget {
    explicit SizedContent(QSize size) : size_(size) {}
    QSize sizeHint() const override { return size_; }
    QSize size_;
};

struct RecordingClose : ActionListener {
    QStringList commands;
    // Records the action command of each click, in order.
    void actionPerformed(const ActionEvent& e) override { commands << e.actionCommand; }
};

TEST(RvPopupTest, TitleBarColoursAndContentSizeWithTheCloseButtonsHeight) {
    RvPopup popup;
    EXPECT_EQ(popup.headerPanel()->palette().color(QPalette::Window), RvColors(RvColors::POPUP_TITLE_PANEL).color());
    EXPECT_EQ(popup.mainPanel()->palette().color(QPalette::Window), RvColors(RvColors::PANEL_BACKGROUND).color());
    EXPECT_EQ(popup.closeButton()->toolTip(), QStringLiteral("Close"));
    popup.setTitle(QStringLiteral("Details"));
    EXPECT_EQ(popup.getTitle(), QStringLiteral("Details"));

    SizedContent first(QSize(200, 100));
    EXPECT_EQ(popup.addContent(&first), &first);
    const int buttonHeight = popup.closeButton()->sizeHint().height();
    // The main panel's hint is the current content's hint plus the close button's height: 200 by
    // 100 content gives 200 wide and 100 plus the button height tall.
    EXPECT_EQ(popup.mainPanel()->sizeHint(), QSize(200, 100 + buttonHeight));

    SizedContent second(QSize(150, 60));
    popup.addContent(&second);
    // A second content replaces the first. The hint follows the new one, and the first is hidden
    // once the popup shows.
    EXPECT_EQ(popup.mainPanel()->sizeHint(), QSize(150, 60 + buttonHeight));
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    EXPECT_EQ(second.parentWidget(), popup.contentPanel());
    EXPECT_TRUE(second.isVisible());
    EXPECT_FALSE(first.isVisible());
    // The header is TITLE_HEIGHT tall and the content starts right below it. The close button ends
    // 2 pixels before the header's right edge.
    EXPECT_EQ(popup.headerPanel()->height(), RvPopup::TITLE_HEIGHT);
    EXPECT_EQ(popup.contentPanel()->y(), RvPopup::TITLE_HEIGHT);
    const QRect button = popup.closeButton()->geometry();
    EXPECT_EQ(button.right() + 1, popup.headerPanel()->width() - 2);
}

TEST(RvPopupTest, CloseButtonSendsItsCommandAndThePopupStaysOpen) {
    RvPopup popup;
    QLabel content(QStringLiteral("x"));
    popup.addContent(&content);
    RecordingClose listener;
    popup.addActionListener(&listener);
    popup.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
    // The first click sends the default command Close, and setCloseCommand changes what later
    // clicks send. Neither click hides the popup.
    QTest::mouseClick(popup.closeButton(), Qt::LeftButton);
    popup.setCloseCommand(QStringLiteral("HIDE_DETAILS"));
    QTest::mouseClick(popup.closeButton(), Qt::LeftButton);
    EXPECT_EQ(listener.commands, (QStringList{QStringLiteral("Close"), QStringLiteral("HIDE_DETAILS")}));
    EXPECT_TRUE(popup.isVisible());
}

struct RecordingSelection : RvAutoCompleteTextField::ZrnAutoCompleteSelectionListener {
    QStringList chosen;
    // Records the text of the selected object each time the field reports a choice.
    void valueSelected(RvAutoCompleteTextField* source) override { chosen << source->getSelectedObject().toString(); }
};

QList<RvListObject> entries(const QStringList& names) {
    QList<RvListObject> out;
    // Each entry shows its name and holds the upper-cased name as its object, so annual holds
    // ANNUAL. This lets the tests tell the shown text from the chosen object.
    for (const QString& n : names) out.append(RvListObject(n, QVariant(n.toUpper())));
    return out;
}

class AutoCompleteTest : public ::testing::Test {
protected:
    void SetUp() override {
        field = new RvAutoCompleteTextField(entries({QStringLiteral("Annex"), QStringLiteral("annual"), QStringLiteral("Bridge")}), 20, &dialog);
        field->addSelectionListener(&listener);
        dialog.resize(300, 200);
        dialog.show();
        // The dialog is shown and activated so that the field can take focus and its popup can
        // open.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        field->setFocus();
    }
    QStringList shown() const {
        QStringList out;
        for (const RvListObject& e : field->shownEntries()) out << e.toString();
        return out;
    }

    RvDialog dialog;
    RvAutoCompleteTextField* field = nullptr;
    RecordingSelection listener;
};

TEST_F(AutoCompleteTest, TypingShowsEntriesBeginningWithTheTextIgnoringCase) {
    struct Case {
        QString typed;
        QStringList shown;
        bool popup;
    };
    // Matching is by prefix, ignoring case. A text that matches nothing leaves the list empty and
    // the popup hidden.
    const Case cases[] = {
        {QStringLiteral("an"), {QStringLiteral("Annex"), QStringLiteral("annual")}, true},
        {QStringLiteral("AN"), {QStringLiteral("Annex"), QStringLiteral("annual")}, true},
        {QStringLiteral("b"), {QStringLiteral("Bridge")}, true},
        {QStringLiteral("annexb"), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        field->setText(QString());
        QTest::keyClicks(field, c.typed);
        EXPECT_EQ(shown(), c.shown);
        EXPECT_EQ(field->isPopupVisible(), c.popup);
    }
    QTest::keyClicks(field, QStringLiteral(""));
    // setText opens the popup too when the text matches. Backspace over the whole selected text
    // closes it.
    field->setText(QStringLiteral("an"));
    EXPECT_TRUE(field->isPopupVisible());
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    EXPECT_FALSE(field->isPopupVisible());
}

TEST_F(AutoCompleteTest, PopupHeightFollowsTheVisibleRowLimit) {
    QStringList many;
    for (int i = 0; i < 11; ++i) many << QStringLiteral("item %1").arg(i);
    field->setList(entries(many));
    QTest::keyClicks(field, QStringLiteral("it"));
    ASSERT_TRUE(field->isPopupVisible());
    const int h = field->matchedList()->sizeHintForRow(0);
    // The popup sizes for at most 10 rows by default: 10 times (row height + 2), plus 4. The model
    // still holds all 11 matches.
    EXPECT_EQ(field->popupWindow()->height(), 10 * (h + 2) + 4);
    EXPECT_EQ(field->matchedList()->model()->rowCount(), 11);
    // Under the field.
    EXPECT_EQ(field->popupWindow()->pos(), field->mapToGlobal(QPoint(0, field->height())));

    // The lower limit takes effect on the next keystroke. "ite" still matches all 11 items, and
    // the height drops to 3 rows.
    field->setMaximumVisibleListSize(3);
    QTest::keyClicks(field, QStringLiteral("e"));
    EXPECT_EQ(field->popupWindow()->height(), 3 * (h + 2) + 4);
}

TEST_F(AutoCompleteTest, ArrowsAndEnterChooseAnEntryAndTellTheListenerLater) {
    QTest::keyClicks(field, QStringLiteral("an"));
    QTest::keyClick(field, Qt::Key_Down); // release selects the first row
    QTest::keyClick(field, Qt::Key_Down); // then moves to the second
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(field->isPopupVisible());
    // Enter hides the popup and marks a value as chosen at once. The listener is told through the
    // event loop, so QTRY waits for it.
    EXPECT_TRUE(field->hasValueSelected());
    EXPECT_TRUE(listener.chosen.isEmpty()); // told later, on the event loop
    QTRY_COMPARE(listener.chosen, QStringList{QStringLiteral("annual")});
    EXPECT_EQ(field->text(), QStringLiteral("annual"));
    // The chosen entry's object is its upper-cased name.
    EXPECT_EQ(field->getSelectedObject().getObject().toString(), QStringLiteral("ANNUAL"));
    EXPECT_FALSE(field->isPopupVisible()); // the chosen text does not open the list again
}

TEST_F(AutoCompleteTest, TabChoosesWithoutTellingAndEnterWithoutEntryTellsAtOnce) {
    QTest::keyClicks(field, QStringLiteral("b"));
    QTest::keyClick(field, Qt::Key_Down);
    // Tab picks the row and fills in the text, but the listener is not told. The short wait gives
    // any queued call time to run first.
    QTest::keyClick(field, Qt::Key_Tab);
    QTRY_COMPARE(field->text(), QStringLiteral("Bridge"));
    QTest::qWait(10);
    EXPECT_TRUE(listener.chosen.isEmpty());
    EXPECT_FALSE(field->isPopupVisible());

    field->setText(QStringLiteral("Zeta"));
    EXPECT_FALSE(field->isPopupVisible());
    // With no entry chosen, Enter tells the listener at once, with the typed text.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(listener.chosen, QStringList{QStringLiteral("Zeta")});
    // Nothing chosen: the typed text stands for itself.
    EXPECT_EQ(field->getSelectedObject().getObject().toString(), QStringLiteral("Zeta"));
    EXPECT_FALSE(field->hasValueSelected());
}

TEST_F(AutoCompleteTest, DoubleClickOnARowChoosesIt) {
    QTest::keyClicks(field, QStringLiteral("an"));
    ASSERT_TRUE(field->isPopupVisible());
    QListView* list = field->matchedList();
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // Double-clicking the second row chooses it just as Enter would, and the listener is told
    // later.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QTRY_COMPARE(listener.chosen, QStringList{QStringLiteral("annual")});
    EXPECT_EQ(field->text(), QStringLiteral("annual"));
}

TEST_F(AutoCompleteTest, ArrowOnAHiddenListOpensTheFirstEntries) {
    QStringList many;
    for (int i = 0; i < 12; ++i) many << QStringLiteral("e%1").arg(i);
    field->setList(entries(many));
    field->setMaximumVisibleListSize(4);
    // Down on a hidden list opens it with the first entries up to the limit, 4 of 12 here, and
    // selects row 0.
    QTest::keyClick(field, Qt::Key_Down);
    ASSERT_TRUE(field->isPopupVisible());
    EXPECT_EQ(field->shownEntries().size(), 4);
    EXPECT_EQ(field->matchedList()->currentIndex().row(), 0);
}

TEST_F(AutoCompleteTest, EmptyingTheTextForgetsTheChoiceAndMarkupIsTurnedBack) {
    QTest::keyClicks(field, QStringLiteral("b"));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Return);
    QTRY_COMPARE(field->text(), QStringLiteral("Bridge"));
    // Emptying the text drops the chosen entry, so the selected object becomes empty.
    field->setText(QString());
    EXPECT_EQ(field->getSelectedObject().getObject().toString(), QString());
    // HTML entities in the given text are turned back into the characters they stand for.
    field->setText(QStringLiteral("&lt;a&gt;"));
    EXPECT_EQ(field->text(), QStringLiteral("<a>"));
}

TEST_F(AutoCompleteTest, ToolTipIsNoneFirstThenTheWrappedEscapedText) {
    field->setDefaultString(QStringLiteral("Type a name"));
    field->setText(QStringLiteral("Type a name"));
    EXPECT_EQ(field->getToolTipText(), QString()); // first call only registers
    EXPECT_EQ(field->getToolTipText(), QString()); // the hint text has no tip
    // The narrow field makes the text wrap, so the tip is HTML with line breaks and escaped angle
    // brackets.
    field->resize(60, field->height());
    field->setText(QStringLiteral("one two <three>"));
    const QString tip = field->getToolTipText();
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<html>")));
    EXPECT_TRUE(tip.contains(QStringLiteral("<br>")));
    EXPECT_TRUE(tip.contains(QStringLiteral("&lt;three&gt;")));
}

TEST_F(AutoCompleteTest, MovingTheOwnerDialogHidesThePopup) {
    QTest::keyClicks(field, QStringLiteral("an"));
    ASSERT_TRUE(field->isPopupVisible());
    // Moving the dialog hides the popup on a later event-loop turn, hence QTRY_VERIFY.
    dialog.move(dialog.pos() + QPoint(30, 30));
    QTRY_VERIFY(!field->isPopupVisible());
}

} // namespace
} // namespace brelvo
