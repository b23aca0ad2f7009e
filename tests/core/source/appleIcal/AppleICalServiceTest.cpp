/*
 * Tests AppleICalService against an InMemoryAppleICal that SetUp attaches through resetForTesting
 * and TearDown detaches, with the clock pinned to 2026-03-10 12:00 UTC and the default zone set to
 * UTC. Each test builds calendars and VEVENT text directly in the in-memory store. It then calls
 * the service's static entry points and checks both what they return and what the store now holds,
 * including its pull and accept counters. Between calls the service reuses one pull: pullCount
 * stays at 1 across two getEvents calls and only rises after flushMaps. The last test uses a
 * second thread to show that obtainSessionId blocks until the first id is released.
 */
#include "core/source/appleIcal/AppleICalService.h"

#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/source/appleIcal/AppleICalRecord.h"
#include "core/source/appleIcal/ISyncException.h"
#include "core/source/appleIcal/InMemoryAppleICal.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "support/CipherSettings.h"
#include "support/ScopedTimeZone.h"
#include "support/TimedEvent.h"

#include <QTimeZone>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace brelvo;

namespace {

// Builds a whole-hour UTC instant; utc(2026, 3, 10, 12) is 12:00 UTC on 10 March 2026, the instant
// SetUp fixes the clock to.
QDateTime utc(int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0), QTimeZone::utc()); }

// Builds one VEVENT with CRLF line ends and a one-hour DURATION; extra goes in just before
// END:VEVENT, so it must end with its own CRLF, as the RRULE and RECURRENCE-ID arguments below do.
QString vevent(const QString& uid, const QString& summary, const QString& start, const QString& extra = {}) {
    return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:%2\r\nDTSTART:%3\r\nDURATION:PT1H\r\n%4END:VEVENT\r\n").arg(uid, summary, start, extra);
}

class AppleICalServiceTest : public ::testing::Test {
protected:
    // Zone and clock are fixed before the service is pointed at the fake store, so any time the
    // service stamps (such as the last-synchronized date checked later) equals Clock::now().
    void SetUp() override {
        DateUtils::setDefaultZoneForTesting(QTimeZone::utc());
        Clock::setFixedForTesting(utc(2026, 3, 10, 12).toMSecsSinceEpoch());
        AppleICalService::resetForTesting(apple);
    }
    // Undoes SetUp in reverse, so the next test starts with no store attached and the real clock
    // and zone.
    void TearDown() override {
        AppleICalService::resetForTesting();
        Clock::resetForTesting();
        DateUtils::resetForTesting();
    }

    // The address is the Apple calendar's record id (or local id); setting the calendar type is
    // what marks the source as Apple iCal.
    std::shared_ptr<SyncSource> sourceFor(const QString& address) {
        auto source = std::make_shared<SyncSource>(QStringLiteral("Apple"), address);
        source->setCalendarType(CalendarType::APPLE_ICAL);
        return source;
    }

    // A timed event lasting exactly one hour from start.
    std::shared_ptr<Event> newEvent(const QString& name, const QDateTime& start) {
        return test::timedEvent(name, start, start.addSecs(3600));
    }

    // Reads summaries straight from the store, in the order eventRecordIds gives the records, so
    // write tests can check results without going back through the service.
    QStringList summaries(const QString& calendar) {
        QStringList names;
        for (const QString& id : apple->eventRecordIds(calendar)) {
            names << QString::fromUtf8(icalcomponent_get_summary(apple->event(id).get()));
        }
        return names;
    }

    test::ScopedTimeZone tz{"UTC"};
    test::CipherSettings cipher;
    // The same pointer is handed to the service in SetUp, so the test and the service see one
    // store.
    std::shared_ptr<InMemoryAppleICal> apple = std::make_shared<InMemoryAppleICal>();
};

