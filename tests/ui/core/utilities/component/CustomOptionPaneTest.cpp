/*
 * Checks the result codes, request contents and on-screen behavior of CustomOptionPane's static
 * dialog functions. Most tests install a ScopedOptionPaneAnswerer, whose function receives each
 * OptionBoxRequest and returns the answer. They then read the captured request through last(), and
 * buildBoxForTesting turns that request back into a widget so its buttons and link can be checked.
 * The Real tests instead arm actOnBox before the blocking call, so a timer finds the shown box
 * inside that call's event loop and clicks, closes or types into it. The conflict tests expect a
 * person, not an index, as the result.
 */
#include "ui/core/utilities/component/CustomOptionPane.h"

#include "core/model/person/RvPerson.h"
#include "core/util/Endpoints.h"
#include "ui/controller/URLFactory.h"
#include "support/RecordingUrlOpener.h"
#include "ui/core/dialogs/contact/ContactSyncConflictDialog.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace brelvo {
namespace {

// Three options for the recurrence question; index 2 is Cancel, which is both the closed answer
// and the button pressed in the recurrence test.
const QStringList RECURRENCE = {QStringLiteral("All from now on"), QStringLiteral("All occurrences"), QStringLiteral("Cancel")};

// One row per entry point; the invocation is wrapped in a function so it can run once for each
// scripted answer.
struct Case {
    const char* what;
    std::function<int()> call;
    int pressedZero; // the answer when the first button is pressed
    int closed;      // the answer when the window is closed
};

TEST(CustomOptionPaneTest, AnswersByButtonAndSafeOptionWhenClosed) {
    // Closing has no single code, so each row states its own: for example 1 for the Yes/Cancel
    // deletion question, 2 for yes-no-cancel, -1 for Keep/Replace and 0 for confirm-only.
    const Case cases[] = {
        {"confirm with parent", [] { return CustomOptionPane::showConfirmDialog(static_cast<QWidget*>(nullptr), "m", "t"); }, 0, 1},
        {"confirm over main view", [] { return CustomOptionPane::showConfirmDialog("m", "t"); }, 0, 1},
        {"confirm, unused flag", [] { return CustomOptionPane::showConfirmDialog("m", "t", true); }, 0, 1},
        {"deletion question",
         [] { return CustomOptionPane::showConfirmDialog("m", "t", 1, false, {"Yes", "Cancel"}); }, 0, 1},
        {"two options without a declining one",
         [] { return CustomOptionPane::showConfirmDialog("m", "t", 0, false, {"Keep", "Replace"}); }, 0, -1},
        {"positioned, three acting options",
         [] { return CustomOptionPane::showConfirmDialog("m", "t", 0, true, {"A", "B", "C"}); }, 0, -1},
        {"positioned, two options", [] { return CustomOptionPane::showConfirmDialog("m", "t", 0, true, {"A", "B"}); }, 0, 2},
        {"recurrence", [] { return CustomOptionPane::showConfirmDialog("m", "t", true, 2, RECURRENCE); }, 0, 2},
        {"custom, OK and Cancel",
         [] { return CustomOptionPane::showCustomConfirmDialog(nullptr, "m", "t", 0, 3, {"OK", "Cancel"}); }, 0, 1},
        {"custom, one button", [] { return CustomOptionPane::showCustomConfirmDialog(nullptr, "m", "t", 0, 2, {"OK"}); }, 0, 2},
        {"calendar source", [] { return CustomOptionPane::showCalenarConfirmDialog("cal", 0, {"Remove", "Keep", "Retry"}); }, 0, -1},
        {"google warning", [] { return CustomOptionPane::showGoogleWarningDialog(nullptr); }, 0, 1},
        {"yes no cancel", [] { return CustomOptionPane::showYesNoCancelDialog(nullptr, "m", "t"); }, 0, 2},
        {"confirm only", [] { return CustomOptionPane::showConfirmOnlyDialog(nullptr, "m", "t"); }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Each answerer lives only in its own block, so exactly one is installed per call and
            // the second pass uses the closing one.
            ScopedOptionPaneAnswerer pressFirst([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
            EXPECT_EQ(c.call(), c.pressedZero);
            // Each call is expected to consult the answerer exactly once.
            EXPECT_EQ(pressFirst.count(), 1);
        }
        {
            ScopedOptionPaneAnswerer close([](const OptionBoxRequest&) { return OptionBoxAnswer::closed(); });
            EXPECT_EQ(c.call(), c.closed);
        }
    }
}

TEST(CustomOptionPaneTest, BoxesCarryTheirBundleTextsIconsAndFocus) {
    // Always presses the last button: index 2 of three for yes-no-cancel, 0 of one for
    // confirm-only, and 1 of two for the custom pair.
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest& r) { return OptionBoxAnswer::button(r.options.size() - 1); });
    EXPECT_EQ(CustomOptionPane::showYesNoCancelDialog(nullptr, "Save?", "Connector"), 2);
    // last() is re-read after every call because it holds the most recent request.
    OptionBoxRequest box = answers.last();
    EXPECT_EQ(box.options, (QStringList{"Yes", "No", "Cancel"}));
    EXPECT_EQ(box.messageType, CustomOptionPane::WARNING_MESSAGE);
    EXPECT_EQ(box.title, QStringLiteral("Connector"));
    EXPECT_EQ(CustomOptionPane::showConfirmOnlyDialog(nullptr, "Failed", "Error"), 0);
    box = answers.last();
    EXPECT_EQ(box.options, QStringList{"OK"});
    EXPECT_EQ(box.messageType, CustomOptionPane::ERROR_MESSAGE);
    // Arguments 1 and 3 come back as initialOption 1 and QUESTION_MESSAGE; only the request is
    // checked, not the result.
    CustomOptionPane::showCustomConfirmDialog(nullptr, "m", "t", 1, 3, {"Delete", "Cancel"});
    EXPECT_EQ(answers.last().initialOption, 1);
    EXPECT_EQ(answers.last().messageType, CustomOptionPane::QUESTION_MESSAGE);
    // An initial option of 2 lies outside 0..1 for two options and throws out_of_range; a type of
    // 7 throws invalid_argument.
    EXPECT_THROW(CustomOptionPane::showCustomConfirmDialog(nullptr, "m", "t", 2, 3, {"Delete", "Cancel"}), std::out_of_range);
    EXPECT_THROW(CustomOptionPane::showCustomConfirmDialog(nullptr, "m", "t", 0, 7, {"OK"}), std::invalid_argument);
}

TEST(CustomOptionPaneTest, CalendarNameIsPutInLiterally) {
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    // The name holds a dollar placeholder and a backslash sequence, and the expected message shows
    // both unchanged, so the name is inserted as plain text.
    CustomOptionPane::showCalenarConfirmDialog(QStringLiteral("Work $1 \\n"), 0, {"Remove"});
    EXPECT_EQ(answers.last().title, QStringLiteral("Calendar Source Not Found"));
    EXPECT_EQ(answers.last().message,
              QStringLiteral("Your source calendar for calendar Work $1 \\n no longer exists.  Please select an action to take with this calendar."));
}

TEST(CustomOptionPaneTest, RecurrenceVariantLeavesOnlyTheOtherButtonsUsable) {
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(2); });
    EXPECT_EQ(CustomOptionPane::showConfirmDialog("Delete which?", "Delete", true, 2, RECURRENCE), 2);
    const OptionBoxRequest box = answers.last();
    // With the flag true, buttons 0 and 1 are listed disabled, leaving only Cancel usable.
    EXPECT_EQ(box.disabledOptions, (QList<int>{0, 1}));
    // Building a real widget from the captured request shows that disabledOptions reach the
    // buttons, which are found by their OptionPane.button.N names.
    std::unique_ptr<QWidget> built(CustomOptionPane::buildBoxForTesting(box));
    EXPECT_FALSE(built->findChild<QPushButton*>("OptionPane.button.0")->isEnabled());
    EXPECT_FALSE(built->findChild<QPushButton*>("OptionPane.button.1")->isEnabled());
    EXPECT_TRUE(built->findChild<QPushButton*>("OptionPane.button.2")->isEnabled());
    // With the flag false, the same call disables nothing.
    CustomOptionPane::showConfirmDialog("Delete which?", "Delete", false, 2, RECURRENCE);
    EXPECT_TRUE(answers.last().disabledOptions.isEmpty());
}

