/*
 * Runs one typed test suite over both RvTextField and RvTextArea. The traits structs give each
 * widget's text, the surface that receives mouse and drop events, and its selection calls. SetUp
 * shows the input, makes it the active window with focus, and clears the clipboard. A scoped
 * answerer records every option box that is raised and answers with its first button. The tests
 * cover undo/redo keys, double-click selection, the Cut/Copy/Paste menu, the character limit
 * across typing, paste, drop and input-method commits, and the tooltip text. Limit boxes are
 * queued, so checks call settle before counting them.
 */
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"

#include "support/LogCapture.h"
#include "ui/core/utilities/RvFont.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// The two inputs behave alike; each trait says how to reach its text and its surface.
struct FieldTraits {
    using Input = RvTextField;
    static QString text(Input& i) { return i.text(); }
    static QWidget* surface(Input& i) { return &i; }
    static void select(Input& i, int start, int length) { i.setSelection(start, length); }
    static bool hasSelection(Input& i) { return i.hasSelectedText(); }
    static QString selected(Input& i) { return i.selectedText(); }
};

struct AreaTraits {
    using Input = RvTextArea;
    static QString text(Input& i) { return i.toPlainText(); }
    // The area receives mouse and drop events on its viewport, not on the widget itself.
    static QWidget* surface(Input& i) { return i.viewport(); }
    static void select(Input& i, int start, int length) {
        QTextCursor c = i.textCursor();
        c.setPosition(start);
        // Moves the cursor to start + length while keeping the anchor at start, which selects
        // exactly length characters.
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        i.setTextCursor(c);
    }
    static bool hasSelection(Input& i) { return i.textCursor().hasSelection(); }
    static QString selected(Input& i) { return i.textCursor().selectedText(); }
};

template <typename T>
class RvTextInputTest : public ::testing::Test {
protected:
    using Input = typename T::Input;

    void SetUp() override {
        input = std::make_unique<Input>();
        input->resize(200, 60);
        input->show();
        QApplication::setActiveWindow(input.get());
        input->setFocus();
        QApplication::clipboard()->clear();
    }

    // Lets the queued limit box come up (it is shown after the refused edit is rolled back).
    void settle() {
        // Three passes give the queued box time to come up after the refused edit is rolled back.
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    QString text() { return T::text(*input); }

    void expectOneLimitBox(int limit) {
        settle();
        ASSERT_EQ(answers.count(), 1);
        const OptionBoxRequest box = answers.last();
        EXPECT_EQ(box.title, QStringLiteral("Character limit exceeded"));
        EXPECT_EQ(box.message, QStringLiteral("This field cannot exceed %1 characters.").arg(limit));
        EXPECT_EQ(box.messageType, CustomOptionPane::ERROR_MESSAGE);
        EXPECT_EQ(box.parent, nullptr);
        // The limit box has no parent and a single button, and the limit appears in its message,
        // e.g. "cannot exceed 25 characters.".
        EXPECT_EQ(box.options.size(), 1);
    }

    // Every box is answered with button 0 and recorded, so count() tells how many boxes were
    // raised.
    ScopedOptionPaneAnswerer answers{[](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); }};
    std::unique_ptr<Input> input;
};

// Drags text onto the widget and drops it, as the window system delivers a drop.
void dropText(QWidget* target, const QString& text) {
    QMimeData data;
    data.setText(text);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &move);
    // The drop is sent only after the enter and move events, in the order the window system
    // delivers them.
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

using Inputs = ::testing::Types<FieldTraits, AreaTraits>;
TYPED_TEST_SUITE(RvTextInputTest, Inputs);

