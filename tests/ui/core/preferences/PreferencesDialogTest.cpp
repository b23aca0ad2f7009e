/*
 * Drives the preferences dialog and its pages through their widget accessors, then checks what the
 * settings store holds after OK, Apply, the close button or Escape. The first fixture points the
 * analytics and website endpoints at local fake HTTP servers and replaces the schedule restarter
 * with a counter. It also answers each option box request with the button index in answer and
 * records the request in asked, so a test can both steer the questions and count them. TearDown
 * undoes each of these hooks so singletons such as the proxy settings do not carry into the next
 * test. The second fixture builds single pages without a dialog and checks them through setValues
 * and getValues.
 */
#include "UI/PreferencesDialog.h"
#include "ui/core/wizards/ProxyPreferencesDialog.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/business/BConfiguration.h"
#include "core/util/Endpoints.h"
#include "core/util/InMemoryRegistry.h"
#include "core/util/Platform.h"
#include "core/util/SystemProperties.h"
#include "service/RegistryHandler.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/preferences/panels/DuplicateRemovalPanel.h"
#include "ui/core/preferences/panels/DuplicateRemovalPreferencesPanel.h"
#include "ui/core/preferences/panels/GeneralPreferencesPanel.h"
#include "ui/core/preferences/panels/NetworkPreferencesPanel.h"
#include "ui/core/preferences/panels/ProxyPanel.h"
#include "ui/core/preferences/panels/StartupPanel.h"
#include "ui/core/preferences/panels/SyncTimeFramePanel.h"
#include "ui/core/preferences/panels/SynchronizationPanel.h"
#include "ui/core/preferences/panels/SynchronizationPreferencesPanel.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "support/FakeHttpServer.h"
#include "support/FakeProxyServer.h"
#include "support/StoreFixture.h"
#include "support/UsageReports.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using Values = QMap<QString, QString>;

// The hooks installed in SetUp capture this and write into restarts and asked, so a test can set
// answer before a question is asked and read both counters afterwards.
class PreferencesDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Analytics state is reset before the endpoint is redirected, so the reports a test reads
        // come only from its own dialog.
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), tracker.url());
        Endpoints::setForTesting(QStringLiteral("brelvo.website"), maker.url());
        // Apply and OK call this hook instead of restarting a real schedule, so restarts tells
        // whether a restart happened once or not at all.
        UIPreferencesDialog::setScheduleRestarter([this] { ++restarts; });
        // Each question is recorded and answered with the index in answer; by the close-button
        // cases below, 0 is yes, 1 is no and 2 is cancel for the save question.
        boxes = std::make_unique<ScopedOptionPaneAnswerer>([this](const OptionBoxRequest& r) {
            asked.push_back(r);
            return OptionBoxAnswer::button(answer);
        });
    }
    void TearDown() override {
        // The dialog hooks are reset first because the restarter lambda captures this and must not
        // outlive the fixture.
        UIPreferencesDialog::resetForTesting();
        UIAnalyticsController::resetForTesting();
        RegistryHandler::resetForTesting();
        Platform::resetForTesting();
        // Clears a proxy that a passing proxy test put in force, so http.proxyHost from one test
        // does not show through in the next.
        BConfiguration::clearProxySettings();
        Endpoints::resetForTesting();
    }
    static BConfiguration& conf() { return BConfiguration::getInstance(); }
    // The caller owns the returned dialog; processing events after show lets the pages load from
    // the store before a test touches any widget.
    std::unique_ptr<PreferencesDialog> open() {
        auto dialog = std::make_unique<PreferencesDialog>(nullptr);
        dialog->show();
        QApplication::processEvents();
        return dialog;
    }
    // qobject_cast gives null when the page at index is not a Page, so the index must follow the
    // order the first test asserts: 0 duplication, 1 synchronization, 2 network, 3 general.
    template <class Page>
    static Page* page(PreferencesDialog& dialog, int index) {
        return qobject_cast<Page*>(dialog.contentPanels().at(index));
    }
    // Sends a close event the way the title-bar button would; unlike Escape, this path asks the
    // save question when something has changed.
    static void closeWithButton(QDialog& dialog) {
        QCloseEvent event;
        QApplication::sendEvent(&dialog, &event);
    }
    // Returns the action names the analytics controller has sent to the fake tracker since its
    // last clearRequests.
    QStringList reports() { return test::reportedActions(tracker); }

    test::FakeHttpServer tracker;
    test::FakeHttpServer maker;
    test::StoreFixture fixture;
    int restarts = 0;
    // Button index returned to every question; it stays 0 unless a test sets it.
    int answer = 0;
    std::unique_ptr<ScopedOptionPaneAnswerer> boxes;
    std::vector<OptionBoxRequest> asked;
};

