/*
 * Tests for RvWizardController's navigation and buttons, PageNavigationProperty conditions, the
 * step list and RvWizardPanel helpers. Navigation is rule-driven: NEXT merges the current page's
 * getValues() into the wizard's values, follows the first registered rule whose conditions hold,
 * and enters the target page with the merged values. BACK removes the keys the leaving page
 * reports through getValues(n). TestPage owns one key and counts its entries. TestWizard counts
 * completion and close requests, and can refuse either. The fixture wires three pages: a goes to b
 * or c depending on "kind", and b goes to c.
 */
#include "ui/core/wizards/RvWizardController.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/wizards/RvWizardStepsPanel.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <thread>
#include <tuple>

namespace brelvo {
namespace {

// A page that owns one key and whose validity the test sets.
class TestPage : public RvWizardPanel {
public:
    // A non-zero index is appended to the key; for example ("b", "v", 2) owns "b.2".
    TestPage(QString key, QString value, int index = 0) : key_(key + (index ? "." + QString::number(index) : QString())), value_(std::move(value)) {
        setIndex(index);
    }
    WizardValues getValues() override { return {{key_, value_}}; }
    // For n > 0 this returns the page's value. Otherwise it returns the owned keys with empty
    // values, plus alsoOwned; Back uses this list to decide which keys to remove.
    WizardValues getValues(int n) override {
        if (n > 0) return getValues();
        WizardValues owned{{key_, QString()}};
        for (const auto& k : alsoOwned) owned.insert(k, QString());
        return owned;
    }
    bool isPageValid() override { return valid; }
    // Counts entries and keeps the values handed in, so tests can check what the wizard passed on.
    void setValues(const WizardValues& values) override {
        ++entered;
        seen = values;
    }
    void startFinishWork() override { ++finishWorkStarted; }
    // Sends a page event to the controller, the same way a page's own code would.
    void fire(const char* command) { firePageEvent(QString::fromLatin1(command)); }

    QString key_;
    QString value_;
    bool valid = true;
    QStringList alsoOwned;
    int entered = 0;
    int finishWorkStarted = 0;
    WizardValues seen;
};

class TestWizard : public RvWizardController {
public:
    explicit TestWizard(bool nav = false, bool frame = false) : RvWizardController(nav, frame) {}
    using RvWizardController::addNavigationProperty;
    using RvWizardController::setContentPanel;
    using RvWizardController::setDefaultStepList;
    using RvWizardController::setSteps;

    // Snapshots the values at completion. failOnComplete throws to stand for a store that refuses
    // them.
    void wizardComplete() override {
        ++completed;
        completedWith = values_;
        if (failOnComplete) throw std::runtime_error("store refused");
    }
    // Counts every close request, but only closes when disposeOnClose is set, so tests can see a
    // request that the wizard declines.
    void userWindowClosing() override {
        ++closing;
        if (disposeOnClose) RvWizardController::userWindowClosing();
    }
    // The first page is entered with the current values before the page list is set and the window
    // is shown.
    void start(RvWizardPanel* first, const QList<RvWizardPanel*>& pages) {
        first->setValues(values_);
        setContentPanel(first);
        setPageList(pages);
        setVisible(true);
    }
    int completed = 0;
    int closing = 0;
    bool disposeOnClose = true;
    bool failOnComplete = false;
    WizardValues completedWith;
};

// Records the type and source of each UI event posted on the bus.
class BusRecorder : public BrelvoEventListener {
public:
    void uiEventOccurred(const BrelvoEvent& event) override {
        types.push_back(event.type);
        sources.push_back(event.getSource());
    }
    std::vector<UIEventType> types;
    std::vector<std::any> sources;
};

// Three pages: a (first) -> b when "kind" = "x", a -> c when "kind" = "y"; b -> c (last).
class RvWizardControllerTest : public ::testing::Test {
protected:
    // a's value picks the branch: "x" leads to b and "y" to c.
    void SetUp() override {
        a = new TestPage("kind", "x");
        b = new TestPage("b.key", "b-value");
        c = new TestPage("c.key", "c-value");
        a->setIsFirstPage(true);
        c->setIsLastPage(true);
        wizard.addNavigationProperty(PageNavigationProperty(a, b, {Attribute("kind", "x")}));
        wizard.addNavigationProperty(PageNavigationProperty(a, c, {Attribute("kind", "y")}));
        wizard.addNavigationProperty(PageNavigationProperty(b, c));
        wizard.start(a, {a, b, c});
    }
    void TearDown() override { wizard.setVisible(false); }

