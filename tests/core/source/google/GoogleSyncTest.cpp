/*
 * Runs whole synchronisation passes of a connector with one Google source against a fake Google,
 * over the real store. SetUp installs the load task, forces pages of two entries and seeds five
 * entries: three timed events, a weekly series and a cancelled instance of it. Each test runs
 * `passes.run()`, changes Google or the store, and runs again. It then compares the requests, the
 * stored events, the source's sync state and the logged lines. The helpers reload from the store
 * on every call, so they see what the last pass saved.
 */
#include "core/source/google/GoogleLoadTask.h"

#include "core/business/BCalendar.h"
#include "core/business/BEvent.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/SyncSourceDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "support/MessageLog.h"
#include "support/GoogleFixture.h"
#include "support/SyncPasses.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Builds a UTC instant on a fixed month, with an optional minute.
QDateTime utc(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone::utc()); }

// A connector with one Google source on a fake Google, synchronised by whole passes over
// the real store.
class GoogleSyncTest : public ::testing::Test, protected test::GoogleFixture {
protected:
    GoogleSyncTest() : GoogleFixture("Europe/Berlin") {}
    void SetUp() override {
        GoogleLoadTask::install();
        // With a page size of 2, the five seeded entries take three pages, which the first test
        // counts; TearDown sets it back to 0.
        GoogleLoadTask::setPageSizeForTesting(2);
        // Training runs on day 12 from 18:00 to 19:00 UTC. All five entries share the update time
        // of 11:00 on day 10, which the second pass's updated-min is built from.
        google.put(QStringLiteral("e1"), timed(QStringLiteral("Training"), 12, 18), utc(10, 11));
        google.put(QStringLiteral("e2"), timed(QStringLiteral("Match"), 14, 15), utc(10, 11));
        google.put(QStringLiteral("e3"), timed(QStringLiteral("Meeting"), 20, 19), utc(10, 11));
        // The series carries its recurrence as newline-separated iCalendar lines: six weekly
        // 15-minute occurrences from day 9 at 9:00.
        google.put(QStringLiteral("series"),
                   QStringLiteral("<title type='text'>Standup</title><gd:recurrence>DTSTART:20260309T090000Z\nDTEND:20260309T091500Z\n"
                                  "RRULE:FREQ=WEEKLY;COUNT=6\n</gd:recurrence>"),
                   utc(10, 11));
        // The instance id is the series id plus its original start. Canceled, and pointing at the
        // series through originalEvent, this instance is expected to show up as an exception date
        // of the series.
        google.put(QStringLiteral("series_20260316T090000Z"),
                   QStringLiteral("<title type='text'>Standup</title>"
                                  "<gd:eventStatus value='http://schemas.google.com/g/2005#event.canceled'/>"
                                  "<gd:originalEvent id='series' href='%1'><gd:when startTime='2026-03-16T09:00:00.000Z'/></gd:originalEvent>"
                                  "<gd:when startTime='2026-03-16T09:00:00.000Z' endTime='2026-03-16T09:15:00.000Z'/>")
                       .arg(google.idOf(QStringLiteral("series"))),
                   utc(10, 11));
    }
    void TearDown() override {
        // Undoes the test page size and the task factory and clock overrides so no later test
        // inherits them.
        GoogleLoadTask::setPageSizeForTesting(0);
        TaskFactory::resetForTesting();
        Clock::resetForTesting();
    }

    // Builds markup for a one-hour entry from `hour` UTC on `day`. `hour + 1` must stay a valid
    // hour, which holds for every call here; the latest is 19 to 20.
    static QString timed(const QString& title, int day, int hour) {
        return QStringLiteral("<title type='text'>%1</title><gd:when startTime='%2' endTime='%3'/>")
            .arg(title, utc(day, hour).toString(Qt::ISODateWithMs), utc(day, hour + 1).toString(Qt::ISODateWithMs));
    }

    // Local changes made after the first pass: a new event "Dinner" and "Training" renamed.
    void addDinnerAndRenameTraining() {
        // Dinner has no Google id, so the next pass has to post it; its calendar is the copy
        // freshly loaded from the store.
        auto dinner = std::make_shared<Event>();
        dinner->setName(QStringLiteral("Dinner"));
        dinner->setCalendar(storedCalendar());
        // The span is built on the event's raw pointer and then attached, from 18:00 to 20:00 on
        // day 18.
        auto span = std::make_shared<TimeSpace>(dinner.get());
        span->setStartDate(utc(18, 18));
        span->setEndDate(utc(18, 20));
        dinner->setTimeSpace(span);
        BEvent::getInstance().saveEvent(dinner);
        auto training = storedNamed(QStringLiteral("Training"));
        // The rename is marked as modified before it is written, and the following pass sends it
        // as the single PUT.
        training->setName(QStringLiteral("Training late"));
        training->markModified();
        BEvent::getInstance().updateEvent(training, false);
    }

