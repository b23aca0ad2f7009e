/*
 * Runs the share wizard against a fake Hub on a local test server. The account page checks the
 * login there, the publishing page sends a create request, and the connector is then linked to the
 * calendar the Hub returned. FakeHub answers each path with scripted statuses and, under its
 * mutex, records create bodies and inserted summaries. BusRecorder keeps only sync and refresh
 * events, and a recording URL opener stands in for the browser. Tests walk the wizard with
 * actionPerformed or clicks, then read the store, the fake's records, the opened URLs and the bus;
 * pass() runs one real synchronization so events reach the fake.
 */
#include "UI/wizards/share/CalendarShareWizard.h"

#include "UI/WizardLauncher.h"
#include "UI/wizards/share/ShareFinishPage.h"
#include "UI/wizards/share/ShareNotice.h"
#include "UI/wizards/share/SharePublishingPage.h"
#include "UI/wizards/share/ShareStartPage.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/source/hub/HubLoadTask.h"
#include "core/source/hub/transform/HubDomUtil.h"
#include "core/source/hub/transform/IcslDomUtil.h"
#include "core/synchronize/BCalendarSyncStore.h"
#include "core/synchronize/BEventSyncStore.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/Clock.h"
#include "core/util/EncryptionUtils.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"
#include "support/RecordingUrlOpener.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"
#include "support/TimedEvent.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/wizards/common/BrelvoAccountPage.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>
#include <QUrl>
#include <gtest/gtest.h>
#include <mutex>

namespace brelvo {
namespace {

using test::formDecoded;

using test::FakeAnswer;

// The fake Hub stamps each inserted event's lastModified with this same time.
constexpr qint64 NOW = 1773144000000; // 2026-03-10 12:00 UTC
// The fake's server-time answer; the first test also uses it to decrypt the key parameter of the
// permissions URL, so both uses must stay equal.
const QString SERVER_TIME = QStringLiteral("Tue Mar 10 12:00:00 UTC 2026");

// The maker's site and the Hub on 127.0.0.1: it accepts the login "ann"/"pw", creates
// calendars with a scripted status, tells the server time and takes event operations
// for the calendar it created.
class FakeHub {
public:
    // Installs respond as the server's handler, so the server must be built before this object;
    // the fixture declares server before hub.
    explicit FakeHub(test::FakeHttpServer& server) {
        server.setHandler([this](const test::RecordedRequest& request) { return respond(request); });
    }

