/*
 * Checks the Google save task one call at a time. Each test stores events through the real store
 * and runs a task on the fixture's source with a list of events and an action. It then inspects
 * the requests the fake server recorded, the stored events and the lines the message log caught.
 * The `requests` helper keeps only /calendar/ paths, so sign-in traffic never counts. The cases
 * cover series with exception dates, instances sent after their series, updates of entries gone
 * from Google, deletions with no Google id, a quota refusal and a refused sign-in.
 */
#include "core/source/google/GoogleSaveTask.h"

#include "core/business/BEvent.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "support/MessageLog.h"
#include "support/GoogleFixture.h"
#include "support/TimedEvent.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Builds a UTC instant on a fixed month; the minute allows times such as 12:30 on day 10.
QDateTime utc(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute), QTimeZone::utc()); }

// One save task at a time against a fake Google calendar, over the real store.
class GoogleSaveTaskTest : public ::testing::Test, protected test::GoogleFixture {
protected:
    // Uses a zone other than UTC, while every stored time in these tests is built in UTC.
    GoogleSaveTaskTest() : GoogleFixture("Europe/Berlin") {}
    // A stored event of the connector, linked to Google under `eid` (none: not yet).
    std::shared_ptr<Event> storedEvent(const QString& name, const QString& eid = {}) {
        auto event = test::timedEvent(name, utc(12, 18), utc(12, 19), calendar);
        // An empty `eid` leaves the event with no source string, the state of an event never sent
        // to Google.
        if (!eid.isEmpty()) event->getEventSourceOnCalendar(*source)->setSourceString(google.idOf(eid));
        BEvent::getInstance().saveEvent(event);
        return event;
    }

    // Builds a weekly series of six 15-minute occurrences from day 9 at 9:00 UTC, written as
    // iCalendar text. `exDates` is spliced in as ready EXDATE lines, each ending in CRLF, or is
    // empty for none.
    std::shared_ptr<Event> storedSeries(const QString& name, const QString& exDates) {
        auto event = std::make_shared<Event>();
        event->setName(name);
        event->setCalendar(calendar);
        auto rule = std::make_shared<Recurrence>();
        rule->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20260309T090000Z\r\nDTEND:20260309T091500Z\r\n"
                                                 "RRULE:FREQ=WEEKLY;COUNT=6\r\n") + exDates + QStringLiteral("END:VEVENT\r\nEND:VCALENDAR"));
        rule->prepare();
        rule->commit();
        event->setRecurrence(rule);
        BEvent::getInstance().saveEvent(event);
        return event;
    }

    // Builds a new task for each run. Whatever `call` throws reaches the test, which is why the
    // failing tests build their own task inside EXPECT_ANY_THROW.
    void run(const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
        GoogleSaveTask task(source, events, action);
        task.call();
    }

    // Keeps only requests of `method` whose path starts with /calendar/, which leaves out sign-in
    // and anything else the fake serves.
    QList<test::RecordedRequest> requests(const QByteArray& method) {
        QList<test::RecordedRequest> result;
        for (const auto& r : server.requests()) {
            if (r.method == method && r.path.startsWith(QLatin1String("/calendar/"))) result.append(r);
        }
        return result;
    }

    // Catches the lines the task reports; the tests compare them as whole lines.
    test::MessageLog messages;
};

// The series goes to Google with its RRULE but without its EXDATE lines. The local copy keeps both
// exception dates and takes the id of the entry the fake created.
TEST_F(GoogleSaveTaskTest, SeriesIsSentWithoutExceptionDatesAndKeepsThem) {
    const auto series = storedSeries(QStringLiteral("Standup"), QStringLiteral("EXDATE:20260316T090000Z\r\nEXDATE:20260323T090000Z\r\n"));
    run({series}, DataAccessAction::CREATE);

    const auto posts = requests("POST");
    ASSERT_EQ(posts.size(), 1);
    const CalendarEventEntry sent = CalendarEventEntry::parse(posts[0].body);
    ASSERT_TRUE(sent.recurrence);
    EXPECT_FALSE(sent.recurrence->contains(QLatin1String("EXDATE")));
    EXPECT_TRUE(sent.recurrence->contains(QLatin1String("RRULE:FREQ=WEEKLY")));
    series->getRecurrence()->prepare();
    const QList<QDateTime> dates = series->getRecurrence()->getExDates();
    EXPECT_EQ(dates.size(), 2);
    EXPECT_TRUE(dates.contains(utc(16, 9)));
    EXPECT_TRUE(dates.contains(utc(23, 9)));
    // The first entry the fake creates is known as new1, and its full id becomes the series'
    // source string.
    EXPECT_EQ(series->getEventSourceOnCalendar(*source)->getSourceString(), google.idOf(QStringLiteral("new1")));
    EXPECT_TRUE(messages.lines().contains(QStringLiteral("Saved 1 new event(s) to Google calendar 'Ada'")));
}