    // Reloads every event on the connector's calendar from the store on each call, so no earlier
    // copy is seen.
    QList<std::shared_ptr<Event>> stored() { return BEvent::getInstance().loadEventsOnCalendar(*calendar); }

    std::shared_ptr<Event> storedNamed(const QString& name) {
        for (const auto& e : stored()) {
            // Only events whose original key is -1 are matched, which keeps instances that share a
            // series name out.
            if (e->getName() == name && e->getOriginalPK() == -1) return e;
        }
        return nullptr;
    }

    // Every stored event: key, name, deleted mark, last change.
    QStringList snapshot() {
        QStringList rows;
        for (const auto& e : stored()) {
            rows << QStringLiteral("%1|%2|%3|%4").arg(e->getPrimaryKey()).arg(e->getName()).arg(e->isDeleted()).arg(e->getLastModifiedDate().toMSecsSinceEpoch());
        }
        rows.sort();
        return rows;
    }

    // The connector as the store holds it now (what the program's windows work on).
    std::shared_ptr<BrCalendar> storedCalendar() {
        // Picks the connector out of a fresh load by key, so events get the store's copy rather
        // than the fixture's object.
        for (const auto& c : BCalendar::getInstance().loadCalendars()) {
            if (c->getPrimaryKey() == calendar->getPrimaryKey()) return c;
        }
        return nullptr;
    }

    std::shared_ptr<SyncSource> current() {
        // Reads the source back through its DAO by key, so its sync state is the one a pass saved,
        // not the fixture's value in memory.
        return store.context().getBean<SyncSourceDAO>("syncSourceDAOTarget")->loadOnId(source->getPrimaryKey());
    }

    // Drops sign-in and the home page. With `feedOnly`, it keeps only reads whose path ends in
    // /private/full, the pages of the event list.
    QList<test::RecordedRequest> requests(const QByteArray& method, bool feedOnly = false) {
        QList<test::RecordedRequest> result;
        for (const auto& r : server.requests()) {
            if (r.method != method || r.path == QLatin1String("/accounts/ClientLogin") || r.path == QLatin1String("/")) continue;
            if (feedOnly && !r.path.endsWith(QLatin1String("/private/full"))) continue;
            result.append(r);
        }
        return result;
    }

    test::SyncPasses passes;
    test::MessageLog messages;
};