TEST_F(AppleICalServiceTest, CalendarsBecomeSourcesAndGetTheirLocalIds) {
    // Work is given the local id "LOCAL-W" up front; Holidays and Home get none, and the true
    // argument makes Holidays read-only.
    const QString known = apple->addCalendar(QStringLiteral("Work"), false, QStringLiteral("#ff0000"), QStringLiteral("LOCAL-W"));
    const QString fresh = apple->addCalendar(QStringLiteral("Holidays"), true, QStringLiteral("#00ff00"));
    const QString plain = apple->addCalendar(QStringLiteral("Home"));

    const auto sources = AppleICalService::getCalendars();
    ASSERT_EQ(sources.size(), 3);
    struct Expected {
        QString name;
        QString address;
        AccessLevel access;
    } expected[] = {{"Work", "LOCAL-W", AccessLevel::OWNER}, {"Holidays", fresh, AccessLevel::READ}, {"Home", plain, AccessLevel::OWNER}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].name.toStdString());
        EXPECT_EQ(sources[i]->getName(), expected[i].name);
        EXPECT_EQ(sources[i]->getSource(), expected[i].address);
        EXPECT_EQ(sources[i]->getAccessLevel(), expected[i].access);
        EXPECT_EQ(sources[i]->getCalendarType(), CalendarType::APPLE_ICAL);
        EXPECT_EQ(sources[i]->getSyncType(), SyncType::SYNC);
        EXPECT_EQ(sources[i]->getCalSyncState(), CalSyncState::ACTIVE);
    }
    // The record id became the local id; colour and read-only mark were left as they were.
    EXPECT_EQ(apple->calendarProperty(fresh, AppleICalService::LOCAL_ID), fresh);
    EXPECT_EQ(apple->calendarProperty(fresh, AppleICalService::READONLY), QStringLiteral("1"));
    EXPECT_EQ(apple->calendarProperty(fresh, AppleICalService::COLOR), QStringLiteral("#00ff00"));
    EXPECT_EQ(apple->calendarProperty(known, AppleICalService::LOCAL_ID), QStringLiteral("LOCAL-W"));
}

TEST_F(AppleICalServiceTest, OnePullServesEverySourceOfAPass) {
    const QString work = apple->addCalendar(QStringLiteral("Work"));
    const QString home = apple->addCalendar(QStringLiteral("Home"));
    apple->addEvent(work, vevent("w1", "Review", "20260311T090000Z"));
    apple->addEvent(home, vevent("h1", "Dinner", "20260311T190000Z"));
    apple->addEvent(home, vevent("h2", "Long ago", "20250101T190000Z"));

    // The window is 1 February to 1 May 2026, so h2 from January 2025 falls outside it and home
    // yields only Dinner.
    const auto first = AppleICalService::getEvents(sourceFor(work), utc(2026, 2, 1), utc(2026, 5, 1));
    const auto second = AppleICalService::getEvents(sourceFor(home), utc(2026, 2, 1), utc(2026, 5, 1));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 1);
    ASSERT_EQ(second->size(), 1);
    EXPECT_EQ(second->first()->getName(), QStringLiteral("Dinner"));
    // Two sources loaded, but one pull and one accept: the second getEvents was served from the
    // first pull.
    EXPECT_EQ(apple->pullCount(), 1);
    EXPECT_EQ(apple->acceptCount(), 1);
    // Unknown calendar: none, not an empty list.
    EXPECT_FALSE(AppleICalService::getEvents(sourceFor(QStringLiteral("nowhere")), {}, {}));

    // flushMaps drops what the pass pulled, so the next getEvents goes to the store again and
    // pullCount becomes 2.
    AppleICalService::flushMaps();
    ASSERT_TRUE(AppleICalService::getEvents(sourceFor(work), {}, {}));
    EXPECT_EQ(apple->pullCount(), 2);
}

TEST_F(AppleICalServiceTest, ChangedOccurrenceIsTiedToItsMaster) {
    const QString work = apple->addCalendar(QStringLiteral("Work"));
    // A daily series of five from 9 March 09:00; the next record replaces its 11 March occurrence
    // at 10:00 and is tied to the master by the third addEvent argument.
    const QString master = apple->addEvent(work, vevent("apple-uid-1", "Standup", "20260309T090000Z", "RRULE:FREQ=DAILY;COUNT=5\r\n"));
    const QString moved = apple->addEvent(work,
                                          vevent("apple-uid-2", "Standup later", "20260311T100000Z", "RECURRENCE-ID:20260311T090000Z\r\n"),
                                          master);

    const auto events = AppleICalService::getEvents(sourceFor(work), {}, {});
    ASSERT_TRUE(events);
    ASSERT_EQ(events->size(), 2);
    std::shared_ptr<Event> series;
    std::shared_ptr<Event> occurrence;
    // Splits the two results by isRecurring: the series is the master, the other is the moved
    // occurrence.
    for (const auto& e : *events) (e->isRecurring() ? series : occurrence) = e;
    ASSERT_TRUE(series && occurrence);
    EXPECT_EQ(series->getEventSources().first().getSourceString(), master);
    EXPECT_EQ(occurrence->getEventSources().first().getSourceString(), moved);
    // Both carry the master's local id as UID; the occurrence names its master.
    EXPECT_EQ(series->getUuid(), master);
    EXPECT_EQ(occurrence->getUuid(), master);
    EXPECT_EQ(occurrence->getOriginalSourceString(), master);
    // The original start comes from RECURRENCE-ID 20260311T090000Z, not from the moved DTSTART.
    EXPECT_EQ(occurrence->getOriginalStartDate(), utc(2026, 3, 11, 9));
    // The occurrence shares the master's UUID but keeps an origin source id of its own.
    EXPECT_NE(occurrence->getOriginSourceId(), series->getOriginSourceId());
    // The record ids were written back as local ids.
    EXPECT_EQ(AppleICalRecord::get(apple->event(moved).get(), AppleICalService::LOCAL_ID), moved);
}