    TestWizard wizard;
    TestPage* a;
    TestPage* b;
    TestPage* c;
};

// A rule holds only when every condition equals the stored value exactly, and a missing key fails.
// If a key is repeated, only the later condition counts: with conditions k=1 and k=2, a value of
// "2" holds and "1" does not.
TEST(PageNavigationPropertyTest, ConditionsHoldOnlyForEqualStoredValues) {
    struct Case {
        const char* name;
        std::initializer_list<Attribute> conditions;
        WizardValues values;
        bool holds;
    };
    const Case cases[] = {
        {"no conditions", {}, {}, true},
        {"equal text", {Attribute("kind", "x")}, {{"kind", QStringLiteral("x")}}, true},
        {"other text", {Attribute("kind", "x")}, {{"kind", QStringLiteral("X")}}, false},
        {"missing value", {Attribute("kind", "x")}, {}, false},
        {"all must hold", {Attribute("a", "1"), Attribute("b", "2")}, {{"a", QStringLiteral("1")}, {"b", QStringLiteral("3")}}, false},
        {"repeated key keeps the later", {Attribute("k", "1"), Attribute("k", "2")}, {{"k", QStringLiteral("2")}}, true},
        {"repeated key drops the earlier", {Attribute("k", "1"), Attribute("k", "2")}, {{"k", QStringLiteral("1")}}, false},
        {"flag", {Attribute("sync", QVariant(true))}, {{"sync", true}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both pages are null because holds looks only at the conditions.
        EXPECT_EQ(PageNavigationProperty(nullptr, static_cast<RvWizardPanel*>(nullptr), c.conditions).holds(c.values), c.holds);
    }
}

// The first page cannot go back, so Back is disabled and Next is the default button.
TEST_F(RvWizardControllerTest, FirstPageHasBackDisabledAndNextEnabled) {
    EXPECT_EQ(wizard.getCurrentPage(), a);
    EXPECT_FALSE(wizard.backButton()->isEnabled());
    EXPECT_TRUE(wizard.nextButton()->isEnabled());
    EXPECT_TRUE(wizard.nextButton()->isDefault());
    EXPECT_TRUE(wizard.finishButton()->isHidden());
    EXPECT_TRUE(wizard.cancelButton()->isVisible());
    EXPECT_FALSE(wizard.cleanupButton()->isVisible());
}

TEST_F(RvWizardControllerTest, NextFollowsTheRuleWhoseConditionHoldsAndHandsTheValuesOn) {
    // With "y", the rule to c applies. The page list becomes the visited path {a, c}, not the
    // registered list.
    a->value_ = QStringLiteral("y");
    QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.getCurrentPage(), c);
    EXPECT_EQ(c->seen.value("kind").toString(), QStringLiteral("y"));
    EXPECT_EQ(wizard.getPageList(), (QList<RvWizardPanel*>{a, c}));
    // The last page offers Finish instead of Next and Cancel.
    EXPECT_TRUE(wizard.finishButton()->isVisible());
    EXPECT_TRUE(wizard.finishButton()->isEnabled());
    EXPECT_FALSE(wizard.cancelButton()->isVisible());
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
    EXPECT_TRUE(wizard.backButton()->isEnabled());
}

// Both rules have no conditions, so both hold; the one registered first is taken.
TEST_F(RvWizardControllerTest, FirstRegisteredRuleWinsWhenTwoHold) {
    TestWizard w;
    auto* p = new TestPage("k", "v");
    auto* first = new TestPage("f", "1");
    auto* second = new TestPage("s", "2");
    w.addNavigationProperty(PageNavigationProperty(p, first));
    w.addNavigationProperty(PageNavigationProperty(p, second));
    w.start(p, {p, first, second});
    w.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(w.getCurrentPage(), first);
}

// An invalid page still merges its values, but stays put and disables Next.
TEST_F(RvWizardControllerTest, NextOnAnInvalidPageMergesItsValuesAndStays) {
    a->valid = false;
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getCurrentPage(), a);
    EXPECT_EQ(wizard.getValues().value("kind").toString(), QStringLiteral("x"));
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
}

// "z" matches no rule, so the page stays and b is never entered.
TEST_F(RvWizardControllerTest, NoMatchingRuleKeepsThePage) {
    a->value_ = QStringLiteral("z");
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getCurrentPage(), a);
    EXPECT_EQ(b->entered, 0);
}

// shared.key is added only after b has been left, so it is never stored. Back from c drops c.key,
// and b is re-entered with values that still hold "kind". Back from b then drops b.key but keeps
// a's key.
TEST_F(RvWizardControllerTest, BackRemovesExactlyTheKeysTheLeavingPageOwns) {
    wizard.actionPerformed(QStringLiteral("NEXT"));
    b->alsoOwned = {QStringLiteral("shared.key")};
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_EQ(wizard.getCurrentPage(), c);
    wizard.actionPerformed(QStringLiteral("BACK"));
    EXPECT_EQ(wizard.getCurrentPage(), b);
    EXPECT_FALSE(wizard.getValues().contains("c.key"));
    EXPECT_TRUE(wizard.getValues().contains("b.key"));
    EXPECT_EQ(b->seen.value("kind").toString(), QStringLiteral("x"));
    wizard.actionPerformed(QStringLiteral("BACK"));
    EXPECT_EQ(wizard.getCurrentPage(), a);
    EXPECT_FALSE(wizard.getValues().contains("b.key"));
    EXPECT_TRUE(wizard.getValues().contains("kind"));
    EXPECT_FALSE(wizard.backButton()->isEnabled());
}

// Back checks the forward rule against the current values. Once b has set "kind" to "changed", the
// rule from a to b fails, so Back from b does nothing and leaves the values untouched.
TEST_F(RvWizardControllerTest, BackWhoseForwardRuleNoLongerHoldsKeepsThePage) {
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_EQ(wizard.getCurrentPage(), b);
    // b's value overwrites "kind": the rule a -> b no longer holds.
    b->key_ = QStringLiteral("kind");
    b->value_ = QStringLiteral("changed");
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_EQ(wizard.getCurrentPage(), c);
    wizard.actionPerformed(QStringLiteral("BACK"));
    ASSERT_EQ(wizard.getCurrentPage(), b);
    const auto before = wizard.getValues();
    wizard.actionPerformed(QStringLiteral("BACK"));
    EXPECT_EQ(wizard.getCurrentPage(), b);
    EXPECT_EQ(wizard.getValues(), before);
}

// PAGE_INVALID disables Next and Finish and makes Back the default. DISABLE_BUTTONS turns off only
// Back and Cancel. NEXT_PAGE advances just as the button would.
TEST_F(RvWizardControllerTest, PageEventsDriveNextAndFinish) {
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_EQ(wizard.getCurrentPage(), b);
    b->fire(RvWizardPageEvent::PAGE_INVALID);
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
    EXPECT_FALSE(wizard.finishButton()->isEnabled());
    EXPECT_TRUE(wizard.backButton()->isDefault());
    b->fire(RvWizardPageEvent::PAGE_VALID);
    EXPECT_TRUE(wizard.nextButton()->isEnabled());
    EXPECT_TRUE(wizard.nextButton()->isDefault());
    b->fire(RvWizardPageEvent::DISABLE_BUTTONS);
    EXPECT_FALSE(wizard.backButton()->isEnabled());
    EXPECT_FALSE(wizard.cancelButton()->isEnabled());
    EXPECT_TRUE(wizard.nextButton()->isEnabled());
    b->fire(RvWizardPageEvent::NEXT_PAGE);
    EXPECT_EQ(wizard.getCurrentPage(), c);
    // On the last page a valid page makes Finish the default and keeps Next off.
    c->fire(RvWizardPageEvent::PAGE_VALID);
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
    EXPECT_TRUE(wizard.finishButton()->isDefault());
}

// On the first page Back is disabled, so Cancel takes over as the default.
TEST_F(RvWizardControllerTest, InvalidPageWithoutBackMakesCancelTheDefault) {
    a->fire(RvWizardPageEvent::PAGE_INVALID);
    EXPECT_TRUE(wizard.cancelButton()->isDefault());
}

// An event fired off the GUI thread is only queued: the page is still b after join, and changes to
// c once the event loop runs.
TEST_F(RvWizardControllerTest, PageEventFromAWorkerThreadIsAppliedOnTheGuiThread) {
    wizard.actionPerformed(QStringLiteral("NEXT"));
    std::thread worker([this] { b->fire(RvWizardPageEvent::NEXT_PAGE); });
    worker.join();
    EXPECT_EQ(wizard.getCurrentPage(), b);
    QApplication::processEvents();
    EXPECT_EQ(wizard.getCurrentPage(), c);
}

// A FINISH event from a page completes with the values merged so far, but leaves the window open.
TEST_F(RvWizardControllerTest, FinishEventCompletesWithoutClosing) {
    wizard.actionPerformed(QStringLiteral("NEXT"));
    b->fire(RvWizardPageEvent::FINISH);
    EXPECT_EQ(wizard.completed, 1);
    EXPECT_EQ(wizard.completedWith.value("b.key").toString(), QStringLiteral("b-value"));
    EXPECT_TRUE(wizard.getWindow()->isVisible());
}

// The Finish button merges the last page's values first, then completes and hides the window.
TEST_F(RvWizardControllerTest, FinishMergesTheLastPageCompletesAndCloses) {
    wizard.actionPerformed(QStringLiteral("NEXT"));
    wizard.actionPerformed(QStringLiteral("NEXT"));
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.completed, 1);
    EXPECT_EQ(wizard.completedWith.value("c.key").toString(), QStringLiteral("c-value"));
    EXPECT_FALSE(wizard.getWindow()->isVisible());
}