// The pages, their list entries, the fixed size and the title are checked first, then a switch by
// action name and a jump back to the first page.
TEST_F(PreferencesDialogTest, ListsTheFourPagesInOrderAndJumpsToDuplication) {
    auto dialog = open();
    ASSERT_EQ(dialog->contentPanels().size(), 4);
    const PreferencesPanel::PreferenceType kinds[] = {PreferencesPanel::PreferenceType::DUPLICATION, PreferencesPanel::PreferenceType::SYNCHRONIZATION,
                                                      PreferencesPanel::PreferenceType::NETWORK, PreferencesPanel::PreferenceType::GENERAL};
    const QStringList texts{QStringLiteral("Duplication"), QStringLiteral("Synchronization"), QStringLiteral("Network"), QStringLiteral("Application")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(dialog->contentPanels()[i]->getPreferenceType(), kinds[i]);
        EXPECT_EQ(dialog->preferenceList()->item(i)->text(), texts[i]);
    }
    EXPECT_EQ(dialog->size(), QSize(530, 460));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Preferences"));

    dialog->actionPerformed(QStringLiteral("SWITCH_CONTENT_12")); // only the last digit counts
    EXPECT_EQ(dialog->currentIndex(), 2);
    // jumpToDuplication moves the page stack and the list selection together, and hides the page
    // that was showing before.
    dialog->jumpToDuplication();
    EXPECT_EQ(dialog->currentIndex(), 0);
    EXPECT_EQ(dialog->preferenceList()->currentRow(), 0);
    EXPECT_TRUE(dialog->contentPanels()[0]->isVisible());
    EXPECT_FALSE(dialog->contentPanels()[2]->isVisible());
}

TEST_F(PreferencesDialogTest, LoadingChangesNothingAndAnUntouchedDialogClosesWithoutAQuestion) {
    // Stored values that differ from the widget defaults must load without counting as a change;
    // otherwise Apply would be enabled and closing would ask.
    conf().set(QStringLiteral("sync_time"), QStringLiteral("60"));
    conf().set(QStringLiteral("proxy.enabled"), QStringLiteral("true"));
    auto dialog = open();
    EXPECT_FALSE(dialog->applyButton()->isEnabled());
    EXPECT_FALSE(dialog->isChangeMade());
    closeWithButton(*dialog);
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(dialog->isVisible());
}

// Two dialogs in turn: a changed time frame alone stores its offset without a restart, while a
// changed frequency restarts once on Apply and not again on the OK that follows.
TEST_F(PreferencesDialogTest, OnlyAChangedFrequencyRestartsTheScheduleAndOnlyOnce) {
    {
        auto dialog = open();
        auto* frame = page<SynchronizationPreferencesPanel>(*dialog, 1)->timeFramePanel();
        frame->preBox()->setCurrentIndex(2); // 1 Week before today
        EXPECT_TRUE(dialog->applyButton()->isEnabled());
        dialog->okButton()->click();
        EXPECT_FALSE(dialog->isVisible());
        // The one-week-before choice is stored as a negative day count.
        EXPECT_EQ(conf().get(QStringLiteral("sync_start_offset")), QStringLiteral("-7"));
        EXPECT_EQ(restarts, 0);
    }
    {
        auto dialog = open();
        auto* frequency = page<SynchronizationPreferencesPanel>(*dialog, 1)->synchronizationPanel()->frequencyBox();
        frequency->setCurrentIndex(4); // 1 Hour
        dialog->applyButton()->click();
        EXPECT_EQ(restarts, 1);
        EXPECT_FALSE(dialog->applyButton()->isEnabled());
        // Index 4 of the frequency box is stored as 60, the minute count of one hour.
        EXPECT_EQ(conf().get(QStringLiteral("sync_time")), QStringLiteral("60"));
        dialog->okButton()->click(); // nothing changed since Apply
        EXPECT_EQ(restarts, 1);
        EXPECT_FALSE(dialog->isVisible());
    }
}

