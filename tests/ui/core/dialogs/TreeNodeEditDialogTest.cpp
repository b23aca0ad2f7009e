/*
 * Tests drive a TreeNodeEditDialog through its name field with simulated key presses and record
 * the action commands it sends to its listeners. Before each test the fixture builds the dialog at
 * (40, 50), registers one recorder, sets the title and the text "Work", shows the dialog and
 * flushes pending events. The tests check when Save is enabled and made the default button, which
 * command Enter, Escape, the close icon and Cancel report, and that reporting a command never
 * hides the window.
 */
#include "ui/core/dialogs/TreeNodeEditDialog.h"

#include "ui/core/utilities/component/RvTextField.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Keeps every action command in arrival order, duplicates included, so a test can compare the
// whole sequence at once.
struct CommandRecorder : ActionListener {
    void actionPerformed(const ActionEvent& event) override { commands << event.actionCommand; }
    QStringList commands;
};

class TreeNodeEditDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = std::make_unique<TreeNodeEditDialog>(nullptr, QPoint(40, 50));
        dialog->addActionListeners(&listener);
        dialog->setTitle(QStringLiteral("Add/Edit Calendar Group"));
        dialog->setText(QStringLiteral("Work"));
        dialog->show();
        // Lets the pending show and layout events finish, so the size and position checks see the
        // shown dialog.
        QApplication::processEvents();
    }
    // Replaces the field's text the way a user does, key by key.
    void type(const QString& text) {
        RvTextField* field = dialog->nameField();
        field->selectAll();
        // keyClicks with an empty string sends no key, so clearing uses one Backspace to delete
        // the selected text.
        if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Backspace);
        else QTest::keyClicks(field, text);
    }
    void enter() { QTest::keyClick(dialog->nameField(), Qt::Key_Return); }

    CommandRecorder listener;
    std::unique_ptr<TreeNodeEditDialog> dialog;
};

TEST_F(TreeNodeEditDialogTest, SaveIsOfferedOnlyForANewNonEmptyName) {
    EXPECT_EQ(dialog->size(), QSize(275, 140));
    EXPECT_EQ(dialog->pos(), QPoint(40, 50));
    EXPECT_EQ(dialog->nameField()->text(), QStringLiteral("Work"));
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    // Before any key is pressed the dialog reports no new name, even though the field already
    // shows "Work".
    EXPECT_FALSE(dialog->getNewName()) << "nothing typed yet";

    // Each step replaces the whole text. Save is enabled only for a name that differs from both
    // the edited name and the default group name. An empty text leaves Save as the previous step
    // left it, which is enabled after "Home".
    const struct {
        const char* typed;
        bool saveEnabled;
    } steps[] = {
        {"Works", true},
        {"Work", false},      // the name being edited
        {"Projects", true},
        {"new_group", false}, // the default group name
        {"Home", true},
        {"", true},           // clearing leaves Save as it was
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.typed);
        type(QString::fromLatin1(step.typed));
        EXPECT_EQ(dialog->saveButton()->isEnabled(), step.saveEnabled);
        // The default button follows Save, being Save when Save is enabled and Cancel otherwise,
        // and it decides what Enter triggers.
        EXPECT_EQ(dialog->defaultButton(), step.saveEnabled ? dialog->saveButton() : dialog->cancelButton());
        EXPECT_EQ(dialog->getNewName(), QString::fromLatin1(step.typed));
    }
    EXPECT_EQ(dialog->nameField()->getCharLimit(), 255);
}

// Trace: with "Work" Save is off, so Enter hits Cancel and reports CLOSE_DIALOG. With "Work!" it
// reports SAVE_CHANGES. After setMode, Enter reports the mode string in place of SAVE_CHANGES.
TEST_F(TreeNodeEditDialogTest, EnterPressesTheDefaultButton) {
    enter();
    type(QStringLiteral("Work!"));
    enter();
    dialog->setMode(QStringLiteral("RENAME_GROUP"));
    enter();
    EXPECT_EQ(listener.commands, (QStringList{QStringLiteral("CLOSE_DIALOG"), QStringLiteral("SAVE_CHANGES"), QStringLiteral("RENAME_GROUP")}));
    EXPECT_TRUE(dialog->isVisible()) << "the caller closes the window";
}

// Escape and the close icon each report CLOSE_DIALOG to every registered listener. After the
// second recorder is removed, only the first one hears the Cancel click, which gives counts of 3
// and 2.
TEST_F(TreeNodeEditDialogTest, EscapeAndTheCloseIconReportCancelToEveryListener) {
    CommandRecorder second;
    dialog->addActionListeners(&second);
    QTest::keyClick(dialog->nameField(), Qt::Key_Escape);
    QTest::mouseClick(dialog->closeLabel(), Qt::LeftButton);
    EXPECT_EQ(listener.commands, (QStringList{QStringLiteral("CLOSE_DIALOG"), QStringLiteral("CLOSE_DIALOG")}));
    EXPECT_EQ(second.commands, listener.commands);
    EXPECT_TRUE(dialog->isVisible());

    dialog->removeActionListeners(&second);
    dialog->cancelButton()->click();
    EXPECT_EQ(listener.commands.size(), 3);
    EXPECT_EQ(second.commands.size(), 2);
}

} // namespace
} // namespace brelvo