// The first pass reads everything in pages and writes nothing to Google. The second reads only the
// changes and sends one POST, one PUT and one DELETE, for the new, the renamed and the deleted
// local event.
TEST_F(GoogleSyncTest, PassesReadPagesAndWriteLocalChangesBack) {
    passes.run();

    // Five changed entries in pages of two.
    const auto pages = requests("GET", true);
    ASSERT_EQ(pages.size(), 3);
    // The first page may omit start-index, so a missing value counts as 1. Pages then advance by
    // the page size: 1, 3, 5.
    EXPECT_EQ(pages[0].params.value(QStringLiteral("start-index"), QStringLiteral("1")), QStringLiteral("1"));
    EXPECT_EQ(pages[1].params.value(QStringLiteral("start-index")), QStringLiteral("3"));
    EXPECT_EQ(pages[2].params.value(QStringLiteral("start-index")), QStringLiteral("5"));
    EXPECT_EQ(pages[0].params.value(QStringLiteral("max-results")), QStringLiteral("2"));
    // The first pass sets start-min but no updated-min, so it reads every entry regardless of
    // update time.
    EXPECT_FALSE(pages[0].params.contains(QStringLiteral("updated-min")));
    EXPECT_TRUE(pages[0].params.contains(QStringLiteral("start-min")));
    EXPECT_EQ(current()->getCalSyncState(), CalSyncState::ACTIVE);
    for (const char* name : {"Training", "Match", "Meeting", "Standup"}) EXPECT_TRUE(storedNamed(QString::fromLatin1(name))) << name;
    // The cancelled instance is an exception date of its series.
    const auto series = storedNamed(QStringLiteral("Standup"));
    ASSERT_TRUE(series && series->isRecurring());
    series->getRecurrence()->prepare();
    EXPECT_TRUE(series->getRecurrence()->getExDates().contains(utc(16, 9)));
    EXPECT_TRUE(requests("POST").isEmpty());
    EXPECT_TRUE(requests("PUT").isEmpty());
    EXPECT_TRUE(requests("DELETE").isEmpty());

    // Google changes one entry; locally one event is new, one changed, one deleted.
    server.clearRequests();
    // Fixes the engine clock at 13:00 on day 10 and Google's at 12:30; the updated entry e3
    // carries 12:30.
    Clock::setFixedForTesting(utc(10, 13).toMSecsSinceEpoch());
    google.setNow(utc(10, 12, 30));
    google.put(QStringLiteral("e3"), timed(QStringLiteral("Meeting moved"), 21, 19), utc(10, 12, 30));
    addDinnerAndRenameTraining();
    BEvent::getInstance().deleteEvent(storedNamed(QStringLiteral("Match")));

    passes.run();

    const auto changedPage = requests("GET", true);
    ASSERT_EQ(changedPage.size(), 1);
    // Changes since the newest entry of the pass before, plus one second.
    EXPECT_EQ(changedPage[0].params.value(QStringLiteral("updated-min")), QStringLiteral("2026-03-10T11:00:01.000Z"));
    EXPECT_TRUE(storedNamed(QStringLiteral("Meeting moved")));
    EXPECT_EQ(requests("POST").size(), 1);
    EXPECT_EQ(requests("PUT").size(), 1);
    EXPECT_EQ(requests("DELETE").size(), 1);
    // e2 held Match, which was deleted locally, so its entry is gone from Google.
    EXPECT_FALSE(google.contains(QStringLiteral("e2")));
    EXPECT_EQ(google.entry(QStringLiteral("e1")).title, QStringLiteral("Training late"));
    ASSERT_TRUE(google.contains(QStringLiteral("new1")));
    EXPECT_EQ(google.entry(QStringLiteral("new1")).title, QStringLiteral("Dinner"));
    // The new event carries Google's id; the deletion is gone from the store.
    const auto savedDinner = storedNamed(QStringLiteral("Dinner"));
    ASSERT_TRUE(savedDinner);
    const EventSource* link = savedDinner->getEventSourceOnCalendar(*source);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->getSourceString(), google.idOf(QStringLiteral("new1")));
    EXPECT_FALSE(storedNamed(QStringLiteral("Match")));
    const QStringList lines = messages.take();
    EXPECT_TRUE(lines.contains(QStringLiteral("Saved 1 new event(s) to Google calendar 'Ada'")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Updated 1 event(s) in Google calendar 'Ada'")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Deleted 1 event(s) from Google calendar 'Ada'")));
    EXPECT_EQ(current()->getCalSyncState(), CalSyncState::ACTIVE);
}

// After one good pass, each failure gives its own sync state and a failure line, while the five
// stored rows stay as they were. 401, 500 and a cut-off feed give ERROR, 403 gives NO_PERMISSION
// and 404 gives CAL_NOT_FOUND.
TEST_F(GoogleSyncTest, FailuresSetTheStateAndLoseNothing) {
    passes.run();
    const QStringList before = snapshot();
    ASSERT_EQ(before.size(), 5);
    messages.take();
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        CalSyncState state;
    } cases[] = {
        {"token refused", 401, "Token invalid", CalSyncState::ERROR},
        {"no permission", 403, "Forbidden", CalSyncState::NO_PERMISSION},
        {"calendar gone", 404, "Not found", CalSyncState::CAL_NOT_FOUND},
        {"server failure", 500, "Internal error", CalSyncState::ERROR},
        {"malformed answer", 200, "<feed><entry><title>half", CalSyncState::ERROR},
    };
    // Each case moves the fixed clock on by an hour, 13:00, then 14:00 and so on, so every pass
    // runs later than the one before.
    int hour = 13;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::setFixedForTesting(utc(10, hour++).toMSecsSinceEpoch());
        google.failWith(c.status, c.body);
        passes.run();
        EXPECT_EQ(current()->getCalSyncState(), c.state);
        EXPECT_TRUE(messages.take().contains(QStringLiteral("Failed to synchronize with GOOGLE calendar: Ada")));
        EXPECT_EQ(snapshot(), before);
    }

    // Google's home answers but the calendar host is dead: the engine reports it.
    Endpoints::setForTesting(QStringLiteral("google.login"), test::FakeHttpServer::closedUrl(QStringLiteral("/accounts/ClientLogin")));
    Clock::setFixedForTesting(utc(10, hour++).toMSecsSinceEpoch());
    passes.run();
    EXPECT_EQ(current()->getCalSyncState(), CalSyncState::ERROR);
    // Unlike the Google-specific failures above, a dead sign-in produces the engine's general
    // failure line, which has no GOOGLE in it.
    EXPECT_TRUE(messages.take().contains(QStringLiteral("Failed to synchronize with calendar: Ada")));
    EXPECT_EQ(snapshot(), before);

    // Back to normal: the next pass works again.
    Endpoints::setForTesting(QStringLiteral("google.login"), server.url(QStringLiteral("/accounts/ClientLogin")));
    // `failWith(0)` lifts the forced failure so the fake answers normally again.
    google.failWith(0);
    Clock::setFixedForTesting(utc(10, hour++).toMSecsSinceEpoch());
    passes.run();
    EXPECT_EQ(current()->getCalSyncState(), CalSyncState::ACTIVE);
}