TEST(CustomOptionPaneTest, PasswordPromptAcceptsOnlyTheAccessCodeWithOk) {
    // Each answer pairs a pressed button with the text typed into the password field.
    struct {
        OptionBoxAnswer answer;
        bool expected;
    } cases[] = {
        {OptionBoxAnswer::button(0, "vedmar5820"), true},
        {OptionBoxAnswer::button(0, "vedmar5820 "), false},
        {OptionBoxAnswer::button(0, "VEDMAR5820"), false},
        {OptionBoxAnswer::closed("vedmar5820"), false},
    };
    // Only the exact code together with button 0 passes; a trailing space, a change of case, or
    // closing the box with the right text all give false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.password.toStdString());
        ScopedOptionPaneAnswerer answers([&](const OptionBoxRequest&) { return c.answer; });
        EXPECT_EQ(CustomOptionPane::showPasswordDialog(nullptr), c.expected);
        EXPECT_TRUE(answers.last().hasPasswordField);
        EXPECT_EQ(answers.last().title, QStringLiteral("Delete all events"));
        EXPECT_EQ(answers.last().message, QStringLiteral("Enter Password:"));
    }
}

TEST(CustomOptionPaneTest, GoogleWarningLinksTheDuplicationFaqAndStaysOpenOnClick) {
    // Points the site endpoint at a test host, which makes the expected link the host plus the FAQ
    // path; it is reset at the end.
    Endpoints::setForTesting(QStringLiteral("brelvo.website"), QStringLiteral("http://site.test"));
    test::ScopedRecordingUrlOpener browser;
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(1); });
    EXPECT_EQ(CustomOptionPane::showGoogleWarningDialog(nullptr), 1);
    const OptionBoxRequest box = answers.last();
    EXPECT_EQ(box.linkText, QStringLiteral("Click here for more information."));
    EXPECT_EQ(box.linkUrl, QStringLiteral("http://site.test/zovadiv/faq.do#faq3"));
    EXPECT_TRUE(box.message.startsWith(QStringLiteral("<html><center>Adding more than one Google")));
    std::unique_ptr<QWidget> built(CustomOptionPane::buildBoxForTesting(box));
    built->show();
    auto* link = built->findChild<LinkLabel*>("OptionPane.link");
    ASSERT_NE(link, nullptr);
    // A real click on the link must hand the URL to the recording opener while the box stays
    // visible, so the click is not treated as an answer.
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(browser.opened(), QStringList{"http://site.test/zovadiv/faq.do#faq3"});
    EXPECT_TRUE(built->isVisible());
    Endpoints::resetForTesting();
}