// The completion error reaches the caller of actionPerformed, and the window stays open. A second
// Finish also leaves it open, with no wait cursor left behind.
TEST_F(RvWizardControllerTest, FailedCompletionKeepsTheWindowOpen) {
    wizard.failOnComplete = true;
    wizard.actionPerformed(QStringLiteral("NEXT"));
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_THROW(wizard.actionPerformed(QStringLiteral("FINISH")), std::runtime_error);
    EXPECT_TRUE(wizard.getWindow()->isVisible());
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    EXPECT_TRUE(wizard.getWindow()->isVisible());
    EXPECT_EQ(wizard.getWindow()->cursor().shape(), Qt::ArrowCursor);
}

// The Cancel button, Escape and the close box each count as one close request. The window only
// goes away once the wizard accepts, and completion is never called.
TEST_F(RvWizardControllerTest, CancelEscapeAndCloseBoxAllAskTheWizard) {
    wizard.disposeOnClose = false;
    QApplication::setActiveWindow(wizard.getWindow());
    QTest::mouseClick(wizard.cancelButton(), Qt::LeftButton);
    QTest::keyClick(wizard.getWindow(), Qt::Key_Escape);
    wizard.getWindow()->close();
    EXPECT_EQ(wizard.closing, 3);
    EXPECT_TRUE(wizard.getWindow()->isVisible());
    wizard.disposeOnClose = true;
    wizard.getWindow()->close();
    EXPECT_FALSE(wizard.getWindow()->isVisible());
    EXPECT_EQ(wizard.completed, 0);
}

