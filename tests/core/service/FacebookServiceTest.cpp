/*
 * Runs the social network status and news service against an in-process fake REST server. SetUp
 * fixes the clock, sets UTC as the default zone and US English as the locale, and uses a test
 * store holding one calendar enabled for the network. Each test first calls connected(), which
 * trades a one-time code for a session, and then drives status rounds by hand or through the
 * worker thread. The fake keeps every method call, the current status and each published news item
 * under one mutex, which the fixture's helpers take before reading. TearDown resets the service
 * singleton, the clock, the endpoints, the locale and the zone, so every later test starts fresh.
 */
#include "core/service/FacebookService.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/UIEventType.h"
#include "core/business/BConfiguration.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/Database.h"
#include "core/dao/EventDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/event/Location.h"
#include "core/model/event/TimeSpace.h"
#include "core/service/FacebookRestClient.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/Endpoints.h"
#include "core/util/InstallationProperties.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "support/TimedEvent.h"

#include <QLocale>
#include <SQLiteCpp/Database.h>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// SetUp installs this fixed key and secret as installation properties. The fake refuses any
// request signed or keyed with other values.
const QString kApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
const QString kSecret = QStringLiteral("fedcba9876543210fedcba9876543210");

// Builds a time on day d of June 2024 in UTC. The default zone is also UTC, so local hours and UTC
// hours match.
QDateTime utc(int d, int h, int m, int s = 0) { return QDateTime(QDate(2024, 6, d), QTime(h, m, s), QTimeZone::utc()); }

// The social network's REST server as far as the service uses it: it checks every
// signature, keeps one user's status and records the news items.
class FakeFacebook {
public:
    // The handler runs on the server's thread, so handle takes the mutex before it touches any
    // state.
    FakeFacebook() {
        server.setHandler([this](const test::RecordedRequest& r) { return handle(r); });
    }

    test::FakeHttpServer server;
    std::mutex mutex;
    // The status text is replaced by users.setStatus and cleared when the request carries clear=1.
    QString status;
    // Method names in arrival order, recorded only for requests that pass the signature and key
    // checks.
    QStringList methods;
    // The parameters of each successful publication, in order.
    QList<QMap<QString, QString>> published;
    // When non-zero, users.isAppAdded answers with this error code, which stands for a session
    // that is no longer valid.
    int isAppAddedError = 0;
    // When set, publishing answers HTTP 503 and records nothing.
    bool publishFails = false;
    // Counts set requests, so a test can tell a repeated announcement apart from none at all.
    int setStatusCalls = 0;

    // Returns a copy taken under the lock, so the caller gets a snapshot instead of the list the
    // server thread appends to.
    QStringList calls() {
        std::lock_guard lock(mutex);
        return methods;
    }

private:
    static test::FakeAnswer xml(const QString& text) { return test::FakeAnswer::of(200, text.toUtf8(), "text/xml"); }
    // Errors come back as HTTP 200 with an error_response body, so the client must spot them in
    // the XML and not in the status code.
    static test::FakeAnswer error(int code, const char* message) {
        return xml(QStringLiteral("<?xml version=\"1.0\"?><error_response><error_code>%1</error_code><error_msg>%2</error_msg>"
                                  "</error_response>")
                       .arg(code)
                       .arg(QString::fromLatin1(message)));
    }