TEST_F(PreferencesDialogTest, CloseButtonAfterAChangeAsksAndYesStoresWithoutARestart) {
    // answer picks the button in the save question: yes stores and closes, no closes without
    // storing, and cancel keeps the dialog open with nothing stored.
    const struct {
        const char* name;
        int answer;
        bool stored;
        bool stillOpen;
    } cases[] = {{"yes", 0, true, false}, {"no", 1, false, false}, {"cancel", 2, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from sync_time 0 so that index 1 is a change; the yes case shows that
        // index 1 is stored as 5.
        conf().set(QStringLiteral("sync_time"), QStringLiteral("0"));
        asked.clear();
        answer = c.answer;
        auto dialog = open();
        page<SynchronizationPreferencesPanel>(*dialog, 1)->synchronizationPanel()->frequencyBox()->setCurrentIndex(1);
        closeWithButton(*dialog);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, QStringLiteral("Save Preferences"));
        EXPECT_EQ(conf().get(QStringLiteral("sync_time")), c.stored ? QStringLiteral("5") : QStringLiteral("0"));
        EXPECT_EQ(dialog->isVisible(), c.stillOpen);
        // Even a stored frequency change from the close question does not restart the schedule;
        // only Apply and OK do, as the test above shows.
        EXPECT_EQ(restarts, 0);
    }
}

// On OK, a proxy choice with no host fails its connection test, and then nothing from any page is
// stored, not even the duplicate-removal change; the network page is brought forward.
TEST_F(PreferencesDialogTest, FailedProxyTestStoresNothingAndShowsTheNetworkPage) {
    conf().set(QStringLiteral("dup_removal.automatic"), QStringLiteral("true"));
    auto dialog = open();
    page<DuplicateRemovalPreferencesPanel>(*dialog, 0)->duplicateRemovalPanel()->removeDupsCheckBox()->setChecked(false);
    auto* proxy = page<NetworkPreferencesPanel>(*dialog, 2)->proxyPanel();
    proxy->proxyButton()->click(); // proxy without a host
    dialog->okButton()->click();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, QStringLiteral("Proxy Validation Error"));
    EXPECT_EQ(asked[0].message, QStringLiteral("There was an error establishing an Internet connection"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->currentIndex(), 2);
    EXPECT_EQ(conf().get(QStringLiteral("dup_removal.automatic")), QStringLiteral("true"));
    // EXPECT_NE because the key may be absent or false after a failed test; in either case no
    // proxy was stored.
    EXPECT_NE(conf().get(QStringLiteral("proxy.enabled")), QStringLiteral("true"));
}

// With a local fake proxy listening, the connection test passes without a question; OK stores the
// proxy, the HTTPS port matches the HTTP one, and the host is put into the system properties.
TEST_F(PreferencesDialogTest, ProxyThatAnswersIsStoredAndPutInForce) {
    test::FakeProxyServer proxyServer;
    auto dialog = open();
    auto* proxy = page<NetworkPreferencesPanel>(*dialog, 2)->proxyPanel();
    proxy->proxyButton()->click();
    proxy->httpHostField()->setText(QStringLiteral("127.0.0.1"));
    proxy->httpPortField()->setText(QString::number(proxyServer.port()));
    dialog->okButton()->click();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(conf().get(QStringLiteral("proxy.enabled")), QStringLiteral("true"));
    EXPECT_EQ(conf().get(QStringLiteral("proxy.https_port")), QString::number(proxyServer.port()));
    EXPECT_EQ(SystemProperties::get(QStringLiteral("http.proxyHost")), QStringLiteral("127.0.0.1"));
}