// The frame variant also routes Escape and the close box through userWindowClosing.
TEST_F(RvWizardControllerTest, FrameWizardAsksOnEscapeAndCloseBoxToo) {
    TestWizard frame(true, true);
    frame.disposeOnClose = false;
    auto* p = new TestPage("k", "v");
    p->setIsFirstPage(true);
    frame.start(p, {p});
    QTest::keyClick(frame.getWindow(), Qt::Key_Escape);
    frame.getWindow()->close();
    EXPECT_EQ(frame.closing, 2);
    EXPECT_TRUE(frame.getWindow()->isVisible());
    frame.setVisible(false);
}

// Each row sets flags on the second page and lists the expected Back enabled state and the
// visibility of Next, Finish, Cancel and Clean-up.
TEST_F(RvWizardControllerTest, PageFlagsSetTheButtons) {
    struct Case {
        const char* name;
        std::function<void(TestPage&)> flags;
        bool backEnabled, nextVisible, finishVisible, cancelVisible, cleanupVisible;
    };
    const Case cases[] = {
        {"first and last", [](TestPage& p) { p.setIsFirstPage(true); p.setIsLastPage(true); }, false, true, true, false, false},
        {"may finish", [](TestPage& p) { p.setIsCanFinish(true); }, false, true, false, true, false},
        {"no cancel", [](TestPage& p) { p.setCanCancel(false); }, true, true, false, false, false},
        {"no back", [](TestPage& p) { p.setCanPrevious(false); }, false, true, false, true, false},
        {"clean-up", [](TestPage& p) { p.setIsCleanupPage(true); }, true, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestWizard w;
        // The first page is flagged as first, so only the flags of the page under test vary.
        auto* first = new TestPage("f", "1");
        first->setIsFirstPage(true);
        auto* page = new TestPage("p", "2");
        c.flags(*page);
        w.addNavigationProperty(PageNavigationProperty(first, page));
        w.start(first, {first, page});
        w.actionPerformed(QStringLiteral("NEXT"));
        ASSERT_EQ(w.getCurrentPage(), page);
        EXPECT_EQ(w.backButton()->isEnabled(), c.backEnabled);
        EXPECT_EQ(w.nextButton()->isVisible(), c.nextVisible);
        EXPECT_EQ(w.finishButton()->isVisible(), c.finishVisible);
        EXPECT_EQ(w.cancelButton()->isVisible(), c.cancelVisible);
        EXPECT_EQ(w.cleanupButton()->isVisible(), c.cleanupVisible);
        w.setVisible(false);
    }
}

// The listener is removed before the asserts, so only events from CLEANUP are recorded: one
// CLEANUP_CALENDAR event carrying the wizard as its source, followed by one close request.
TEST_F(RvWizardControllerTest, CleanupPostsTheRequestWithTheWizardAndCloses) {
    BusRecorder bus;
    BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
    wizard.actionPerformed(QStringLiteral("CLEANUP"));
    BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
    ASSERT_EQ(bus.types, std::vector<UIEventType>{UIEventType::CLEANUP_CALENDAR});
    EXPECT_EQ(std::any_cast<RvWizardController*>(bus.sources.front()), &wizard);
    EXPECT_EQ(wizard.closing, 1);
}

// On a publish page, Finish is labelled "Publish". Pressing it starts the page's finish work
// instead of completing. Completion waits until the page sets can-finish, and then the window
// closes.
TEST_F(RvWizardControllerTest, PublishPageFinishesOnceItsUploadIsDoneAndKeepsItsText) {
    TestWizard w;
    auto* first = new TestPage("f", "1");
    first->setIsFirstPage(true);
    auto* publish = new TestPage("p", "2");
    publish->setIsPublishPage(true);
    auto* after = new TestPage("a", "3");
    w.addNavigationProperty(PageNavigationProperty(first, publish));
    w.addNavigationProperty(PageNavigationProperty(publish, after));
    w.start(first, {first, publish, after});
    w.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(w.finishButton()->text(), QStringLiteral("Publish"));
    EXPECT_TRUE(w.finishButton()->isVisible());
    EXPECT_TRUE(w.cancelButton()->isVisible());
    EXPECT_FALSE(w.nextButton()->isEnabled());

    w.actionPerformed(QStringLiteral("FINISH"));
    EXPECT_EQ(publish->finishWorkStarted, 1);
    publish->setCanCancel(false);
    // The button updates arrive later, so they are polled for up to 5000 ms.
    EXPECT_TRUE(QTest::qWaitFor([&w] { return !w.cancelButton()->isEnabled(); }, 5000));
    EXPECT_EQ(w.completed, 0);
    publish->setIsCanFinish(true);
    EXPECT_TRUE(QTest::qWaitFor([&w] { return w.completed == 1; }, 5000));
    EXPECT_FALSE(w.getWindow()->isVisible());

    // The window is reopened and the flags reset, so NEXT can leave the publish page. The label
    // stays "Publish" on the following page.
    w.setVisible(true);
    publish->setIsCanFinish(false);
    publish->setCanCancel(true);
    w.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(w.getCurrentPage(), after);
    EXPECT_EQ(w.finishButton()->text(), QStringLiteral("Publish"));
    w.setVisible(false);
}

class StepListTest : public ::testing::Test {
protected:
    // Three step headings; p2 and p3 each start a new step, so every NEXT into them moves the
    // heading on by one.
    void SetUp() override {
        for (auto* key : {"wizard.frw.step.1", "wizard.frw.step.2", "wizard.frw.step.6"})
            steps.append(std::make_shared<RvWizardStep>(QString::fromLatin1(key)));
        p1 = new TestPage("one", "1");
        p1->setIsFirstPage(true);
        p2 = new TestPage("two", "2");
        p2->setIsNewStep(true);
        p3 = new TestPage("three", "3");
        p3->setIsNewStep(true);
        p3->setIsLastPage(true);
        wizard.addNavigationProperty(PageNavigationProperty(p1, p2));
        wizard.addNavigationProperty(PageNavigationProperty(p2, p3));
        wizard.setSteps(steps);
        wizard.setDefaultStepList(steps);
        wizard.start(p1, {p1, p2, p3});
    }
    void TearDown() override { wizard.setVisible(false); }
    // The current step's heading is the only row drawn in the H3 font.
    bool bold(int row) { return wizard.getStepsPanel()->rowFont(row) == RvFont(RvFont::H3).font(); }

    TestWizard wizard{true, true};
    RvWizardStep::List steps;
    TestPage* p1;
    TestPage* p2;
    TestPage* p3;
};

TEST_F(StepListTest, NextIntoANewStepMovesTheHeadingAndBackReturnsIt) {
    // Row text comes from the locale string for the step's key.
    EXPECT_EQ(wizard.getStepsPanel()->rowText(1), BConfiguration::getLocaleString("wizard.frw.step.2"));
    EXPECT_TRUE(bold(0));
    EXPECT_FALSE(bold(1));
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getSelectedStepIndex(), 1);
    EXPECT_FALSE(bold(0));
    EXPECT_TRUE(bold(1));
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_TRUE(bold(2));
    wizard.actionPerformed(QStringLiteral("BACK"));
    wizard.actionPerformed(QStringLiteral("BACK"));
    EXPECT_EQ(wizard.getSelectedStepIndex(), 0);
    EXPECT_TRUE(bold(0));
    EXPECT_FALSE(bold(1));
    EXPECT_FALSE(bold(2));
}