    // The checks run in order: the signature over every parameter except sig, then the API key,
    // then the method. getSession is the only method accepted without the session key "sess-123".
    // An unknown method gets error 3.
    test::FakeAnswer handle(const test::RecordedRequest& r) {
        std::lock_guard lock(mutex);
        QList<QPair<QString, QString>> signedParams;
        for (auto it = r.params.begin(); it != r.params.end(); ++it)
            if (it.key() != QLatin1String("sig")) signedParams.append({it.key(), it.value()});
        if (r.params.value(QStringLiteral("sig")).toLatin1() != FacebookRestClient::signature(signedParams, kSecret))
            return error(104, "Incorrect signature");
        if (r.params.value(QStringLiteral("api_key")) != kApiKey) return error(101, "Invalid API key");
        const QString method = r.params.value(QStringLiteral("method"));
        methods << method;
        if (method == QLatin1String("facebook.auth.getSession"))
            return xml(QStringLiteral("<auth_getSession_response><session_key>sess-123</session_key><uid>42</uid></auth_getSession_response>"));
        if (r.params.value(QStringLiteral("session_key")) != QLatin1String("sess-123")) return error(102, "Session key invalid");
        if (method == QLatin1String("facebook.users.isAppAdded"))
            return isAppAddedError ? error(isAppAddedError, "Session key invalid") : xml(QStringLiteral("<users_isAppAdded_response>1</users_isAppAdded_response>"));
        if (method == QLatin1String("facebook.users.getLoggedInUser"))
            return xml(QStringLiteral("<users_getLoggedInUser_response>42</users_getLoggedInUser_response>"));
        if (method == QLatin1String("facebook.users.getInfo")) {
            const QString field = r.params.value(QStringLiteral("fields"));
            QString inner;
            // getInfo answers with the status, the full name or the first name, depending on the
            // fields parameter. The status is HTML-escaped so it can sit inside the XML.
            if (field == QLatin1String("status")) inner = QStringLiteral("<status><message>%1</message><time>0</time></status>").arg(status.toHtmlEscaped());
            else if (field == QLatin1String("name")) inner = QStringLiteral("<name>Jo Doe</name>");
            else inner = QStringLiteral("<first_name>Jo</first_name>");
            return xml(QStringLiteral("<users_getInfo_response><user><uid>42</uid>%1</user></users_getInfo_response>").arg(inner));
        }
        if (method == QLatin1String("facebook.users.setStatus")) {
            ++setStatusCalls;
            status = r.params.value(QStringLiteral("clear")) == QLatin1String("1") ? QString() : r.params.value(QStringLiteral("status"));
            return xml(QStringLiteral("<users_setStatus_response>1</users_setStatus_response>"));
        }
        if (method == QLatin1String("facebook.feed.publishTemplatizedAction")) {
            if (publishFails) return test::FakeAnswer::of(503, "busy");
            published.append(r.params);
            return xml(QStringLiteral("<feed_publishTemplatizedAction_response>1</feed_publishTemplatizedAction_response>"));
        }
        return error(3, "Unknown method");
    }
};

class FacebookServiceTest : public ::testing::Test {
protected:
    // SetUp points both the REST endpoint and the online probe at the fake, so the service sees
    // itself online. The website endpoint feeds the links in news items. The clock starts at 10:20
    // on 3 June.
    void SetUp() override {
        DateUtils::setDefaultZoneForTesting(QTimeZone::utc());
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        InstallationProperties::setForTesting(QStringLiteral("facebook.api_key"), kApiKey);
        InstallationProperties::setForTesting(QStringLiteral("facebook.secret"), kSecret);
        Endpoints::setForTesting(QStringLiteral("facebook.rest"), facebook.server.url(QStringLiteral("/restserver.php")));
        Endpoints::setForTesting(QStringLiteral("online.probe"), facebook.server.url(QStringLiteral("/")));
        Endpoints::setForTesting(QStringLiteral("brelvo.website"), QStringLiteral("http://home.example"));
        setNow(utc(3, 10, 20));
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Shared"));
        calendar->setFacebookEnabled(true);
        calendars()->save(calendar);
    }
    void TearDown() override {
        FacebookService::resetForTesting();
        Clock::resetForTesting();
        Endpoints::resetForTesting();
        QLocale::setDefault(QLocale::c());
        DateUtils::setDefaultZoneForTesting(std::nullopt);
    }

    std::shared_ptr<CalendarDAO> calendars() { return store.context().getBean<CalendarDAO>("calendarDAOTarget"); }
    static void setNow(const QDateTime& t) { Clock::setFixedForTesting(t.toMSecsSinceEpoch()); }

    // Builds a timed event in the shared calendar, with an optional location, and saves it through
    // the event DAO so the service finds it in the store.
    std::shared_ptr<Event> addEvent(const QString& name, const QDateTime& start, const QDateTime& end, const QString& place = QString()) {
        auto event = test::timedEvent(name, start, end, calendar);
        if (!place.isNull()) event->setLocation(std::make_shared<Location>(place));
        store.context().getBean<EventDAO>("eventDAOTarget")->save(event);
        return event;
    }

    // Uses EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // that return void.
    FacebookService& connected() {
        FacebookService& service = FacebookService::getInstance();
        EXPECT_TRUE(service.initializeClient(QStringLiteral("one-time-code")));
        return service;
    }

    // Returns the body template of the latest news item, or null when nothing was published.
    QString publishedBody() {
        std::lock_guard lock(facebook.mutex);
        return facebook.published.isEmpty() ? QString() : facebook.published.last().value(QStringLiteral("body_template"));
    }
    int publishedCount() {
        std::lock_guard lock(facebook.mutex);
        return static_cast<int>(facebook.published.size());
    }
    QString currentStatus() {
        std::lock_guard lock(facebook.mutex);
        return facebook.status;
    }
    void setStatus(const QString& s) {
        std::lock_guard lock(facebook.mutex);
        facebook.status = s;
    }