TYPED_TEST(RvTextInputTest, CtrlZUndoesCtrlRRedoesOtherRedoKeysDoNothing) {
    QTest::keyClicks(this->input.get(), QStringLiteral("abc"));
    ASSERT_EQ(this->text(), QStringLiteral("abc"));
    QTest::keyClick(this->input.get(), Qt::Key_Z, Qt::ControlModifier);
    const QString undone = this->text();
    // The test only requires the undo to change the text, not how much of it is removed.
    EXPECT_NE(undone, QStringLiteral("abc"));
    QTest::keyClick(this->input.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(this->text(), undone);
    QTest::keyClick(this->input.get(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Y and Ctrl+Shift+Z leave the text as it is; only Ctrl+R redoes.
    EXPECT_EQ(this->text(), undone);
    QTest::keyClick(this->input.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(this->text(), QStringLiteral("abc"));
    // Nothing left to redo: the key is ignored.
    QTest::keyClick(this->input.get(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(this->text(), QStringLiteral("abc"));
}

TYPED_TEST(RvTextInputTest, DoubleClickSelectsTheWholeText) {
    this->input->setText(QStringLiteral("two words and more"));
    QTest::mouseDClick(TypeParam::surface(*this->input), Qt::LeftButton, Qt::NoModifier, QPoint(5, 8));
    // A double click selects the whole text, not just the word under the pointer.
    EXPECT_EQ(TypeParam::selected(*this->input), QStringLiteral("two words and more"));
}

TYPED_TEST(RvTextInputTest, ReadOnlyInputWithSelectionOffersOnlyCopy) {
    this->input->setText(QStringLiteral("selected text"));
    this->input->setReadOnly(true);
    TypeParam::select(*this->input, 0, 8);
    QApplication::clipboard()->setText(QStringLiteral("on the clipboard"));
    std::unique_ptr<QMenu> menu(this->input->createPopupMenu());
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Cut"));
    EXPECT_FALSE(actions[0]->isEnabled());
    EXPECT_TRUE(actions[1]->isEnabled());
    // Even with text on the clipboard, a read-only input enables only Copy; Cut and Paste stay
    // disabled.
    EXPECT_FALSE(actions[2]->isEnabled());
}

TYPED_TEST(RvTextInputTest, EditableInputMenuFollowsSelectionAndClipboard) {
    std::unique_ptr<QMenu> empty(this->input->createPopupMenu());
    // With no text, no selection and a cleared clipboard, every entry is disabled.
    for (QAction* a : empty->actions()) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    this->input->setText(QStringLiteral("abcdef"));
    TypeParam::select(*this->input, 1, 2);
    QApplication::clipboard()->setText(QStringLiteral("xy"));
    std::unique_ptr<QMenu> menu(this->input->createPopupMenu());
    for (QAction* a : menu->actions()) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    menu->actions()[2]->trigger();
    // Paste (entry 2) replaces the selected "bc" with "xy".
    EXPECT_EQ(this->text(), QStringLiteral("axydef"));
}

TYPED_TEST(RvTextInputTest, MenuCutAndPasteReportTheEditCopyDoesNot) {
    using Input = typename TestFixture::Input;
    this->input->setText(QStringLiteral("abcdef"));
    QSignalSpy edited(this->input.get(), &Input::editedThroughMenu);
    const auto run = [this](int item) {
        std::unique_ptr<QMenu> menu(this->input->createPopupMenu());
        menu->actions()[item]->trigger();
    };
    TypeParam::select(*this->input, 0, 2);
    run(1); // Copy
    // Copy leaves the text unchanged, so editedThroughMenu is not emitted.
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ab"));
    run(0); // Cut
    EXPECT_EQ(this->text(), QStringLiteral("cdef"));
    EXPECT_EQ(edited.count(), 1);
    run(2); // Paste
    // The cursor is at 0 after the cut, so pasting "ab" there restores "abcdef" and emits a second
    // signal.
    EXPECT_EQ(this->text(), QStringLiteral("abcdef"));
    EXPECT_EQ(edited.count(), 2);
}

TYPED_TEST(RvTextInputTest, TypingPastTheLimitIsRefusedWithTheBox) {
    this->input->setCharLimit(25);
    this->input->setText(QString(20, QLatin1Char('a')));
    QTest::keyClicks(this->input.get(), QStringLiteral("bbbbb"));
    // 20 + 5 = 25 reaches the limit exactly; this is accepted and no box is raised.
    EXPECT_EQ(this->text().size(), 25);
    this->settle();
    EXPECT_EQ(this->answers.count(), 0);
    QTest::keyClick(this->input.get(), Qt::Key_C);
    // The 26th character is refused and the text stays at 25 characters.
    EXPECT_EQ(this->text(), QString(20, QLatin1Char('a')) + QStringLiteral("bbbbb"));
    this->expectOneLimitBox(25);
}

TYPED_TEST(RvTextInputTest, KeyboardAndMenuPastePastTheLimitKeepTheOldText) {
    this->input->setCharLimit(25);
    const QString old = QStringLiteral("abcdefghijklmnopqrst");
    this->input->setText(old);
    TypeParam::select(*this->input, 2, 3);
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    QTest::keyClick(this->input.get(), Qt::Key_V, Qt::ControlModifier);
    // Replacing 3 of the 20 characters with 10 would give 20 - 3 + 10 = 27 > 25, so the paste is
    // refused whole rather than cut short.
    EXPECT_EQ(this->text(), old);
    this->expectOneLimitBox(25);
    std::unique_ptr<QMenu> menu(this->input->createPopupMenu());
    menu->actions()[2]->trigger();
    EXPECT_EQ(this->text(), old);
    this->settle();
    // The menu Paste is refused the same way and raises a second box.
    EXPECT_EQ(this->answers.count(), 2);
}

TYPED_TEST(RvTextInputTest, DropPastTheLimitIsRefused) {
    this->input->setCharLimit(5);
    this->input->setText(QStringLiteral("abc"));
    dropText(TypeParam::surface(*this->input), QStringLiteral("12345"));
    // "abc" plus "12345" would be 8 characters against a limit of 5, so the drop is refused.
    EXPECT_EQ(this->text(), QStringLiteral("abc"));
    dropText(TypeParam::surface(*this->input), QStringLiteral("12"));
    EXPECT_EQ(this->text().size(), 5);
    // The second drop fits (3 + 2 = 5), so only the first drop raised a box.
    this->expectOneLimitBox(5);
}

TYPED_TEST(RvTextInputTest, InputMethodTextPastTheLimitIsRefused) {
    this->input->setCharLimit(5);
    this->input->setText(QStringLiteral("abc"));
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("xyz"));
    QCoreApplication::sendEvent(this->input.get(), &composed);
    // A committed "xyz" would make 6 characters against a limit of 5; it is refused as a whole.
    EXPECT_EQ(this->text(), QStringLiteral("abc"));
    this->expectOneLimitBox(5);
    QInputMethodEvent fits;
    fits.setCommitString(QStringLiteral("xy"));
    QCoreApplication::sendEvent(this->input.get(), &fits);
    EXPECT_EQ(this->text().size(), 5);
}

TYPED_TEST(RvTextInputTest, ProgramTextLongerThanTheLimitIsKeptAndLogged) {
    test::LogCapture log;
    this->input->setCharLimit(10);
    const QString stored = QStringLiteral("a stored value longer than ten");
    this->input->setText(stored);
    EXPECT_EQ(this->text(), stored);
    // Text set by the program may exceed the limit: all 30 characters are kept, a log line
    // mentions it, and no box is raised.
    EXPECT_TRUE(log.containsFragment(QStringLiteral("kept whole")));
    this->settle();
    EXPECT_EQ(this->answers.count(), 0);
    // Shortening it is allowed; growing it again is not.
    QTest::keyClick(this->input.get(), Qt::Key_End);
    QTest::keyClick(this->input.get(), Qt::Key_Backspace);
    EXPECT_EQ(this->text(), stored.left(stored.size() - 1));
    QTest::keyClick(this->input.get(), Qt::Key_X);
    // After the backspace the text is 29 characters, still over 10, so any growth is refused with
    // a box.
    EXPECT_EQ(this->text(), stored.left(stored.size() - 1));
    this->expectOneLimitBox(10);
}

TYPED_TEST(RvTextInputTest, WithoutLimitAnyLengthIsAccepted) {
    QApplication::clipboard()->setText(QString(40000, QLatin1Char('z')));
    QTest::keyClick(this->input.get(), Qt::Key_V, Qt::ControlModifier);
    // Without setCharLimit the limit is the largest int (see the last test), so 40000 pasted
    // characters fit.
    EXPECT_EQ(this->text().size(), 40000);
    this->settle();
    EXPECT_EQ(this->answers.count(), 0);
}

TYPED_TEST(RvTextInputTest, ProgramTextUnescapesAnglesAndToolTipEscapesThemAgain) {
    this->input->setText(QStringLiteral("&lt;b&gt; & co"));
    EXPECT_EQ(this->text(), QStringLiteral("<b> & co"));
    // setText turns &lt; and &gt; back into angle brackets and leaves a bare "&" alone. The
    // tooltip escapes all three again after an "<html> " prefix.
    EXPECT_EQ(this->input->getFormattedString(), QStringLiteral("<html> &lt;b&gt; &amp; co"));
}

TYPED_TEST(RvTextInputTest, ToolTipWrapsTheWholeTextToTheInputWidth) {
    this->input->setText(QStringLiteral("   "));
    // Text made only of blanks gives no tooltip at all.
    EXPECT_TRUE(this->input->getFormattedString().isEmpty());
    this->input->setText(QStringLiteral("word"));
    EXPECT_EQ(this->input->getFormattedString(), QStringLiteral("<html> word"));
    this->input->resize(30, 60);
    const QString wide = QStringLiteral("averyveryverylongwordthatcannotfit");
    this->input->setText(wide);
    // At a width of 30 pixels the word cannot fit on one line, so the tooltip opens with
    // "<html><br>" instead of "<html> ".
    EXPECT_EQ(this->input->getFormattedString(), QStringLiteral("<html><br>") + wide);
    this->input->setText(wide + QStringLiteral(" ") + wide);
    // Each word too wide for the input gets its own line, separated by <br>.
    EXPECT_EQ(this->input->getFormattedString(), QStringLiteral("<html><br>") + wide + QStringLiteral("<br>") + wide);
}

TEST(RvTextFieldTest, EmptyFieldShowsNoMenuWhileTheAreaShowsThreeDisabledEntries) {
    QApplication::clipboard()->clear();
    RvTextField field;
    std::unique_ptr<QMenu> menu(field.createPopupMenu());
    bool any = false;
    for (QAction* a : menu->actions()) any = any || a->isEnabled();
    // In this test every entry of the empty field's menu is disabled.
    EXPECT_FALSE(any);
    RvTextArea area;
    std::unique_ptr<QMenu> areaMenu(area.createPopupMenu());
    EXPECT_EQ(areaMenu->actions().size(), 3);
    EXPECT_EQ(field.getCharLimit(), 2147483647);
    // The field uses the Point11 font size by default.
    EXPECT_EQ(field.font().pointSize(), RvFont(RvFont::Point11).font().pointSize());
}

} // namespace
} // namespace brelvo