    // Guards the scripted fields and the records; tests lock it before changing a script.
    std::mutex mutex;
    // 201 answers with the new calendar's path; any other status answers with an empty body.
    int createStatus = 201;
    // Delays the create answer so tests can act while the upload is under way.
    int createDelayMs = 0;
    // Status of the server-time page; one test sets 500 so the password cannot be encrypted.
    int serverTimeStatus = 200;
    QList<QByteArray> createBodies;
    QStringList inserted; // summaries of inserted events

private:
    FakeAnswer respond(const test::RecordedRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        if (request.path == QLatin1String("/brelvoCredential.jsp")) {
            // Only this exact login and password give 1; anything else, missing parameters
            // included, gives 0.
            const bool ann = request.params.value(QStringLiteral("username")) == QLatin1String("ann") &&
                             request.params.value(QStringLiteral("password")) == QLatin1String("pw");
            return FakeAnswer::of(200, ann ? "1" : "0");
        }
        if (request.path == QLatin1String("/pages/server/ServerTime.jsp"))
            return FakeAnswer::of(serverTimeStatus, SERVER_TIME.toUtf8() + "\n");
        // Every create body is kept so tests can count uploads and check that the connector's name
        // was sent.
        if (request.method == "PUT" && request.path == QLatin1String("/user/ann/createCalendar/")) {
            createBodies << request.body;
            FakeAnswer answer = FakeAnswer::of(createStatus, createStatus == 201 ? "/cal/ann/work" : "");
            answer.delayMs = createDelayMs;
            return answer;
        }
        // Describes the created calendar with OWNER access; the first test expects the stored Hub
        // source to carry this name and access level.
        if (request.method == "GET" && request.path == QLatin1String("/user/ann/calendarInfo/work")) {
            return FakeAnswer::of(200,
                                  "<?xml version=\"1.0\"?><root><calendar><calendarName>Work</calendarName><calendarSource>/cal/ann/work</calendarSource>"
                                  "<calendarAccessLevel>OWNER</calendarAccessLevel></calendar></root>",
                                  "text/xml");
        }
        // Matched by suffix so any path prefix works; the calendar is empty, so a pass downloads
        // no events from it.
        if (request.method == "GET" && request.path.endsWith(QLatin1String("/user/ann/getModifiedEvents/work")))
            return FakeAnswer::of(200, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fake Hub//EN\r\nEND:VCALENDAR\r\n", "text/calendar");
        if (request.method == "POST" && request.path == QLatin1String("/user/ann/eventOperation/work")) return operate(request.body);
        // Any other request gets 404.
        return FakeAnswer::of(404, QByteArray());
    }

    // Answers an INSERT_EVENT operation with one 201 eventOperation per SUMMARY line, numbered by
    // the running total of inserts; two events in one call give n1 and n2 under the calendar's
    // path. Unparsable XML or any other operation gets 400.
    FakeAnswer operate(const QByteArray& body) {
        const auto document = HubDomUtil::parse(body);
        if (!document) return FakeAnswer::of(400, QByteArray());
        const pugi::xml_node root = document->document_element();
        if (getName(IcslDomUtil::getOperation(root)) != QLatin1String("INSERT_EVENT")) return FakeAnswer::of(400, QByteArray());
        QString answer = QStringLiteral("<root>");
        for (QString line : IcslDomUtil::getIcsContent(root).split(QLatin1Char('\n'))) {
            // ICS lines end in CRLF; chopping the CR keeps the recorded summary exact.
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            if (!line.startsWith(QLatin1String("SUMMARY:"))) continue;
            // mid(8) skips the 8 characters of SUMMARY: and keeps only the text after it.
            inserted << line.mid(8);
            answer += QStringLiteral("<eventOperation><sourceString>/cal/ann/work/n%1</sourceString><statusCode>201</statusCode>"
                                     "<lastModified>%2</lastModified></eventOperation>")
                          .arg(inserted.size())
                          .arg(NOW);
        }
        return FakeAnswer::of(201, (answer + QStringLiteral("</root>")).toUtf8(), "text/xml");
    }
};

class BusRecorder : public BrelvoEventListener {
public:
    // Keeps only SYNCHRONIZE and REFRESH_CALENDAR, in arrival order, so tests can compare the
    // exact sequence Finish raises.
    void uiEventOccurred(const BrelvoEvent& event) override {
        std::lock_guard<std::mutex> lock(mutex);
        if (event.type == UIEventType::SYNCHRONIZE || event.type == UIEventType::REFRESH_CALENDAR) types.push_back(event.type);
    }
    std::mutex mutex;
    std::vector<UIEventType> types;
};

// The share wizard over a stored connector "Work" with two events, the program's
// calendar manager, a fake Hub and a browser that only records what it is asked to open.
class CalendarShareWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fixed clock keeps event times and the Hub's lastModified in line with NOW.
        Clock::setFixedForTesting(NOW);
        UIAnalyticsController::resetForTesting();
        // The Hub, its pages, the website and the online probe all go to the one fake server;
        // analytics goes to a local port nothing serves.
        for (const char* name : {"hub.host", "hub.pages", "brelvo.website", "online.probe"})
            Endpoints::setForTesting(QString::fromLatin1(name), server.url());
        Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:1"));
        ManagerFactory::setUICalendarMgr(&calendars);
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);