// Finds the open box and acts on it once the event loop runs it (waiting up to 2 s).
void actOnBox(std::function<void(QDialog*)> act, int triesLeft = 200) {
    // The first attempt is queued at 0 ms and each retry 10 ms later. The timer has to be armed
    // before the blocking show call, because it only fires once that call's event loop runs.
    QTimer::singleShot(triesLeft == 200 ? 0 : 10, [act, triesLeft] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QDialog*>(w);
            // The box is recognized by its object name and by being visible; any other top-level
            // widget is skipped.
            if (box && box->isVisible() && box->objectName() == QLatin1String("CustomOptionPane")) {
                act(box);
                return;
            }
        }
        // Each retry arms a new timer with one try fewer; when none are left, the failure is
        // recorded.
        if (triesLeft > 0) actOnBox(act, triesLeft - 1);
        else ADD_FAILURE() << "no box was open";
    });
}

TEST(CustomOptionPaneTest, RealBoxAnswersItsButtonOrItsSafeOptionWhenClosed) {
    actOnBox([](QDialog* box) { box->findChild<QPushButton*>("OptionPane.button.1")->click(); });
    // Clicking button 1 answers 1.
    EXPECT_EQ(CustomOptionPane::showYesNoCancelDialog(nullptr, "Save?", "Connector"), 1);
    actOnBox([](QDialog* box) { box->close(); });
    // Closing the window answers 2, the same as Cancel, which matches the yes-no-cancel row in the
    // table above.
    EXPECT_EQ(CustomOptionPane::showYesNoCancelDialog(nullptr, "Save?", "Connector"), 2);
    // Escape acts like closing, so the two-button confirm answers 1.
    actOnBox([](QDialog* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(CustomOptionPane::showConfirmDialog(static_cast<QWidget*>(nullptr), "Sure?", "Delete"), 1);
    actOnBox([](QDialog* box) {
        // The code is typed into the real line edit before OK is clicked.
        box->findChild<QLineEdit*>("OptionPane.password")->setText("vedmar5820");
        box->findChild<QPushButton*>("OptionPane.button.0")->click();
    });
    EXPECT_TRUE(CustomOptionPane::showPasswordDialog(nullptr));
}

TEST(CustomOptionPaneTest, QuestionFromAnotherThreadIsShownOnTheGuiThreadAndWaitsForIt) {
    // -99 marks "not answered yet"; both values are atomics because the worker writes them while
    // the main thread reads them.
    std::atomic<int> answer{-99};
    std::atomic<bool> done{false};
    // Runs inside the shown box and checks that it lives on the GUI thread even though the worker
    // asked the question.
    actOnBox([](QDialog* box) {
        EXPECT_EQ(box->thread(), QApplication::instance()->thread());
        box->findChild<QPushButton*>("OptionPane.button.0")->click();
    });
    std::thread worker([&] {
        answer = CustomOptionPane::showConfirmDialog(QStringLiteral("Delete 25 events?"), QStringLiteral("Delete"), 1,
                                                     false, {QStringLiteral("Yes"), QStringLiteral("Cancel")});
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    worker.join();
    EXPECT_EQ(answer, 0);
}

// The export-conflict box answers a person: the local one, the picked Outlook contact,
// or none.
TEST(CustomOptionPaneTest, ConflictBoxAnswersTheLocalPersonThePickedContactOrNone) {
    const auto local = std::make_shared<RvPerson>(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.org"));
    const QList<std::shared_ptr<RvPerson>> outlook = {
        std::make_shared<RvPerson>(QStringLiteral("Ann Lee (work)"), QStringLiteral("ann@example.org")),
        std::make_shared<RvPerson>(QStringLiteral("A. Lee <script>"), QStringLiteral("ann@example.org")),
    };
    // Button 0 yields the local person, button 1 the picked candidate (row 1 gives the second
    // one), button 1 with nothing picked the first candidate, and button 2 or closing gives
    // nullptr.
    struct Case {
        const char* what;
        int pressed;
        int pickedRow; // -1: nothing picked
        std::shared_ptr<RvPerson> want;
    } cases[] = {
        {"export as new", 0, 1, local},
        {"export to the picked contact", 1, 1, outlook[1]},
        {"export to selected: the first candidate starts selected", 1, -1, outlook[0]},
        {"skip", 2, 0, nullptr},
        {"closed", OptionBoxAnswer::CLOSED, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The answerer plays the user: it picks a row in the request's conflict panel before
        // returning.
        ScopedOptionPaneAnswerer answers([&c](const OptionBoxRequest& r) {
            // qobject_cast yields null for any other content, and then no row is picked.
            auto* panel = qobject_cast<ContactSyncConflictDialog*>(r.content);
            if (panel && c.pickedRow >= 0) panel->outlookList()->setCurrentRow(c.pickedRow);
            // Built directly so that CLOSED can be passed as the button value; the empty string is
            // the password text.
            return OptionBoxAnswer{c.pressed, QString()};
        });
        EXPECT_EQ(CustomOptionPane::showConflictSyncDialog(local, outlook), c.want);
        const OptionBoxRequest r = answers.last();
        EXPECT_EQ(r.title, QStringLiteral("Export Conflict"));
        EXPECT_EQ(r.options, (QStringList{QStringLiteral("Export as new contact"), QStringLiteral("Export to selected contact"),
                                          QStringLiteral("Skip")}));
        EXPECT_EQ(r.initialOption, 1);
        EXPECT_EQ(r.messageType, CustomOptionPane::PLAIN_MESSAGE);
    }
}

TEST(CustomOptionPaneTest, RealConflictBoxShowsThePanelAndGivesItTheBox) {
    const auto local = std::make_shared<RvPerson>(QStringLiteral("Ann Lee"), QStringLiteral("ann@example.org"));
    const QList<std::shared_ptr<RvPerson>> outlook = {
        std::make_shared<RvPerson>(QStringLiteral("<b>Ann</b>"), QStringLiteral("ann@example.org")),
        std::make_shared<RvPerson>(QStringLiteral("Ann L."), QStringLiteral("ann@example.org")),
    };
    bool checked = false;
    // Checks, inside the real box, that the panel is embedded and knows its box, has a minimum
    // size, shows names as plain text, and makes button 1 the default; it then picks row 0 and
    // clicks that button.
    actOnBox([&checked](QDialog* box) {
        auto* panel = box->findChild<ContactSyncConflictDialog*>();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->parentDialog(), box);
        EXPECT_GE(panel->width(), 600);
        EXPECT_GE(panel->height(), 420);
        // Names are data: shown as written, never as markup.
        EXPECT_EQ(panel->outlookList()->item(0)->text(), QStringLiteral("<b>Ann</b> <ann@example.org>"));
        EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("localLbl"))->textFormat(), Qt::PlainText);
        EXPECT_TRUE(box->findChild<QPushButton*>("OptionPane.button.1")->isDefault());
        panel->outlookList()->setCurrentRow(0);
        // checked proves the lambda ran to its end, since a failing ASSERT_NE returns from it
        // early.
        checked = true;
        box->findChild<QPushButton*>("OptionPane.button.1")->click();
    });
    EXPECT_EQ(CustomOptionPane::showConflictSyncDialog(local, outlook), outlook[0]);
    EXPECT_TRUE(checked);
}

} // namespace
} // namespace brelvo