    test::CipherSettings cipher;
    test::StoreFixture store;
    FakeFacebook facebook;
    std::shared_ptr<BrCalendar> calendar;
};

// Collects each status the service reports as changed externally. The event's source carries the
// status as a QString.
struct StatusRecorder : BrelvoEventListener {
    void uiEventOccurred(const BrelvoEvent& event) override {
        if (event.type == UIEventType::FACEBOOK_STATUS_UPDATED_EXTERNAL) statuses << std::any_cast<QString>(event.getSource());
    }
    QStringList statuses;
};

} // namespace

// At 10:20 the Dentist event (10:00–11:00) is under way, so the first round sets "is at Dentist
// until" plus the end time and fires the external event. At 10:21 the text has not changed, so
// nothing is sent. At 11:00:30 the event is over and the status becomes "is available.".
TEST_F(FacebookServiceTest, StatusAnnouncesTheEventUnderWayAndThenAvailability) {
    addEvent(QStringLiteral("Dentist"), utc(3, 10, 0), utc(3, 11, 0));
    FacebookService& service = connected();
    StatusRecorder recorder;
    // The listener is added to the global handler, so it must be removed before recorder goes out
    // of scope.
    BrelvoEventHandler::getInstance().addBrelvoEventListener(&recorder);

    service.runStatusRound(); // a service built at 10:20 announces the event under way
    const QString announced = QStringLiteral("is at Dentist until ") + DateUtils::dateToTimeOfDay(utc(3, 11, 0)) + QStringLiteral(".");
    EXPECT_EQ(currentStatus(), announced);
    EXPECT_EQ(recorder.statuses.value(0), announced);

    setNow(utc(3, 10, 21));
    service.runStatusRound();
    EXPECT_EQ(facebook.setStatusCalls, 1) << "the same announcement is not sent twice";

    setNow(utc(3, 11, 0, 30));
    service.runStatusRound();
    EXPECT_EQ(currentStatus(), QStringLiteral("is available."));

    setStatus(QStringLiteral("writing code"));
    setNow(utc(3, 11, 0, 50));
    service.runStatusRound();
    EXPECT_EQ(currentStatus(), QStringLiteral("writing code")) << "a status the user typed is left alone";
    BrelvoEventHandler::getInstance().removeBrelvoEventListener(&recorder);
}

// Lunch starts at 11:00. At 10:58:30 the status still names Dentist. At 10:59:30, within a minute
// of the start, it switches to Lunch.
TEST_F(FacebookServiceTest, AFollowingEventIsAnnouncedInTheMinuteBeforeItBegins) {
    addEvent(QStringLiteral("Dentist"), utc(3, 10, 0), utc(3, 11, 0));
    addEvent(QStringLiteral("Lunch"), utc(3, 11, 0), utc(3, 12, 0));
    FacebookService& service = connected();
    service.runStatusRound();
    setNow(utc(3, 10, 58, 30));
    service.runStatusRound();
    EXPECT_TRUE(currentStatus().contains(QStringLiteral("Dentist"))) << "still two minutes early";
    setNow(utc(3, 10, 59, 30));
    service.runStatusRound();
    EXPECT_TRUE(currentStatus().startsWith(QStringLiteral("is at Lunch until "))) << currentStatus().toStdString();
}

