/*
 * Tests the duplication settings dialog. The dialog fills its removal panel from the stored
 * configuration and writes the four dup_removal keys only when saved after an edit. A successful
 * save sends one PREFERENCES_UPDATED event, which the fixture counts through a listener it
 * registers in SetUp and removes in TearDown. The tests cover saving with and without changes, and
 * closing after an edit through either Cancel or the window's close button, which asks a "Save
 * Preferences" question answered by a scripted answerer. They also check that an untouched dialog
 * or Escape closes without asking.
 */
#include "ui/core/dialogs/DuplicationDialog.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/business/BConfiguration.h"
#include "ui/core/preferences/panels/DuplicateRemovalPanel.h"
#include "ui/core/utilities/component/OptionPaneAnswerer.h"
#include "support/StoreFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using Values = QMap<QString, QString>;

struct UpdateRecorder : BrelvoEventListener {
    void uiEventOccurred(const BrelvoEvent& event) override {
        // Only PREFERENCES_UPDATED events are counted; any other event type is ignored.
        if (event.type == UIEventType::PREFERENCES_UPDATED) ++updates;
    }
    int updates = 0;
};

class DuplicationDialogTest : public ::testing::Test {
protected:
    // The listener must be removed in TearDown because it lives only as long as the fixture.
    void SetUp() override { BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus); }
    void TearDown() override { BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus); }
    static BConfiguration& conf() { return BConfiguration::getInstance(); }
    std::unique_ptr<DuplicationDialog> open() {
        auto dialog = std::make_unique<DuplicationDialog>(nullptr);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    // Sends a close event directly, which acts like the window's close button rather than the
    // dialog's Cancel button.
    static void closeWithButton(QDialog& dialog) {
        QCloseEvent event;
        QApplication::sendEvent(&dialog, &event);
    }

    test::StoreFixture fixture;
    UpdateRecorder bus;
};

TEST_F(DuplicationDialogTest, ShowsTheStoredSettingsAndSaveWithoutAChangeStoresNothing) {
    conf().set(QStringLiteral("dup_removal.automatic"), QStringLiteral("false"));
    conf().set(QStringLiteral("dup_removal.match.location"), QStringLiteral("true"));
    // A snapshot of every stored value, used to show that saving without a change writes nothing.
    const Values before = conf().getAll();
    auto dialog = open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Event Duplication Settings"));
    EXPECT_EQ(dialog->size(), QSize(400, 320));
    auto* page = dialog->duplicateRemovalPanel();
    EXPECT_FALSE(page->removeDupsCheckBox()->isChecked());
    EXPECT_TRUE(page->locationCheckBox()->isChecked());
    EXPECT_FALSE(dialog->isChangeMade()) << "filling the page is not an edit";
    EXPECT_FALSE(dialog->saveButton()->isEnabled());

    // "OK" with no pending change hides the dialog without storing anything or sending an update.
    dialog->actionPerformed(QStringLiteral("OK"));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(conf().getAll(), before);
    EXPECT_EQ(bus.updates, 0);
}

TEST_F(DuplicationDialogTest, SaveStoresTheFourKeysAndTellsTheProgram) {
    auto dialog = open();
    dialog->duplicateRemovalPanel()->attendeesCheckBox()->click();
    ASSERT_TRUE(dialog->saveButton()->isEnabled());
    dialog->saveButton()->click();
    EXPECT_FALSE(dialog->isVisible());
    // Only attendees was clicked. The other three values come from what the dialog loaded, and all
    // four are checked after Save.
    const Values expected{{"dup_removal.automatic", "true"},
                          {"dup_removal.match.original_calendar", "false"},
                          {"dup_removal.match.location", "false"},
                          {"dup_removal.match.attendees", "true"}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) EXPECT_EQ(conf().get(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(bus.updates, 1);
}

TEST_F(DuplicationDialogTest, ClosingAfterAnEditAsksFirst) {
    // Answer 0 is Yes (store and close), 1 is No (close without storing) and 2 is Cancel (stay
    // open). A closed question also keeps the dialog open.
    const struct {
        const char* name;
        OptionBoxAnswer answer;
        bool viaCloseButton;
        bool stored;
        bool stillOpen;
    } cases[] = {
        {"Cancel button, Yes", OptionBoxAnswer::button(0), false, true, false},
        {"Cancel button, No", OptionBoxAnswer::button(1), false, false, false},
        {"Cancel button, Cancel", OptionBoxAnswer::button(2), false, false, true},
        {"close button, Yes", OptionBoxAnswer::button(0), true, true, false},
        {"close button, question closed", OptionBoxAnswer::closed(), true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets location to false before each case, since a Yes case stores true and the click
        // below must always be a change.
        conf().set(QStringLiteral("dup_removal.match.location"), QStringLiteral("false"));
        bus.updates = 0;
        // Each case gets a fresh answerer, so its count covers only this case's question.
        ScopedOptionPaneAnswerer answers([&](const OptionBoxRequest&) { return c.answer; });
        auto dialog = open();
        dialog->duplicateRemovalPanel()->locationCheckBox()->click();
        if (c.viaCloseButton) closeWithButton(*dialog);
        else dialog->cancelButton()->click();
        // Exactly one question is asked, whichever way the dialog was closed.
        ASSERT_EQ(answers.count(), 1);
        EXPECT_EQ(answers.requests()[0].title, QStringLiteral("Save Preferences"));
        EXPECT_EQ(conf().get(QStringLiteral("dup_removal.match.location")), c.stored ? QStringLiteral("true") : QStringLiteral("false"));
        EXPECT_EQ(bus.updates, c.stored ? 1 : 0);
        EXPECT_EQ(dialog->isVisible(), c.stillOpen);
    }
}

TEST_F(DuplicationDialogTest, UntouchedDialogAndEscapeCloseWithoutAQuestion) {
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    {
        auto dialog = open();
        dialog->cancelButton()->click();
        EXPECT_FALSE(dialog->isVisible());
    }
    {
        auto dialog = open();
        dialog->duplicateRemovalPanel()->removeDupsCheckBox()->click();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_EQ(answers.count(), 0);
    // The removal box clicked before Escape was not stored.
    EXPECT_FALSE(conf().get(QStringLiteral("dup_removal.automatic")));
}

} // namespace
} // namespace brelvo