// A quota refusal on writes leaves the store unchanged and the state ACTIVE, and the next pass
// without the quota sends both changes.
TEST_F(GoogleSyncTest, QuotaLeavesNewAndChangedEventsForTheNextPass) {
    passes.run();
    const QByteArray quota = "<errors><error><internalReason>The user has exceeded their quota</internalReason></error></errors>";
    Clock::setFixedForTesting(utc(10, 13).toMSecsSinceEpoch());
    google.setNow(utc(10, 12, 30));
    addDinnerAndRenameTraining();
    const QStringList before = snapshot();
    // Only POST and PUT are refused, so the feed can still be read and the pass ends ACTIVE.
    google.failWith(403, quota, {"POST", "PUT"});
    messages.take();
    server.clearRequests();

    passes.run();

    // Both writes were tried and refused; the pass says so and the store keeps both changes.
    EXPECT_EQ(requests("POST").size(), 1);
    EXPECT_EQ(requests("PUT").size(), 1);
    const QStringList lines = messages.take();
    EXPECT_TRUE(lines.contains(QStringLiteral("Saving events to Google calendar 'Ada' currently not possible - quota reached"))) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Updating events in Google calendar 'Ada' currently not possible - quota reached")));
    EXPECT_FALSE(lines.contains(QStringLiteral("Saved 1 new event(s) to Google calendar 'Ada'")));
    EXPECT_EQ(current()->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_EQ(snapshot(), before);
    // Dinner still has no source string, so the next pass treats it as new again.
    EXPECT_TRUE(storedNamed(QStringLiteral("Dinner"))->getEventSourceOnCalendar(*source)->getSourceString().isEmpty());
    EXPECT_EQ(google.entry(QStringLiteral("e1")).title, QStringLiteral("Training"));
    EXPECT_FALSE(google.contains(QStringLiteral("new1")));

    // With the quota back, the next pass writes both.
    google.failWith(0);
    Clock::setFixedForTesting(utc(10, 14).toMSecsSinceEpoch());
    passes.run();
    EXPECT_EQ(google.entry(QStringLiteral("e1")).title, QStringLiteral("Training late"));
    ASSERT_TRUE(google.contains(QStringLiteral("new1")));
    EXPECT_EQ(google.entry(QStringLiteral("new1")).title, QStringLiteral("Dinner"));
    EXPECT_EQ(storedNamed(QStringLiteral("Dinner"))->getEventSourceOnCalendar(*source)->getSourceString(), google.idOf(QStringLiteral("new1")));
    EXPECT_EQ(current()->getCalSyncState(), CalSyncState::ACTIVE);
}

// The moved occurrence stays confirmed at its new time. It is stored as its own event, with the
// series as its original key and the instance's Google id. The series gains the old start as an
// exception date beside the cancelled one.
TEST_F(GoogleSyncTest, MovedInstanceBecomesAnExceptionOfItsStoredSeries) {
    passes.run();
    const auto series = storedNamed(QStringLiteral("Standup"));
    ASSERT_TRUE(series);
    Clock::setFixedForTesting(utc(10, 13).toMSecsSinceEpoch());
    // Google moves the occurrence of 23 March from 9:00 to 11:30; it stays confirmed.
    google.put(QStringLiteral("series_20260323T090000Z"),
               QStringLiteral("<title type='text'>Standup (moved)</title>"
                              "<gd:originalEvent id='series' href='%1'><gd:when startTime='2026-03-23T09:00:00.000Z'/></gd:originalEvent>"
                              "<gd:when startTime='2026-03-23T11:30:00.000Z' endTime='2026-03-23T11:45:00.000Z'/>")
                   .arg(google.idOf(QStringLiteral("series"))),
               utc(10, 12, 30));
    server.clearRequests();

    passes.run();

    // Searched by its new title, since `storedNamed` skips instances of a series.
    std::shared_ptr<Event> moved;
    for (const auto& e : stored()) {
        if (e->getName() == QLatin1String("Standup (moved)")) moved = e;
    }
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->isDeleted());
    EXPECT_NE(moved->getStatus(), EventStatus::CANCELED);
    EXPECT_EQ(moved->getOriginalPK(), series->getPrimaryKey());
    EXPECT_EQ(moved->getTimeSpace()->getStartDate(), utc(23, 11, 30));
    EXPECT_EQ(moved->getEventSourceOnCalendar(*source)->getSourceString(), google.idOf(QStringLiteral("series_20260323T090000Z")));
    // The series no longer holds the moved occurrence at its old time and keeps the cancelled one out too.
    const auto master = storedNamed(QStringLiteral("Standup"));
    ASSERT_TRUE(master && master->isRecurring());
    master->getRecurrence()->prepare();
    const QList<QDateTime> exDates = master->getRecurrence()->getExDates();
    EXPECT_TRUE(exDates.contains(utc(16, 9)));
    EXPECT_TRUE(exDates.contains(utc(23, 9)));
    // What came from Google is not written back to it.
    EXPECT_TRUE(requests("POST").isEmpty());
    EXPECT_TRUE(requests("PUT").isEmpty());
    EXPECT_TRUE(requests("DELETE").isEmpty());
    EXPECT_EQ(current()->getCalSyncState(), CalSyncState::ACTIVE);
}