// With no steps, the panel shows nothing and the index stays at 0 after a NEXT into a new-step
// page.
TEST_F(StepListTest, EmptyStepListShowsNothingAndStaysAtZero) {
    wizard.setSteps({});
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getSelectedStepIndex(), 0);
    EXPECT_TRUE(wizard.getStepsPanel()->getSteps().isEmpty());
}

// There are two new-step pages but only two steps, so the index stops at 1 instead of running past
// the end.
TEST_F(StepListTest, MoreNewStepPagesThanStepsStaysInsideTheList) {
    wizard.setSteps({steps[0], steps[1]});
    wizard.actionPerformed(QStringLiteral("NEXT"));
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getSelectedStepIndex(), 1);
    EXPECT_TRUE(bold(1));
}

TEST(RvWizardPanelTest, IndexStringAndOwnedKeys) {
    struct Case {
        int index;
        const char* suffix;
    };
    // Index 0 gives no suffix; index n gives ".n".
    for (const auto& c : {Case{0, ""}, Case{1, ".1"}, Case{2, ".2"}}) {
        TestPage page("k", "v", c.index);
        EXPECT_EQ(page.getIndexString(), QString::fromLatin1(c.suffix));
    }
    // A page that keeps the base's getValues(n) has Back remove all its keys.
    class PlainPage : public RvWizardPanel {
    public:
        using RvWizardPanel::getValues;
        WizardValues getValues() override { return {{"x", 1}, {"y", 2}}; }
        bool isPageValid() override { return true; }
        void setValues(const WizardValues&) override {}
    } plain;
    // The base getValues(n) returns everything from getValues() for both -1 and 0.
    EXPECT_EQ(plain.getValues(-1), plain.getValues());
    EXPECT_EQ(plain.getValues(0), plain.getValues());
}

