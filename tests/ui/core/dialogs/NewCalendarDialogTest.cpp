/*
 * Tests the two new-calendar dialogs through the name field, using a recording listener that
 * collects the commands they send. Save is enabled and becomes the default button while the typed
 * name is acceptable; otherwise Cancel is the default. Save sends the dialog's mode command,
 * SAVE_CHANGES unless setMode changed it, while Cancel and Escape send CLOSE_DIALOG. The name is
 * read back trimmed. The Outlook dialog also offers the data files it was given, with the given
 * default chosen, or nothing when there are none.
 */
#include "ui/core/dialogs/AddAppleICalCalendarDialog.h"
#include "ui/core/dialogs/AddOutlookCalendarDialog.h"

#include "core/source/outlook/InMemoryOutlook.h"
#include "support/RecordingActionListener.h"
#include "support/StoreFixture.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Both new-calendar dialogs, driven through their name field as a user would.
class NewCalendarDialogTest : public ::testing::Test {
protected:
    // Activating the window and focusing the field makes the simulated key presses reach the name
    // field.
    void show(NewCalendarDialog& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.nameField()->setFocus();
    }

    test::StoreFixture store;
    RvDialog owner{nullptr, QStringLiteral("Wizard")};
    test::RecordingActionListener recorder;
};

TEST_F(NewCalendarDialogTest, SaveFollowsTheTypedName) {
    AddAppleICalCalendarDialog dialog(&owner, &recorder);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Apple iCal Calendar"));
    EXPECT_EQ(dialog.size(), QSize(300, 120));
    show(dialog);
    RvTextField* field = dialog.nameField();
    EXPECT_FALSE(dialog.saveButton()->isEnabled());
    // Before anything is typed, Cancel is the default button.
    EXPECT_TRUE(dialog.cancelButton()->isDefault());

    struct Step {
        const char* name;
        std::function<void()> act;
        bool saveEnabled;
    } steps[] = {
        {"a letter enables Save and makes it the default", [&] { QTest::keyClicks(field, QStringLiteral("H")); }, true},
        {"the reserved group name disables it",
         [&] {
             field->clear();
             QTest::keyClicks(field, QStringLiteral("new_group"));
         },
         false},
        {"another name enables it again", [&] { QTest::keyClick(field, Qt::Key_S); }, true},
        {"deleting everything leaves it as it was",
         [&] {
             // Ten backspaces empty the field, yet Save stays enabled and the default, as it was
             // after the last accepted name.
             for (int i = 0; i < 10; ++i) QTest::keyClick(field, Qt::Key_Backspace);
         },
         true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(dialog.saveButton()->isEnabled(), step.saveEnabled);
        EXPECT_EQ(dialog.saveButton()->isDefault(), step.saveEnabled);
        EXPECT_EQ(dialog.cancelButton()->isDefault(), !step.saveEnabled);
    }
    // Save then hands the empty name over.
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(recorder.commands, QStringList({"SAVE_CHANGES"}));
    EXPECT_EQ(dialog.getCalendarName(), QString());
}

TEST_F(NewCalendarDialogTest, NameComesBackTrimmedAndEscapeTellsTheOpener) {
    AddAppleICalCalendarDialog dialog(&owner, &recorder);
    show(dialog);
    // Leading and trailing spaces and the tab are removed from the name.
    QTest::keyClicks(dialog.nameField(), QStringLiteral("  Family \t"));
    EXPECT_EQ(dialog.getCalendarName(), QStringLiteral("Family"));
    // After setMode, Save sends "RENAME" instead of the save command.
    dialog.setMode(QStringLiteral("RENAME"));
    QTest::mouseClick(dialog.saveButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    QTest::keyClick(dialog.nameField(), Qt::Key_Escape);
    // Cancel and Escape each send CLOSE_DIALOG, and the dialog ends hidden.
    EXPECT_EQ(recorder.commands, QStringList({"RENAME", "CLOSE_DIALOG", "CLOSE_DIALOG"}));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(NewCalendarDialogTest, OutlookDialogOffersTheDataFilesWithTheDefaultChosen) {
    InMemoryOutlook outlook;
    const RvOutlookDataFile personal(outlook.addStoreFolder(QStringLiteral("Personal Folders"), std::nullopt), QStringLiteral("Outlook"));
    const RvOutlookDataFile archive(outlook.addStoreFolder(QStringLiteral("Archive"), std::nullopt), QStringLiteral("Outlook"));
    // The last argument is the file chosen at the start, here the second one.
    AddOutlookCalendarDialog dialog(&owner, &recorder, {personal, archive}, archive);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New Outlook Calendar"));
    EXPECT_EQ(dialog.size(), QSize(300, 180));
    ASSERT_EQ(dialog.dataFileBox()->count(), 2);
    // Each entry is shown using the data file's toString text.
    EXPECT_EQ(dialog.dataFileBox()->itemText(0), personal.toString());
    ASSERT_TRUE(dialog.getSelectedDataFile());
    EXPECT_TRUE(dialog.getSelectedDataFile()->equals(archive));

    // With no data files and no default, nothing is selected.
    AddOutlookCalendarDialog empty(&owner, &recorder, {}, std::nullopt);
    EXPECT_FALSE(empty.getSelectedDataFile());
}

} // namespace
} // namespace brelvo