TEST_F(AppleICalServiceTest, WritesGoToTheSourcesCalendar) {
    const QString work = apple->addCalendar(QStringLiteral("Work"));
    const QString gone = apple->addEvent(work, vevent("g", "Old", "20260311T090000Z"));
    const QString kept = apple->addEvent(work, vevent("k", "Kept", "20260312T090000Z"));
    const auto source = sourceFor(work);
    // Loading first gives the pass its maps and gives each loaded event its link to the source,
    // which updateEvents and deleteEvents use below.
    const auto loaded = AppleICalService::getEvents(source, {}, {});
    ASSERT_TRUE(loaded && loaded->size() == 2);

    auto added = newEvent(QStringLiteral("New"), utc(2026, 3, 13, 9));
    const auto inserted = AppleICalService::insertEvents({added}, source);
    // insertEvents returns the inserted events in input order.
    ASSERT_EQ(inserted, QList<std::shared_ptr<Event>>({added}));
    const EventSource* link = added->getEventSourceOnCalendar(*source);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(apple->eventRecordIds(work).contains(link->getSourceString()));
    // After an insert, both the source string and the alternate source string hold the new record
    // id.
    EXPECT_EQ(link->getAlternateSourceString(), link->getSourceString());
    EXPECT_EQ(link->getEventLastSynchronized(), Clock::now());

    std::shared_ptr<Event> keptEvent;
    std::shared_ptr<Event> goneEvent;
    for (const auto& e : *loaded) (e->getName() == QLatin1String("Kept") ? keptEvent : goneEvent) = e;
    keptEvent->setName(QStringLiteral("Kept and renamed"));
    EXPECT_EQ(AppleICalService::updateEvents({keptEvent}, source).size(), 1);
    EXPECT_EQ(AppleICalService::deleteEvents({goneEvent}, source), QList<std::shared_ptr<Event>>({goneEvent}));
    // The deleted record is gone, the kept one renamed and the new one appended, in store order.
    EXPECT_EQ(summaries(work), QStringList({"Kept and renamed", "New"}));
    EXPECT_FALSE(apple->eventRecordIds(work).contains(gone));
    EXPECT_TRUE(apple->eventRecordIds(work).contains(kept));
}

TEST_F(AppleICalServiceTest, WritesWithoutALoadInThePassReadApplesIdsFirst) {
    const QString work = apple->addCalendar(QStringLiteral("Work"));
    const QString kept = apple->addEvent(work, vevent("k", "Kept", "20260312T090000Z"));
    const auto source = sourceFor(work);
    // An export source: nothing was loaded in this pass.
    AppleICalService::flushMaps();
    // Nothing was loaded after flushMaps, so this event reaches the record only through the
    // hand-built link below, whose source string is the existing record id.
    auto event = newEvent(QStringLiteral("Kept, renamed here"), utc(2026, 3, 12, 9));
    EventSource link(source);
    link.setSourceString(kept);
    event->addEventSource(link);
    EXPECT_EQ(AppleICalService::updateEvents({event}, source), QList<std::shared_ptr<Event>>({event}));
    EXPECT_EQ(summaries(work), QStringList({"Kept, renamed here"}));
    // The update first read Apple's ids itself, which is the one pull counted here.
    EXPECT_EQ(apple->pullCount(), 1);

    // Apple iCal cannot be read: the write fails whole instead of pretending.
    AppleICalService::flushMaps();
    // With the pull refused, the delete cannot know which records exist, so it throws
    // ISyncException and the record stays.
    apple->setFailing(InMemoryAppleICal::Step::PULL, true);
    EXPECT_THROW(AppleICalService::deleteEvents({event}, source), ISyncException);
    EXPECT_EQ(summaries(work), QStringList({"Kept, renamed here"}));
}