        // Saved before any wizard opens, so the share wizard always starts from a stored
        // connector.
        work = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        BCalendar::getInstance().saveCalendar(work);
        // Two one-hour events, 2 and 5 days after NOW, marked modified before saving; the first
        // test expects a pass to insert both on the Hub.
        for (const auto& [summary, days] : {std::pair{"Planning", 2}, std::pair{"Review", 5}}) {
            const QDateTime start = QDateTime::fromMSecsSinceEpoch(NOW, QTimeZone::utc()).addDays(days);
            auto event = test::timedEvent(QString::fromLatin1(summary), start, start.addSecs(3600), work);
            event->markModified();
            BEvent::getInstance().saveEvent(event);
        }
    }
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        SynchronizationMgr::resetForTesting();
        EventSynchronizer::setEventStore(nullptr);
        TaskFactory::resetForTesting();
        ManagerFactory::resetForTesting();
        UIContactMgr::resetForTesting();
        UIAnalyticsController::resetForTesting();
        Endpoints::resetForTesting();
        Clock::resetForTesting();
    }

    // Start page, then the account page with ann's login, up to the publishing page's
    // first upload.
    void walkToPublishing(CalendarShareWizard& wizard) {
        enterAccount(wizard);
        // This wait returns true once the attempt has ended, failed uploads included, as the
        // failure test relies on.
        ASSERT_TRUE(wizard.publishingPage()->waitForUploadForTesting());
    }
    void enterAccount(CalendarShareWizard& wizard) {
        wizard.actionPerformed(QStringLiteral("NEXT"));
        ASSERT_EQ(wizard.getCurrentPage(), wizard.accountPage());
        BrelvoAccountPage* account = wizard.accountPage();
        // Cleared first because the field may already hold a login, and keyClicks would append to
        // it.
        account->userField()->lineEdit()->clear();
        QTest::keyClicks(account->userField()->lineEdit(), QStringLiteral("ann"));
        QTest::keyClicks(account->passwordField(), QStringLiteral("pw"));
        wizard.actionPerformed(QStringLiteral("NEXT"));
        // Next only starts the check against the fake's credential page; the wait lets it end
        // before the current page is compared.
        ASSERT_TRUE(account->waitForCheckForTesting());
        ASSERT_EQ(wizard.getCurrentPage(), wizard.publishingPage());
    }

    // Reads the store on every call, so the result shows what was saved rather than the in-memory
    // object; returns nullptr when no calendar has that name.
    static std::shared_ptr<BrCalendar> storedNamed(const QString& name) {
        for (const auto& calendar : BCalendar::getInstance().loadCalendars())
            if (calendar->getName() == name) return calendar;
        return nullptr;
    }
    static std::shared_ptr<BrCalendar> storedWork() { return storedNamed(QStringLiteral("Work")); }

    void pass() {
        BConfiguration& config = BConfiguration::getInstance();
        config.set(QStringLiteral("sync_start_offset"), QStringLiteral("-30"));
        config.set(QStringLiteral("sync_end_offset"), QStringLiteral("60"));
        config.set(QStringLiteral("sync_time"), QStringLiteral("60"));
        // Installs the Hub loader and the event and calendar stores the pass uses; TearDown clears
        // the event store, the manager and the task factory again.
        HubLoadTask::install();
        EventSynchronizer::setEventStore(std::make_shared<BEventSyncStore>());
        SynchronizationMgr::setCalendarStore(std::make_shared<BCalendarSyncStore>());
        auto& mgr = SynchronizationMgr::getInstance();
        // Schedules one pass and waits up to 20 seconds for the manager to go idle.
        mgr.schedule(true);
        ASSERT_TRUE(mgr.waitUntilIdleForTesting(20000));
    }

    // Built first, so every later member and every event time uses UTC.
    test::ScopedTimeZone zone{"UTC"};
    test::CipherSettings cipher;
    test::StoreFixture store;
    test::FakeHttpServer server;
    FakeHub hub{server};
    UICalendarMgr calendars;
    // Records the URLs it is asked to open, without starting a browser.
    test::ScopedRecordingUrlOpener browser;
    BusRecorder bus;
    std::shared_ptr<BrCalendar> work;
};