TEST_F(PreferencesDialogTest, StartAtLogOnIsWrittenAndReportedOnlyOnWindows) {
    // The start-up choice is stored on every platform, but only a Windows OS name writes a
    // registry value and reports the analytics action.
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(windows ? "Windows" : "Linux");
        Platform::setOsNameForTesting(windows ? QStringLiteral("Windows 10") : QStringLiteral("Linux"));
        // A fresh in-memory registry for each pass, so valueCount counts only this dialog's write.
        auto registry = std::make_shared<InMemoryRegistry>();
        RegistryHandler::setRegistryForTesting(registry);
        conf().set(QStringLiteral("startup.default_startup"), QStringLiteral("false"));
        // Cleared so that each pass judges only the reports its own dialog sent.
        tracker.clearRequests();
        auto dialog = open();
        page<GeneralPreferencesPanel>(*dialog, 3)->startupPanel()->startupCheckBox()->setChecked(true);
        dialog->okButton()->click();
        EXPECT_EQ(conf().get(QStringLiteral("startup.default_startup")), QStringLiteral("true"));
        EXPECT_EQ(registry->valueCount(), windows ? 1 : 0);
        EXPECT_EQ(reports().contains(QStringLiteral("PREFERENCES_STARTWITHWINDOWS_TRUE")), windows);
    }
}

// Escape rejects the dialog directly: no save question is asked and the index 3 choice, stored as
// 30, never reaches the store.
TEST_F(PreferencesDialogTest, EscapeClosesWithoutAskingAfterChanges) {
    auto dialog = open();
    page<SynchronizationPreferencesPanel>(*dialog, 1)->synchronizationPanel()->frequencyBox()->setCurrentIndex(3);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(asked.empty());
    EXPECT_NE(conf().get(QStringLiteral("sync_time")), QStringLiteral("30"));
}