TEST_F(AppleICalServiceTest, EventsForAnUnknownCalendarOrItemAreRefusedOneByOne) {
    const QString work = apple->addCalendar(QStringLiteral("Work"));
    // Loading Work makes it a known calendar for this pass; the stray source's address matches no
    // calendar.
    ASSERT_TRUE(AppleICalService::getEvents(sourceFor(work), {}, {}));
    const auto stray = sourceFor(QStringLiteral("no-such-calendar"));
    auto a = newEvent(QStringLiteral("A"), utc(2026, 3, 13, 9));
    auto b = newEvent(QStringLiteral("B"), utc(2026, 3, 14, 9));
    // Refusals are per event: each input gets a nullptr slot in the result, which keeps the
    // input's length and order.
    EXPECT_EQ(AppleICalService::insertEvents({a, b}, stray), QList<std::shared_ptr<Event>>({nullptr, nullptr}));
    EXPECT_EQ(AppleICalService::updateEvents({a}, stray), QList<std::shared_ptr<Event>>({nullptr}));
    // An event Apple iCal never held: nothing to delete, so it counts as gone.
    EXPECT_EQ(AppleICalService::deleteEvents({a}, sourceFor(work)), QList<std::shared_ptr<Event>>({a}));
    // Nothing was created for the refused inserts.
    EXPECT_TRUE(apple->eventRecordIds(work).isEmpty());
}

TEST_F(AppleICalServiceTest, RefusedCommitRaisesAndWritesNothing) {
    const QString work = apple->addCalendar(QStringLiteral("Work"));
    apple->addEvent(work, vevent("k", "Kept", "20260312T090000Z"));
    const auto source = sourceFor(work);
    const auto loaded = AppleICalService::getEvents(source, {}, {});
    ASSERT_TRUE(loaded);
    // From here every commit to the store is refused.
    apple->setFailing(InMemoryAppleICal::Step::COMMIT, true);

    auto added = newEvent(QStringLiteral("New"), utc(2026, 3, 13, 9));
    EXPECT_THROW(AppleICalService::insertEvents({added}, source), ISyncException);
    // A failed insert leaves the event without a link to the source.
    EXPECT_EQ(added->getEventSourceOnCalendar(*source), nullptr);
    EXPECT_THROW(AppleICalService::deleteEvents(*loaded, source), ISyncException);
    EXPECT_THROW(AppleICalService::saveNewCalendar(QStringLiteral("Extra")), ISyncException);
    EXPECT_EQ(summaries(work), QStringList({"Kept"}));
    // The refused saveNewCalendar added no calendar, and nothing earlier changed the stored
    // events.
    EXPECT_EQ(apple->calendarRecordIds().size(), 1);

    // The session number was given back every time.
    apple->setFailing(InMemoryAppleICal::Step::COMMIT, false);
    AppleICalService::saveNewCalendar(QStringLiteral("Extra"));
    EXPECT_EQ(AppleICalService::getCalendars().size(), 2);
}

TEST_F(AppleICalServiceTest, SecondSessionWaitsForTheFirstToBeGivenBack) {
    const std::optional<QString> first = AppleICalService::obtainSessionId();
    ASSERT_EQ(first, QStringLiteral("0"));
    // With argument 0 the call returns no id at once while the first id is still held.
    EXPECT_FALSE(AppleICalService::obtainSessionId(0));
    std::atomic<bool> obtained{false};
    // This thread calls without an argument and blocks until an id is free.
    std::thread other([&] {
        const auto id = AppleICalService::obtainSessionId();
        obtained = true;
        AppleICalService::releaseSessionId(*id);
    });
    // 200 ms gives the thread time to try; obtained still false shows it is waiting, not refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(obtained);
    // Releasing the first id lets the waiting thread obtain one, release it and finish, so join
    // returns with obtained true.
    AppleICalService::releaseSessionId(*first);
    other.join();
    EXPECT_TRUE(obtained);
}

} // namespace