// The series is posted first. Each instance then names the series as its original event and takes
// the series id plus an underscore plus its original start in basic UTC form. The instance moved
// from day 16 at 9:00 therefore gets a suffix that ends in T090000Z.
TEST_F(GoogleSaveTaskTest, SeriesGoesBeforeItsInstancesWhichTakeItsId) {
    const auto series = storedSeries(QStringLiteral("Standup"), QString());
    auto moved = storedEvent(QStringLiteral("Standup moved"));
    // The series key and the original start tie this instance to the occurrence it replaces.
    moved->setOriginalPK(series->getPrimaryKey());
    moved->setOriginalStartDate(utc(16, 9));
    auto cancelled = storedEvent(QStringLiteral("Standup"));
    cancelled->setOriginalPK(series->getPrimaryKey());
    cancelled->setOriginalStartDate(utc(23, 9));
    // A cancelled instance is still posted, carrying the canceled status, and is not left out.
    cancelled->setStatus(EventStatus::CANCELED);

    // The events are passed series first; the checks below pin the order of the three POSTs.
    run({series, moved, cancelled}, DataAccessAction::CREATE);

    const auto posts = requests("POST");
    ASSERT_EQ(posts.size(), 3);
    EXPECT_FALSE(CalendarEventEntry::parse(posts[0].body).originalEvent);
    const QString seriesId = google.idOf(QStringLiteral("new1"));
    const CalendarEventEntry first = CalendarEventEntry::parse(posts[1].body);
    ASSERT_TRUE(first.originalEvent);
    EXPECT_EQ(first.originalEvent->href, seriesId);
    EXPECT_EQ(first.id, seriesId + QStringLiteral("_20260316T090000Z"));
    const CalendarEventEntry second = CalendarEventEntry::parse(posts[2].body);
    EXPECT_EQ(second.id, seriesId + QStringLiteral("_20260323T090000Z"));
    EXPECT_EQ(second.eventStatus, QStringLiteral("event.canceled"));
    EXPECT_TRUE(messages.lines().contains(QStringLiteral("Saved 3 new event(s) to Google calendar 'Ada'")));
}

// Gone is linked to an id the fake never held, so its update fails and its stored row is removed.
// Kept is updated, and its link records the fake's current time as its last synchronisation.
TEST_F(GoogleSaveTaskTest, UpdateOfAnEntryDeletedOnGoogleRemovesTheLocalCopy) {
    google.put(QStringLiteral("kept"), QStringLiteral("<title>Kept</title>"), utc(10, 11));
    const auto gone = storedEvent(QStringLiteral("Gone"), QStringLiteral("gone"));
    const auto kept = storedEvent(QStringLiteral("Kept renamed"), QStringLiteral("kept"));
    // Sets the fake's clock to 12:30 on day 10, the time the link of Kept is expected to record.
    google.setNow(utc(10, 12, 30));

    run({gone, kept}, DataAccessAction::UPDATE);

    EXPECT_TRUE(messages.lines().contains(QStringLiteral("Unable to update Gone")));
    EXPECT_FALSE(BEvent::getInstance().loadEventOnPK(gone->getPrimaryKey()));
    EXPECT_EQ(google.entry(QStringLiteral("kept")).title, QStringLiteral("Kept renamed"));
    EXPECT_EQ(kept->getEventSourceOnCalendar(*source)->getEventLastSynchronized(), utc(10, 12, 30));
    EXPECT_TRUE(messages.lines().contains(QStringLiteral("Updated 1 event(s) in Google calendar 'Ada'")));
}

// An event with no Google id causes no GET and no DELETE, yet the closing line still reports zero
// deletions.
TEST_F(GoogleSaveTaskTest, DeletionsWithoutAnItemIdSendNothing) {
    const auto unsent = storedEvent(QStringLiteral("Never sent"));
    run({unsent}, DataAccessAction::DELETE);
    EXPECT_TRUE(requests("GET").isEmpty());
    EXPECT_TRUE(requests("DELETE").isEmpty());
    EXPECT_EQ(messages.lines(), QStringList{QStringLiteral("Deleted 0 event(s) from Google calendar 'Ada'")});
}

// After a 403 with the quota reason, the task throws, both entries stay on Google, and the log
// holds the quota line followed by a zero count.
TEST_F(GoogleSaveTaskTest, QuotaStopsTheDeletionsAndReportsThemUndone) {
    google.put(QStringLiteral("a"), QStringLiteral("<title>A</title>"), utc(10, 11));
    google.put(QStringLiteral("b"), QStringLiteral("<title>B</title>"), utc(10, 11));
    const auto a = storedEvent(QStringLiteral("A"), QStringLiteral("a"));
    const auto b = storedEvent(QStringLiteral("B"), QStringLiteral("b"));
    google.failWith(403, "<errors><error><internalReason>The user has exceeded their quota</internalReason></error></errors>");

    GoogleSaveTask task(source, {a, b}, DataAccessAction::DELETE);
    EXPECT_ANY_THROW(task.call());

    // A single GET is recorded although two events were listed, so the task stops after the first
    // refusal.
    EXPECT_EQ(requests("GET").size(), 1);
    EXPECT_TRUE(google.contains(QStringLiteral("a")));
    EXPECT_TRUE(google.contains(QStringLiteral("b")));
    // After the progress line of the list: the quota and the closing line.
    EXPECT_EQ(messages.lines().mid(1), (QStringList{QStringLiteral("Deleting events from Google calendar 'Ada' currently not possible - quota reached"),
                                                  QStringLiteral("Deleted 0 event(s) from Google calendar 'Ada'")}));
}

// With a wrong account password, sign-in fails and the task throws before any entry is posted.
TEST_F(GoogleSaveTaskTest, RefusedSignInFailsTheTask) {
    source->getAccount()->setPassword(QStringLiteral("wrong"));
    const auto event = storedEvent(QStringLiteral("A"));
    GoogleSaveTask task(source, {event}, DataAccessAction::CREATE);
    EXPECT_ANY_THROW(task.call());
    EXPECT_TRUE(requests("POST").isEmpty());
}

} // namespace