// An IMPORT source at READ level is read from a separate public fake that has no password. Each
// pass reads the whole public feed, with no updated-min and no Authorization header, so even an
// entry older than the last pass arrives.
TEST_F(GoogleSyncTest, ImportedPublicCalendarIsReadWholeOnEveryPass) {
    // Sync is switched off and saved on the fixture's calendar, so these passes are about the
    // holiday calendar.
    calendar->setSyncEnabled(false);
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    test::FakeHttpServer publicServer;
    test::FakeGoogleCalendar holidays{publicServer, QStringLiteral("holidays@group.v.calendar.google.com"), QString(), QStringLiteral("public")};
    // Points google.home at the main fake's root, the path the `requests` helper drops.
    Endpoints::setForTesting(QStringLiteral("google.home"), server.url(QStringLiteral("/")));
    holidays.put(QStringLiteral("h1"), timed(QStringLiteral("Spring day"), 20, 0), utc(10, 11));
    holidays.put(QStringLiteral("h2"), timed(QStringLiteral("Garden day"), 25, 0), utc(10, 11));
    // The source is given the private feed address, yet the checks at the end show every read goes
    // to /public/full.
    auto imported = std::make_shared<SyncSource>(QStringLiteral("Holidays"), QString(holidays.feedUrl()).replace(QStringLiteral("/public/"), QStringLiteral("/private/")));
    imported->setCalendarType(CalendarType::GOOGLE);
    imported->setSyncType(SyncType::IMPORT);
    imported->setAccessLevel(AccessLevel::READ);
    auto holidayCalendar = std::make_shared<BrCalendar>(QStringLiteral("Holidays"));
    holidayCalendar->setSyncSources({imported});
    imported->setCalendar(holidayCalendar);
    store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(holidayCalendar);

    // Lists the names of the holiday events not marked deleted, sorted.
    const auto live = [&] {
        QStringList names;
        for (const auto& e : BEvent::getInstance().loadEventsOnCalendar(*holidayCalendar)) {
            if (!e->isDeleted()) names << e->getName();
        }
        names.sort();
        return names;
    };
    passes.run();
    EXPECT_EQ(live(), (QStringList{"Garden day", "Spring day"}));
    // An entry older than the last pass still arrives: nothing limits the update time.
    holidays.put(QStringLiteral("h3"), timed(QStringLiteral("Autumn day"), 28, 0), utc(9, 11));
    Clock::setFixedForTesting(utc(10, 13).toMSecsSinceEpoch());
    passes.run();
    EXPECT_EQ(live(), (QStringList{"Autumn day", "Garden day", "Spring day"}));
    for (const auto& r : publicServer.requests()) {
        EXPECT_FALSE(r.params.contains(QStringLiteral("updated-min")));
        EXPECT_TRUE(r.path.contains(QLatin1String("/public/full")));
        EXPECT_FALSE(r.hasHeader("Authorization"));
    }
}

} // namespace