// Each case adds the given number of events from 09:00, each in its own hour. The first event has
// a location and the second starts at 10:30. Each case then publishes once. At most five events
// are shown in bold. Six events give the "and more!" ending, five give the calendar link, and zero
// give the no-appointments text. Times on the whole hour lose ":00", while other times keep their
// minutes.
TEST_F(FacebookServiceTest, TheAgendaListsFiveEventsAndPointsToTheRest) {
    struct Case {
        int events;
        const char* ending;
    } cases[] = {{6, ", and more! <a href=\"http://home.example\"> See the rest of {actor}'s agenda with Brelvo Calendar.</a>"},
                 {5, ". <a href=\"http://home.example\"> See the rest of {actor}'s calendar with Brelvo Calendar.</a>"},
                 {0, "{actor} has no appointments and is available today!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events);
        // All three tables are emptied, so no event from the previous case is counted.
        store.database().withConnection([](SQLite::Database& db) { db.exec("DELETE FROM Event_SyncSource; DELETE FROM TimeSpace; DELETE FROM Event"); });
        for (int i = 0; i < c.events; ++i)
            addEvent(QStringLiteral("Meeting %1").arg(i), utc(3, 9 + i, i == 1 ? 30 : 0), utc(3, 9 + i, 45), i == 0 ? QStringLiteral("Room 4") : QString());
        FacebookService& service = connected();
        ASSERT_TRUE(service.publishNewsItem());
        const QString body = publishedBody();
        EXPECT_TRUE(body.endsWith(QString::fromUtf8(c.ending))) << body.toStdString();
        EXPECT_EQ(body.count(QStringLiteral("<b>")), std::min(c.events, 5));
        if (c.events > 0) {
            EXPECT_TRUE(body.startsWith(DateUtils::dateToTimeOfDay(utc(3, 9, 0)).remove(QStringLiteral(":00")) +
                                        QStringLiteral(" <b>Meeting 0</b> at Room 4, ")))
                << body.toStdString();
            EXPECT_TRUE(body.contains(DateUtils::dateToTimeOfDay(utc(3, 10, 30)) + QStringLiteral(" <b>Meeting 1</b>, ")))
                << "only whole hours lose their minutes";
        }
        // Resets the singleton so the next case connects and publishes again from the start.
        FacebookService::resetForTesting();
    }
    // After the loop, the last item is from the zero-event case. Its title template and image link
    // are checked; the image link is built from the website endpoint.
    std::lock_guard lock(facebook.mutex);
    EXPECT_TRUE(facebook.published.last().value(QStringLiteral("title_template")).startsWith(QStringLiteral("{actor}'s agenda for today has been published from ")));
    EXPECT_EQ(facebook.published.last().value(QStringLiteral("image_1")), QStringLiteral("http://home.example/_img/logo.jpg"));
}

// With the calendar not enabled, no news and no status are sent, and no publish date is recorded.
TEST_F(FacebookServiceTest, NothingIsPublishedWithoutAConnectorMarkedForFacebook) {
    calendar->setFacebookEnabled(false);
    calendars()->save(calendar);
    addEvent(QStringLiteral("Dentist"), utc(3, 10, 0), utc(3, 11, 0));
    FacebookService& service = connected();
    EXPECT_FALSE(service.publishNewsItem());
    service.runStatusRound();
    EXPECT_EQ(publishedCount(), 0);
    EXPECT_FALSE(FacebookService::getFacebookLastPublishedDate());
    EXPECT_TRUE(currentStatus().isEmpty()) << "nothing is announced either";
}

// At 10:20 publishing fails with 503, so no date is saved and the next round, at 10:21, tries
// again. The stored date for 3 June 2024 10:21 reads "24:06:03:10:21". Rounds at 23:00 the same
// day and at 07:59 the next day publish nothing. The round at 08:00 the next day publishes, and
// getFacebookLastPublishedDate reads back that time.
TEST_F(FacebookServiceTest, NewsItemOncePerDayFromEightAndAFailedOneIsRetried) {
    addEvent(QStringLiteral("Dentist"), utc(3, 10, 0), utc(3, 11, 0));
    FacebookService& service = connected();
    facebook.publishFails = true;
    service.runStatusRound();
    EXPECT_FALSE(FacebookService::getFacebookLastPublishedDate()) << "a failed publication is not recorded";

    facebook.publishFails = false;
    setNow(utc(3, 10, 21));
    service.runStatusRound();
    EXPECT_EQ(publishedCount(), 1) << "the next round tries again";
    EXPECT_EQ(BConfiguration::getInstance().get(QStringLiteral("fb.publish_date")), QStringLiteral("24:06:03:10:21"));

    setNow(utc(3, 23, 0));
    service.runStatusRound();
    setNow(utc(4, 7, 59));
    service.runStatusRound();
    EXPECT_EQ(publishedCount(), 1) << "not twice a day, not before 08:00";
    setNow(utc(4, 8, 0));
    service.runStatusRound();
    EXPECT_EQ(publishedCount(), 2);
    ASSERT_TRUE(FacebookService::getFacebookLastPublishedDate());
    EXPECT_EQ(*FacebookService::getFacebookLastPublishedDate(), utc(4, 8, 0));
}

// After the key is saved and the worker started, isAppAdded is made to fail with code 102.
// hasAppAdded then returns false, stops the worker and clears the stored settings: the publish
// date is removed and fb.tag_only becomes "FALSE".
TEST_F(FacebookServiceTest, AnInvalidSessionForgetsTheStoredFacebookSettings) {
    FacebookService& service = connected();
    service.saveInfiniteKey();
    BConfiguration::getInstance().set(QStringLiteral("fb.publish_date"), QStringLiteral("24:06:02:09:00"));
    BConfiguration::getInstance().set(QStringLiteral("fb.tag_only"), QStringLiteral("true"));
    service.synchronizeStatus();
    EXPECT_TRUE(service.isStatusThreadRunning());

    facebook.isAppAddedError = 102;
    EXPECT_FALSE(service.hasAppAdded());
    EXPECT_FALSE(service.isStatusThreadRunning());
    BConfiguration& settings = BConfiguration::getInstance();
    EXPECT_FALSE(settings.get(QStringLiteral("fb.infkey")).has_value());
    // getAll still lists fb.infkey, so the setting is blanked rather than deleted.
    EXPECT_TRUE(settings.getAll().contains(QStringLiteral("fb.infkey")));
    EXPECT_FALSE(settings.get(QStringLiteral("fb.publish_date")).has_value());
    EXPECT_EQ(settings.get(QStringLiteral("fb.tag_only")), QStringLiteral("FALSE"));
}

// The stored key does not contain the session text, and every request is a POST whose target
// carries no session text. A fresh instance reads the stored key back, and initializeClient with a
// null code opens the session with it. getUserName(true) gives the full name, and false gives the
// first name.
TEST_F(FacebookServiceTest, TheSessionKeyIsStoredEncipheredAndTravelsOnlyInTheBody) {
    FacebookService& service = connected();
    EXPECT_EQ(service.getInfiniteKey(), QStringLiteral("sess-123"));
    service.saveInfiniteKey();
    const auto stored = BConfiguration::getInstance().get(QStringLiteral("fb.infkey"));
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->contains(QStringLiteral("sess-123")));
    for (const auto& request : facebook.server.requests()) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_FALSE(request.target.contains(QStringLiteral("sess"))) << request.target.toStdString();
    }

    FacebookService::resetForTesting();
    FacebookService& again = FacebookService::getInstance();
    EXPECT_EQ(again.getInfiniteKey(), QStringLiteral("sess-123"));
    EXPECT_TRUE(again.initializeClient(QString())) << "the stored key opens the session";
    EXPECT_EQ(again.getUserName(true), QStringLiteral("Jo Doe"));
    EXPECT_EQ(again.getUserName(false), QStringLiteral("Jo"));
}