// The first-run proxy dialog reads any proxy.enabled other than false as a proxy. It stores
// nothing until a connection test passes, then stores all seven proxy keys at once.
TEST_F(PreferencesDialogTest, FirstRunProxyDialogStoresEveryKeyOnlyAfterATest) {
    conf().set(QStringLiteral("proxy.enabled"), QStringLiteral("maybe"));
    conf().set(QStringLiteral("proxy.http_host"), QString());
    ProxyPreferencesDialog dialog(nullptr, false);
    dialog.show();
    EXPECT_TRUE(dialog.proxyPanel()->proxyButton()->isChecked()) << "any value but false reads as a proxy here";

    // A proxy without a host fails the test and keeps the dialog open.
    dialog.okButton()->click();
    ASSERT_EQ(asked.size(), 1u);
    // The message here ends with a full stop, unlike the preferences dialog's error in the failed
    // proxy test above.
    EXPECT_EQ(asked[0].message, QStringLiteral("There was an error establishing an Internet connection."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(conf().get(QStringLiteral("proxy.enabled")), QStringLiteral("maybe"));

    // The direct connection reaches the test page: all seven keys are stored.
    dialog.proxyPanel()->directButton()->click();
    dialog.proxyPanel()->userField()->setText(QStringLiteral("ada"));
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    // getAll takes a snapshot of the whole store, so the presence of keys can be checked, not only
    // their values.
    const Values stored = conf().getAll();
    EXPECT_EQ(stored.value(QStringLiteral("proxy.enabled")), QStringLiteral("false"));
    for (const char* key : {"proxy.http_host", "proxy.http_port", "proxy.https_host", "proxy.https_port", "proxy.user", "proxy.password"})
        EXPECT_TRUE(stored.contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(stored.value(QStringLiteral("proxy.user")), QStringLiteral("ada"));
}

// The pages on their own: what a settings map shows and what the page writes back.
class PreferencePagesTest : public ::testing::Test {
protected:
    // OS names set by the start-up cases are reset so that later tests see the real platform.
    void TearDown() override { Platform::resetForTesting(); }
    test::StoreFixture fixture;
};

// Only the exact lower-case word true checks a box; an absent start-up key defaults to checked,
// and a Mac OS name keeps the start-up box off even for true while minimize still follows the
// store.
TEST_F(PreferencePagesTest, StartupBoxesReadOnlyAnExactTrue) {
    const struct {
        const char* name;
        const char* os;
        Values values;
        bool startup;
        bool minimize;
    } cases[] = {
        {"absent", "Windows 7", {}, true, false},
        {"other case", "Windows 7", {{"startup.default_startup", "TRUE"}, {"startup.default_minimize", "TRUE"}}, false, false},
        {"mac", "Mac OS X", {{"startup.default_startup", "true"}, {"startup.default_minimize", "true"}}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Platform::setOsNameForTesting(QString::fromLatin1(c.os));
        StartupPanel panel;
        panel.setValues(c.values);
        EXPECT_EQ(panel.startupCheckBox()->isChecked(), c.startup);
        EXPECT_EQ(panel.minimizedCheckBox()->isChecked(), c.minimize);
        const Values written = panel.getValues();
        // In each case getValues writes three keys: start-up, minimize and always on top.
        EXPECT_EQ(written.size(), 3);
        EXPECT_EQ(written.value(QStringLiteral("startup.default_startup")), c.startup ? QStringLiteral("true") : QStringLiteral("false"));
    }
    // always_on_top reads differently: an absent key leaves the box as it was, while any word
    // other than true unchecks it.
    StartupPanel panel;
    panel.onTopCheckBox()->setChecked(true);
    panel.setValues({});
    EXPECT_TRUE(panel.onTopCheckBox()->isChecked()) << "an absent key keeps the box";
    panel.setValues({{QStringLiteral("always_on_top"), QStringLiteral("yes")}});
    EXPECT_FALSE(panel.onTopCheckBox()->isChecked());
}

// The speed slider moves in steps of ten: a stored speed s shows as (s-1)*10, so 2 shows 10, and
// writes back slider/10+1. A speed past the end clamps to 40 and writes 5, and no speed shows 20
// and writes 3. A frequency not in the list shows On demand, a start offset gains its minus sign,
// and an end offset is kept as stored.
TEST_F(PreferencePagesTest, SynchronizationPageReadsAndWritesItsFourKeys) {
    const struct {
        const char* name;
        Values values;
        QString frequency;
        int slider;
        QString start;
        QString end;
    } cases[] = {
        {"nothing stored", {}, QStringLiteral("On demand"), 20, QString(), QString()},
        {"install defaults", {{"sync_time", "60"}, {"sync_speed", "2"}}, QStringLiteral("1 Hour"), 10, QString(), QString()},
        {"unlisted frequency", {{"sync_time", "15"}}, QStringLiteral("On demand"), 20, QString(), QString()},
        {"speed beyond the end", {{"sync_speed", "9"}}, QStringLiteral("On demand"), 40, QString(), QString()},
        {"offset without minus", {{"sync_start_offset", "7"}, {"sync_end_offset", "999"}}, QStringLiteral("On demand"), 20, QStringLiteral("-7"),
         QStringLiteral("999")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SynchronizationPreferencesPanel panel;
        panel.setValues(c.values);
        EXPECT_EQ(panel.synchronizationPanel()->frequencyBox()->currentText(), c.frequency);
        EXPECT_EQ(panel.synchronizationPanel()->speedSlider()->value(), c.slider);
        const Values written = panel.getValues();
        EXPECT_EQ(written.value(QStringLiteral("sync_speed")), QString::number(c.slider / 10 + 1));
        EXPECT_EQ(written.value(QStringLiteral("sync_start_offset")), c.start);
        EXPECT_EQ(written.value(QStringLiteral("sync_end_offset")), c.end);
        // The start offset key is written even when its value is empty.
        EXPECT_TRUE(written.contains(QStringLiteral("sync_start_offset")));
    }
    // On their own, the time-frame boxes begin with an All entry, and the week choices sit at
    // index 2.
    SyncTimeFramePanel frame;
    EXPECT_EQ(frame.preBox()->itemText(0), QStringLiteral("All before today"));
    EXPECT_EQ(frame.postBox()->itemText(2), QStringLiteral("1 Week after today"));
}

// The criteria boxes are enabled only while automatic removal is on. Summary and date/time are
// always checked and never editable, and a criterion stored as TRUE reads as off.
TEST_F(PreferencePagesTest, DuplicateRemovalCriteriaFollowTheSwitch) {
    DuplicateRemovalPanel panel;
    panel.setValues({});
    EXPECT_TRUE(panel.removeDupsCheckBox()->isChecked());
    EXPECT_FALSE(panel.originalCalendarCheckBox()->isChecked()) << "checked when built, but absent reads as off";
    EXPECT_TRUE(panel.locationCheckBox()->isEnabled());

    panel.setValues({{QStringLiteral("dup_removal.automatic"), QStringLiteral("false")}, {QStringLiteral("dup_removal.match.location"), QStringLiteral("true")},
                     {QStringLiteral("dup_removal.match.attendees"), QStringLiteral("TRUE")}});
    for (QWidget* w : {static_cast<QWidget*>(panel.originalCalendarCheckBox()), static_cast<QWidget*>(panel.locationCheckBox()),
                       static_cast<QWidget*>(panel.attendeesCheckBox()), static_cast<QWidget*>(panel.criteriaLabel())})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_FALSE(panel.attendeesCheckBox()->isChecked());
    // The criteria are still written while disabled, so getValues returns all four keys whatever
    // the switch is.
    EXPECT_EQ(panel.getValues(), (Values{{QStringLiteral("dup_removal.automatic"), QStringLiteral("false")},
                                         {QStringLiteral("dup_removal.match.original_calendar"), QStringLiteral("false")},
                                         {QStringLiteral("dup_removal.match.location"), QStringLiteral("true")},
                                         {QStringLiteral("dup_removal.match.attendees"), QStringLiteral("false")}}));
    for (QCheckBox* required : {panel.summaryCheckBox(), panel.dateTimeCheckBox()}) {
        EXPECT_TRUE(required->isChecked());
        EXPECT_FALSE(required->isEnabled());
    }
    // Clicking the switch back on enables the criteria again without a new setValues.
    panel.removeDupsCheckBox()->click();
    EXPECT_TRUE(panel.locationCheckBox()->isEnabled());
}

TEST_F(PreferencePagesTest, ProxyPanelShowsWritesAndComparesTheStoredProxy) {
    ProxyPanel panel;
    // With a direct connection only proxy.enabled is written, and the host fields are disabled.
    panel.setValues({{QStringLiteral("proxy.enabled"), QStringLiteral("false")}});
    EXPECT_TRUE(panel.directButton()->isChecked());
    EXPECT_TRUE(panel.sameForAllCheckBox()->isChecked());
    EXPECT_FALSE(panel.httpHostField()->isEnabled());
    EXPECT_FALSE(panel.isProxySettingsChanged());
    EXPECT_EQ(panel.getValues(), (Values{{QStringLiteral("proxy.enabled"), QStringLiteral("false")}}));

    // Separate HTTPS values show, stay disabled under "same for all", and are written over.
    panel.setValues({{QStringLiteral("proxy.enabled"), QStringLiteral("true")}, {QStringLiteral("proxy.http_host"), QStringLiteral("p")},
                     {QStringLiteral("proxy.http_port"), QStringLiteral("8080")}, {QStringLiteral("proxy.https_host"), QStringLiteral("s")}});
    EXPECT_EQ(panel.httpsHostField()->text(), QStringLiteral("s"));
    EXPECT_FALSE(panel.httpsHostField()->isEnabled());
    // Under same for all, getValues writes the HTTP host over the HTTPS one, so p is written, not
    // the s shown on screen.
    EXPECT_EQ(panel.getValues().value(QStringLiteral("proxy.https_host")), QStringLiteral("p"));
    EXPECT_TRUE(panel.isProxySettingsChanged()) << "the HTTPS values on screen now differ";

    // Reloaded without HTTPS keys, then unticking same for all enables the HTTPS fields for
    // editing.
    panel.setValues({{QStringLiteral("proxy.enabled"), QStringLiteral("true")}, {QStringLiteral("proxy.http_host"), QStringLiteral("p")},
                     {QStringLiteral("proxy.http_port"), QStringLiteral("8080")}});
    panel.sameForAllCheckBox()->click();
    EXPECT_TRUE(panel.httpsHostField()->isEnabled());
    EXPECT_FALSE(panel.isProxySettingsChanged()) << "empty HTTPS fields match absent stored ones";
    panel.httpsHostField()->setText(QStringLiteral("other"));
    EXPECT_TRUE(panel.isProxySettingsChanged());

    // Switching back to direct drops every other proxy key from getValues, even though the fields
    // still hold text.
    panel.directButton()->click();
    EXPECT_EQ(panel.getValues(), (Values{{QStringLiteral("proxy.enabled"), QStringLiteral("false")}}));

    // Port fields take digits up to 65535 only.
    QTest::keyClicks(panel.httpPortField(), QStringLiteral("x"));
    panel.httpPortField()->clear();
    panel.proxyButton()->click();
    // The letter is rejected and so is the last 6, because 65536 would pass 65535, which leaves
    // 6553.
    QTest::keyClicks(panel.httpPortField(), QStringLiteral("6a5536"));
    EXPECT_EQ(panel.httpPortField()->text(), QStringLiteral("6553"));
}

// testZovadivion checks a connection to the fake website through the proxy on screen, then puts
// the stored proxy back into the system properties whatever the outcome.
TEST_F(PreferencePagesTest, ConnectionTestGoesThroughTheProxyOnScreenAndPutsTheStoredOneBack) {
    test::FakeHttpServer maker;
    test::FakeProxyServer proxyServer;
    Endpoints::setForTesting(QStringLiteral("brelvo.website"), maker.url());
    // A stored proxy that points elsewhere is put in force first, so each case can check it was
    // put back.
    BConfiguration::getInstance().set(QStringLiteral("proxy.enabled"), QStringLiteral("true"));
    BConfiguration::getInstance().set(QStringLiteral("proxy.http_host"), QStringLiteral("stored.example"));
    BConfiguration::getInstance().set(QStringLiteral("proxy.http_port"), QStringLiteral("3128"));
    BConfiguration::getInstance().setProxySettings();
    ProxyPanel panel;
    const struct {
        const char* name;
        bool proxy;
        QString host;
        QString port;
        bool ok;
    } cases[] = {
        {"direct", false, QString(), QString(), true},
        {"live proxy", true, QStringLiteral("127.0.0.1"), QString::number(proxyServer.port()), true},
        {"closed port", true, QStringLiteral("127.0.0.1"), QStringLiteral("1"), false},
        {"no host", true, QString(), QString::number(proxyServer.port()), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (c.proxy ? panel.proxyButton() : panel.directButton())->click();
        panel.httpHostField()->setText(c.host);
        panel.httpPortField()->setText(c.port);
        EXPECT_EQ(panel.testZovadivion(), c.ok);
        EXPECT_EQ(SystemProperties::get(QStringLiteral("http.proxyHost")), QStringLiteral("stored.example"));
    }
    // Reset here because this fixture's TearDown resets only the platform.
    Endpoints::resetForTesting();
    BConfiguration::clearProxySettings();
}

} // namespace
} // namespace brelvo