// Connectors with a source name come first, sorted regardless of case. Those with no source or an
// empty name follow, in an order the test leaves unchecked.
TEST(RvWizardPanelTest, SourceComparatorPutsConnectorsWithoutSourceNameLast) {
    auto make = [](const QString& sourceName) {
        auto c = std::make_shared<BrCalendar>();
        if (!sourceName.isNull()) c->getSyncSources().append(std::make_shared<SyncSource>(sourceName));
        return c;
    };
    WizardCalendarList list{make(QString()), make("beta"), make(""), make("Alpha"), make("gamma")};
    std::sort(list.begin(), list.end(), RvWizardPanel::SourceComparator());
    QStringList names;
    for (const auto& c : list) names << (c->getSyncSources().isEmpty() ? QStringLiteral("-") : c->getSyncSources().first()->getName());
    EXPECT_EQ(names.mid(0, 3), (QStringList{"Alpha", "beta", "gamma"}));
}

TEST(RvWizardPanelTest, CalendarListKeepsOneTickTicksAllAndItsButtonsSendTheirCommands) {
    class ListPage : public TestPage {
    public:
        ListPage() : TestPage("k", "v") {
            list = new QListWidget(this);
            for (const char* name : {"a", "b", "c"}) {
                auto* item = new QListWidgetItem(QString::fromLatin1(name), list);
                item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
                item->setCheckState(Qt::Unchecked);
            }
            // A user tick clears any other tick and calls the callback once. Ticking a then c
            // counts 2 changes, because clearing a does not count; unticking c makes 3. Changes
            // made while filling is true are ignored.
            allowOneTick(list, filling, [this] { ++changes; });
            // Returns the select-all and clear buttons, each sized 21 by 21, which pass their
            // commands to the callback.
            std::tie(selectAll, clearAll) = createSelectionButtons(21, [this](const QString& command) { commands << command; });
        }
        QStringList ticked() const {
            QStringList names;
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->checkState() == Qt::Checked) names << list->item(i)->text();
            return names;
        }
        using TestPage::tickAll;
        QListWidget* list;
        QPushButton* selectAll;
        QPushButton* clearAll;
        bool filling = false;
        int changes = 0;
        QStringList commands;
    } page;

    page.list->item(0)->setCheckState(Qt::Checked);
    page.list->item(2)->setCheckState(Qt::Checked);
    EXPECT_EQ(page.ticked(), QStringList{"c"});
    EXPECT_EQ(page.changes, 2);
    page.list->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(page.ticked().isEmpty());
    EXPECT_EQ(page.changes, 3);
    // The page's own changes (a fill, select all) are left alone.
    page.filling = true;
    page.list->item(0)->setCheckState(Qt::Checked);
    page.list->item(1)->setCheckState(Qt::Checked);
    page.filling = false;
    EXPECT_EQ(page.ticked(), (QStringList{"a", "b"}));
    EXPECT_EQ(page.changes, 3);
    // Select all passes over an item that cannot be ticked; clear takes every tick off.
    page.list->item(1)->setFlags(Qt::ItemIsUserCheckable);
    page.list->item(1)->setCheckState(Qt::Unchecked);
    page.tickAll(page.list, page.filling, true);
    EXPECT_EQ(page.ticked(), (QStringList{"a", "c"}));
    page.list->item(1)->setCheckState(Qt::Checked);
    page.tickAll(page.list, page.filling, false);
    EXPECT_TRUE(page.ticked().isEmpty());
    EXPECT_FALSE(page.filling);

    QTest::mouseClick(page.selectAll, Qt::LeftButton);
    QTest::mouseClick(page.clearAll, Qt::LeftButton);
    EXPECT_EQ(page.commands, (QStringList{"SELECT_ALL_CALENDARS", "CLEAR_SELECTION"}));
    EXPECT_EQ(page.selectAll->size(), QSize(21, 21));
}

// The highest numeric suffix wins, not the highest string: "hub.calendar10" (10) beats
// "hub.calendar2" and the bare key. A bare key alone gives its own value, and a prefix with no
// matching key gives an invalid QVariant.
TEST(RvWizardPanelTest, LatestTakesTheHighestNumberedKey) {
    const WizardValues values{{"hub.calendar", 0}, {"hub.calendar2", 2}, {"hub.calendar10", 10}, {"other", 99}};
    EXPECT_EQ(RvWizardPanel::getLatest(values, "hub.calendar").toInt(), 10);
    EXPECT_EQ(RvWizardPanel::getLatest({{"hub.calendar", 5}}, "hub.calendar").toInt(), 5);
    EXPECT_FALSE(RvWizardPanel::getLatest(values, "none").isValid());
}

} // namespace
} // namespace brelvo