TEST_F(FacebookServiceTest, OfflineRoundsChangeNothingAndStartOverWithTheFirstRoundRule) {
    addEvent(QStringLiteral("Dentist"), utc(3, 10, 0), utc(3, 11, 0));
    FacebookService& service = connected();
    // The probe points at an unreachable port, so the round finds the service offline. It sends no
    // status and no news, and isFirstSyncRun stays true, so the next online round acts as a first
    // round.
    Endpoints::setForTesting(QStringLiteral("online.probe"), QStringLiteral("http://127.0.0.1:1/"));
    service.runStatusRound();
    EXPECT_TRUE(currentStatus().isEmpty());
    EXPECT_TRUE(service.isFirstSyncRun());
    EXPECT_EQ(publishedCount(), 0);
}

// A user status event carrying text sets that status, and one carrying empty text makes the
// service send a clear request. service goes unused, but connected() must run first so that a
// session exists.
TEST_F(FacebookServiceTest, AStatusTypedByTheUserIsSetAndAnEmptyOneClears) {
    FacebookService& service = connected();
    BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("is reading")), UIEventType::FACEBOOK_STATUS_UPDATED_USER);
    EXPECT_EQ(currentStatus(), QStringLiteral("is reading"));
    BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("")), UIEventType::FACEBOOK_STATUS_UPDATED_USER);
    EXPECT_TRUE(currentStatus().isEmpty());
    (void)service;
}

// A second call to synchronizeStatus while the worker runs starts no other worker. The worker runs
// a round at once, and the loop waits up to 200 × 50 ms = 10 s for it to set the status.
// stopStatusThread stops the worker, which then reports it is not running.
TEST_F(FacebookServiceTest, OneWorkerServesTheRoundsAndStartsWithARoundAtOnce) {
    addEvent(QStringLiteral("Dentist"), utc(3, 10, 0), utc(3, 11, 0));
    FacebookService& service = connected();
    service.synchronizeStatus();
    service.synchronizeStatus(); // the running worker serves; no second one
    EXPECT_TRUE(service.isStatusThreadRunning());
    for (int i = 0; i < 200 && currentStatus().isEmpty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(currentStatus().startsWith(QStringLiteral("is at Dentist until ")));
    service.stopStatusThread();
    EXPECT_FALSE(service.isStatusThreadRunning());
}