TEST_F(CalendarShareWizardTest, SharingWorkPublishesItOpensItsPermissionsPageAndItsEventsReachTheHub) {
    // Captures the log so the test can check at the end that the encrypted key was never written
    // to it.
    test::LogCapture log;
    CalendarShareWizard wizard(work);
    EXPECT_EQ(wizard.getWindow()->windowTitle(), QStringLiteral("Share Zovadivor"));
    EXPECT_EQ(wizard.startPage()->shareLabel()->text(), QStringLiteral("You have chosen to share "));
    EXPECT_EQ(wizard.startPage()->calendarNameLabel()->text(), QStringLiteral("Work."));
    EXPECT_TRUE(wizard.startPage()->calendarNameLabel()->font().bold());
    EXPECT_FALSE(wizard.backButton()->isEnabled());

    // With the fake accepting, the upload ends and the wizard reaches the finish page without a
    // click.
    walkToPublishing(wizard);
    // The upload moved the wizard on without a click.
    ASSERT_EQ(wizard.getCurrentPage(), wizard.finishPage());
    EXPECT_FALSE(wizard.backButton()->isEnabled());
    EXPECT_TRUE(wizard.finishPage()->explainLabel()->text().contains(QStringLiteral("Your connector, <b>Work</b>, has been successfully published")));
    // Exactly one create request, and it carries the connector's name.
    ASSERT_EQ(hub.createBodies.size(), 1);
    EXPECT_TRUE(hub.createBodies[0].contains("Work"));

    // Stored before Finish: one Hub source more, as the Hub named it.
    const auto stored = storedWork();
    ASSERT_TRUE(stored);
    // The new Hub source has the path and name the fake returned, OWNER access, SYNC, ACTIVE, is
    // shared, has never been synchronized (date 0) and carries the account used on the account
    // page.
    const auto hubSources = stored->getSyncSources(CalendarType::HUB);
    ASSERT_EQ(hubSources.size(), 1);
    const auto& source = *hubSources.first();
    EXPECT_EQ(source.getSource(), QStringLiteral("/cal/ann/work"));
    EXPECT_EQ(source.getName(), QStringLiteral("Work"));
    EXPECT_EQ(source.getAccessLevel(), AccessLevel::OWNER);
    EXPECT_EQ(source.getSyncType(), SyncType::SYNC);
    EXPECT_EQ(source.getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_TRUE(source.isShared());
    EXPECT_EQ(source.getLastSynchronizedDate().toMSecsSinceEpoch(), 0);
    ASSERT_TRUE(source.getAccount());
    EXPECT_EQ(source.getAccount()->getLogin(), QStringLiteral("ann"));

    // Finish opens one permissions page carrying the user, the calendar path, showAcTable=true as
    // the last parameter, and a key that decrypts with the server time to the typed password.
    wizard.finishButton()->click();
    ASSERT_EQ(browser.urls().size(), 1);
    const QUrl page = browser.urls()[0];
    EXPECT_EQ(page.path(), QStringLiteral("/hub/hub.do"));
    EXPECT_EQ(formDecoded(page, QStringLiteral("userName")), QStringLiteral("ann"));
    EXPECT_EQ(formDecoded(page, QStringLiteral("selectedCalendarUri")), QStringLiteral("/cal/ann/work"));
    EXPECT_TRUE(page.query(QUrl::FullyEncoded).endsWith(QStringLiteral("&showAcTable=true")));
    const QString key = formDecoded(page, QStringLiteral("key"));
    EXPECT_EQ(EncryptionUtils::decrypt(key, SERVER_TIME), QStringLiteral("pw"));
    // Finish asks for a sync and then a calendar refresh, in that order.
    EXPECT_EQ(bus.types, (std::vector<UIEventType>{UIEventType::SYNCHRONIZE, UIEventType::REFRESH_CALENDAR}));
    // Searching for a 12-character prefix is enough to show the key was not logged.
    EXPECT_FALSE(log.containsFragment(key.left(12)));

    // The pass that Finish asks for sends the connector's events to the new Hub calendar.
    pass();
    QStringList inserted = hub.inserted;
    // Sorted so the check does not depend on the order in which the pass sent the events.
    inserted.sort();
    EXPECT_EQ(inserted, (QStringList{QStringLiteral("Planning"), QStringLiteral("Review")}));
}

TEST_F(CalendarShareWizardTest, HubFailureShowsTheNoticeStoresNothingAndNextTriesAgain) {
    struct Case {
        const char* name;
        int status;
        bool unreachable;
    } cases[] = {{"forbidden", 403, false}, {"bad request", 400, false}, {"no connection", 201, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> lock(hub.mutex);
            hub.createStatus = c.status;
        }
        // A new connector per case, named after the case, so storedNamed finds only this case's
        // calendar.
        auto connector = std::make_shared<BrCalendar>(QString::fromLatin1(c.name));
        BCalendar::getInstance().saveCalendar(connector);
        CalendarShareWizard wizard(connector);
        // Set after the wizard is built and before the upload, and the failure that follows shows
        // the host is read when the upload starts.
        if (c.unreachable) Endpoints::setForTesting(QStringLiteral("hub.host"), QStringLiteral("http://127.0.0.1:1"));
        walkToPublishing(wizard);
        SharePublishingPage* page = wizard.publishingPage();
        EXPECT_EQ(wizard.getCurrentPage(), page);
        // A failed create leaves the wizard on the publishing page with the retry notice, Next on
        // and Cancel hidden.
        EXPECT_EQ(page->notifyLabel()->text(), QStringLiteral("Zovadivion error. Click \"Next\" to try again."));
        EXPECT_TRUE(ShareNotice::isFailure(page->notifyLabel()));
        EXPECT_TRUE(wizard.nextButton()->isEnabled());
        EXPECT_FALSE(wizard.cancelButton()->isVisible());
        // Neither the in-memory connector nor its stored copy gets a Hub source.
        EXPECT_TRUE(connector->getSyncSources(CalendarType::HUB).isEmpty());
        EXPECT_TRUE(storedNamed(connector->getName())->getSyncSources(CalendarType::HUB).isEmpty());

        // The Hub is back: the next Next publishes.
        Endpoints::setForTesting(QStringLiteral("hub.host"), server.url());
        {
            std::lock_guard<std::mutex> lock(hub.mutex);
            hub.createStatus = 201;
        }
        // Next retries the upload, which now succeeds and moves the wizard to the finish page.
        wizard.nextButton()->click();
        ASSERT_TRUE(page->waitForUploadForTesting());
        EXPECT_EQ(wizard.getCurrentPage(), wizard.finishPage());
        EXPECT_EQ(storedNamed(connector->getName())->getSyncSources(CalendarType::HUB).size(), 1);
    }
}

TEST_F(CalendarShareWizardTest, FinishWithoutServerTimeOpensNothingButStillAsksForAPass) {
    {
        std::lock_guard<std::mutex> lock(hub.mutex);
        // With the server-time page failing, there is no time to encrypt the password with.
        hub.serverTimeStatus = 500;
    }
    CalendarShareWizard wizard(work);
    walkToPublishing(wizard);
    ASSERT_EQ(wizard.getCurrentPage(), wizard.finishPage());
    // The failure is printed to standard output, so the capture has to wrap the Finish click.
    testing::internal::CaptureStdout();
    wizard.finishButton()->click();
    const std::string console = testing::internal::GetCapturedStdout();
    EXPECT_NE(console.find("Unable to encrpyt the password, check Hub server connection!"), std::string::npos);
    EXPECT_TRUE(browser.urls().isEmpty());
    // Sync and refresh are still raised, although no page was opened.
    EXPECT_EQ(bus.types, (std::vector<UIEventType>{UIEventType::SYNCHRONIZE, UIEventType::REFRESH_CALENDAR}));
}

TEST_F(CalendarShareWizardTest, ClosingDuringTheUploadStillLinksTheConnectorOnceTheHubAccepts) {
    {
        std::lock_guard<std::mutex> lock(hub.mutex);
        // The 300 ms delay keeps the create request open while the window is closed.
        hub.createDelayMs = 300;
    }
    auto wizard = std::make_unique<CalendarShareWizard>(work);
    enterAccount(*wizard);
    QDeadlineTimer started(5000);
    while (!wizard->publishingPage()->isUploading() && !started.hasExpired()) QApplication::processEvents();
    ASSERT_TRUE(wizard->publishingPage()->isUploading());
    wizard->getWindow()->close();
    EXPECT_FALSE(wizard->getWindow()->isVisible());
    // Destroying the wizard does not stop the upload: the connector still gets its Hub source once
    // the answer arrives.
    wizard.reset();

    QDeadlineTimer deadline(10000);
    while (work->getSyncSources(CalendarType::HUB).isEmpty() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(work->getSyncSources(CalendarType::HUB).size(), 1);
    const auto stored = storedWork()->getSyncSources(CalendarType::HUB);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->getSource(), QStringLiteral("/cal/ann/work"));
    EXPECT_TRUE(bus.types.empty()) << "no permissions page and no pass without Finish";
    EXPECT_TRUE(browser.urls().isEmpty());
}

TEST_F(CalendarShareWizardTest, BackDuringTheUploadPublishesTheConnectorOnlyOnce) {
    {
        std::lock_guard<std::mutex> lock(hub.mutex);
        hub.createDelayMs = 300;
    }
    CalendarShareWizard wizard(work);
    enterAccount(wizard);
    QDeadlineTimer started(5000);
    while (!wizard.publishingPage()->isUploading() && !started.hasExpired()) QApplication::processEvents();
    // Back stays enabled while the upload runs.
    ASSERT_TRUE(wizard.backButton()->isEnabled());
    wizard.backButton()->click();
    EXPECT_EQ(wizard.getCurrentPage(), wizard.accountPage());

    // The upload that was under way carries the wizard to the finish page by itself.
    QDeadlineTimer deadline(10000);
    while (wizard.getCurrentPage() != wizard.finishPage() && !deadline.hasExpired()) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(wizard.getCurrentPage(), wizard.finishPage());
    // Back did not cause a second create request, and only one Hub source was saved.
    EXPECT_EQ(hub.createBodies.size(), 1);
    EXPECT_EQ(storedWork()->getSyncSources(CalendarType::HUB).size(), 1);
}

TEST_F(CalendarShareWizardTest, InstalledLauncherOpensANewWizardThatGoesAwayWhenClosed) {
    // Starts from an empty launcher, so install is what fills openShareWizard.
    WizardLauncher::resetForTesting();
    CalendarShareWizard::install();
    const auto launcher = WizardLauncher::installed();
    ASSERT_TRUE(launcher.openShareWizard);
    launcher.openShareWizard(work);
    // QPointer turns null once the window is deleted, which is what the last check relies on.
    QPointer<QWidget> window;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Share Zovadivor")) window = w;
    ASSERT_TRUE(window);
    // The wizard's Cancel button is found by its object name.
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("CANCEL"));
    ASSERT_TRUE(cancel);
    cancel->click();
    // Delivers pending deferred deletions now, so the closed wizard is destroyed before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull()) << "the wizard and its window are gone once closed";
    WizardLauncher::resetForTesting();
    UICalendarMgr::resetAccessForTesting();
}

} // namespace
} // namespace brelvo
