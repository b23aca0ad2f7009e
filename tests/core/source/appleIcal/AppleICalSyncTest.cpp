// Whole passes between the store and the in-memory Apple iCal, as a Mac runs them.
#include "core/business/BCalendar.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/appleIcal/AppleICalLoadTask.h"
#include "core/source/appleIcal/AppleICalRecord.h"
#include "core/source/appleIcal/AppleICalService.h"
#include "core/source/appleIcal/InMemoryAppleICal.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/Platform.h"
#include "support/CipherSettings.h"
#include "support/MessageLog.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"
#include "support/SyncPasses.h"

#include <QMap>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// A 2026 UTC instant; utc(3, 10, 12) is 10 March 2026 12:00, where SetUp starts the clock.
QDateTime utc(int m, int d, int h, int min = 0) { return QDateTime(QDate(2026, m, d), QTime(h, min), QTimeZone::utc()); }

// Same VEVENT builder as the service test: CRLF lines, one-hour DURATION, extra placed before
// END:VEVENT with its own CRLF.
QString vevent(const QString& uid, const QString& summary, const QString& start, const QString& extra = {}) {
    return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:%2\r\nDTSTART:%3\r\nDURATION:PT1H\r\n%4END:VEVENT\r\n").arg(uid, summary, start, extra);
}

class AppleICalSyncTest : public ::testing::Test {
protected:
    // The platform is reported as Mac OS X and AppleICalLoadTask is installed before any pass
    // runs; the fake Work calendar is tied to a stored BrCalendar through one OWNER source whose
    // address is its record id.
    void SetUp() override {
        Platform::setOsNameForTesting(QStringLiteral("Mac OS X"));
        DateUtils::setDefaultZoneForTesting(QTimeZone::utc());
        now = utc(3, 10, 12);
        Clock::setFixedForTesting(now.toMSecsSinceEpoch());
        AppleICalService::resetForTesting(apple);
        AppleICalLoadTask::install();

        workId = apple->addCalendar(QStringLiteral("Work"));
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        source = std::make_shared<SyncSource>(QStringLiteral("Work in Apple iCal"), workId);
        source->setCalendarType(CalendarType::APPLE_ICAL);
        source->setAccessLevel(AccessLevel::OWNER);
        calendar->setSyncSources({source});
        // Saving stores the source with a primary key, which storedSource uses to reload it.
        BCalendar::getInstance().saveCalendar(calendar);
    }
    // Undoes SetUp in reverse so no fake store, fixed clock, zone or OS name leaks into other
    // tests.
    void TearDown() override {
        AppleICalService::resetForTesting();
        Clock::resetForTesting();
        DateUtils::resetForTesting();
        Platform::resetForTesting();
    }

    // One whole pass an hour after the last one.
    void pass() {
        now = now.addSecs(3600);
        Clock::setFixedForTesting(now.toMSecsSinceEpoch());
        passes.run();
        // The clock moves a further minute after the pass, so edits made between passes get a
        // modification time later than anything the pass stamped.
        now = now.addSecs(60);
        Clock::setFixedForTesting(now.toMSecsSinceEpoch());
    }

    // Every stored event of the calendar, deleted ones included; the helpers below filter.
    QList<std::shared_ptr<Event>> stored() { return BEvent::getInstance().loadEventsOnCalendar(*calendar); }
    // Returns the first stored event with this name that is not deleted, or nullptr.
    std::shared_ptr<Event> storedNamed(const QString& name) {
        for (const auto& e : stored())
            if (e->getName() == name && !e->isDeleted()) return e;
        return nullptr;
    }
    // The live stored events (neither deleted nor cancelled): name → start.
    QMap<QString, QDateTime> live() {
        QMap<QString, QDateTime> result;
        for (const auto& e : stored()) {
            if (e->isDeleted() || e->getStatus() == EventStatus::CANCELED) continue;
            // A pass that stored one event twice shows up here as a failure instead of being
            // hidden by the map.
            EXPECT_FALSE(result.contains(e->getName())) << "stored twice: " << e->getName().toStdString();
            // A recurring master maps to a null QDateTime so only its presence is compared; other
            // events map to their start in UTC.
            result.insert(e->getName(), e->isRecurring() ? QDateTime() : e->getTimeSpace()->getStartDate().toUTC());
        }
        return result;
    }
    // Apple iCal's events of the Work calendar by summary (each must be there once).
    QStringList inApple() {
        QStringList names;
        for (const QString& id : apple->eventRecordIds(workId)) names << QString::fromUtf8(icalcomponent_get_summary(apple->event(id).get()));
        // Sorted so comparisons do not depend on the order the store keeps its records in.
        names.sort();
        return names;
    }
    std::shared_ptr<SyncSource> storedSource() {
        // Reloads the source from the store by primary key, so sync state and last-synchronized
        // date are the ones the pass wrote, not the fixture's object.
        return std::static_pointer_cast<SyncSource>(BCalendar::getInstance().loadSourceOnId(static_cast<qint32>(source->getPrimaryKey())));
    }
    // A new event of the connector, as the user would make it.
    void addLocally(const QString& name, const QDateTime& start) {
        auto e = std::make_shared<Event>();
        e->setName(name);
        e->setCalendar(calendar);
        // A one-hour span from start.
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(start);
        span->setEndDate(start.addSecs(3600));
        e->setTimeSpace(span);
        // The modification time is the current clock, so the next pass sees the event as changed
        // here since the last pass.
        e->setLastModifiedDate(Clock::now());
        BEvent::getInstance().saveEvent(e);
    }
    void renameLocally(const QString& from, const QString& to) {
        const auto e = storedNamed(from);
        ASSERT_TRUE(e) << from.toStdString();
        e->setName(to);
        // Stamping the edit with now marks the rename as newer than the last pass.
        e->setLastModifiedDate(Clock::now());
        BEvent::getInstance().updateEvent(e, false);
    }

    test::ScopedTimeZone tz{"UTC"};
    test::CipherSettings cipher;
    test::StoreFixture store;
    // Runs one whole synchronisation pass when pass() calls run().
    test::SyncPasses passes;
    // log.take() hands over the messages collected so far; tests call it to read them or to
    // discard them before a check.
    test::MessageLog log;
    std::shared_ptr<InMemoryAppleICal> apple = std::make_shared<InMemoryAppleICal>();
    QString workId;
    std::shared_ptr<BrCalendar> calendar;
    std::shared_ptr<SyncSource> source;
    // Current fixed time, moved forward by pass().
    QDateTime now;
};

TEST_F(AppleICalSyncTest, PassesBringAppleEventsInAndLocalChangesBack) {
    apple->addEvent(workId, vevent("r", "Review", "20260311T090000Z"));
    const QString series = apple->addEvent(workId, vevent("s", "Standup", "20260309T090000Z", "RRULE:FREQ=DAILY;COUNT=5\r\n"));
    apple->addEvent(workId, vevent("s2", "Standup later", "20260311T100000Z", "RECURRENCE-ID:20260311T090000Z\r\n"), series);
    // Dated 2025, outside the pass window: it is not stored, yet it stays in Apple iCal.
    apple->addEvent(workId, vevent("o", "Out of window", "20250101T090000Z"));

    pass();
    EXPECT_EQ(live(), (QMap<QString, QDateTime>{{"Review", utc(3, 11, 9)}, {"Standup", {}}, {"Standup later", utc(3, 11, 10)}}));
    const auto master = storedNamed(QStringLiteral("Standup"));
    const auto moved = storedNamed(QStringLiteral("Standup later"));
    ASSERT_TRUE(master && moved);
    // The moved occurrence is stored tied to its master's primary key.
    EXPECT_EQ(moved->getOriginalPK(), master->getPrimaryKey());
    EXPECT_EQ(storedSource()->getCalSyncState(), CalSyncState::ACTIVE);

    // A pass without changes on either side changes nothing on either side.
    const auto before = live();
    pass();
    EXPECT_EQ(live(), before);
    // Out of window is still there, so a pass does not delete Apple records that lie outside its
    // window.
    EXPECT_EQ(inApple(), QStringList({"Out of window", "Review", "Standup", "Standup later"}));

    // Local changes reach Apple iCal, each once; the new item is linked by its record id.
    addLocally(QStringLiteral("Lunch"), utc(3, 12, 12));
    renameLocally(QStringLiteral("Review"), QStringLiteral("Design review"));
    pass();
    EXPECT_EQ(inApple(), QStringList({"Design review", "Lunch", "Out of window", "Standup", "Standup later"}));
    const auto lunch = storedNamed(QStringLiteral("Lunch"));
    ASSERT_TRUE(lunch);
    const EventSource* link = lunch->getEventSourceOnCalendar(*source);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(apple->eventRecordIds(workId).contains(link->getSourceString()));
    EXPECT_TRUE(log.take().contains(QStringLiteral("Saved 1 new event(s) to Apple ICAL calendar 'Work in Apple iCal'")));

    // Changes made in Apple iCal come back: a removal and a new name.
    apple->removeEvent(link->getSourceString());
    // In creation order the records are Review, Standup, the moved occurrence and Out of window
    // (Lunch was just removed), so index 2 is the moved occurrence; this relies on eventRecordIds
    // keeping creation order.
    const QString movedId = apple->eventRecordIds(workId).at(2);
    apple->replaceEvent(movedId, vevent("s2", "Standup moved again", "20260311T110000Z", "RECURRENCE-ID:20260311T090000Z\r\n"));
    pass();
    // Lunch left the store after its removal in Apple iCal, and the occurrence came back with its
    // new name and 11:00 start.
    EXPECT_EQ(live(), (QMap<QString, QDateTime>{
                          {"Design review", utc(3, 11, 9)}, {"Standup", {}}, {"Standup moved again", utc(3, 11, 11)}}));
}

TEST_F(AppleICalSyncTest, BridgeFailuresCostOnlyThePassAndLoseNothing) {
    apple->addEvent(workId, vevent("r", "Review", "20260311T090000Z"));
    pass();
    const auto before = live();
    ASSERT_EQ(before.size(), 1);
    // Drops the first pass's messages so each case reads only its own.
    log.take();

    // Each case refuses one step of the bridge and lists log lines that must appear; a refused
    // pull logs one line more than a refused commit.
    struct Case {
        const char* name;
        InMemoryAppleICal::Step step;
        QStringList lines;
    } cases[] = {
        {"pull refused",
         InMemoryAppleICal::Step::PULL,
         {"Failed to synchronize with APPLE ICAL calendar: Work in Apple iCal",
          "Failed to synchronize with calendar: Work in Apple iCal. There was an error connecting to Brelvo Apple ICAL."}},
        {"commit refused",
         InMemoryAppleICal::Step::COMMIT,
         {"Failed to synchronize with calendar: Work in Apple iCal. There was an error connecting to Brelvo Apple ICAL."}},
    };
    // Added once before the loop, so both failing passes have an unsent local insert pending.
    addLocally(QStringLiteral("Lunch"), utc(3, 12, 12));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the failing pass, so the check below shows the pass did not advance the
        // date.
        const QDateTime lastSync = storedSource()->getLastSynchronizedDate();
        apple->setFailing(c.step, true);
        pass();
        apple->setFailing(c.step, false);
        EXPECT_EQ(storedSource()->getCalSyncState(), CalSyncState::ERROR);
        EXPECT_EQ(storedSource()->getLastSynchronizedDate(), lastSync);
        const QStringList lines = log.take();
        // Every expected line must be among the messages; on failure all of them are printed.
        for (const QString& line : c.lines) EXPECT_TRUE(lines.contains(line)) << lines.join('\n').toStdString();
        // Nothing stored went, and the local event waits unsent.
        auto expected = before;
        expected.insert(QStringLiteral("Lunch"), utc(3, 12, 12));
        EXPECT_EQ(live(), expected);
        EXPECT_EQ(inApple(), QStringList({"Review"}));
    }

    // With both steps working again one pass restores ACTIVE and sends the pending Lunch.
    pass();
    EXPECT_EQ(storedSource()->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_EQ(inApple(), QStringList({"Lunch", "Review"}));
}

TEST_F(AppleICalSyncTest, LocalDeletionLeavesAppleICalAndTheStore) {
    apple->addEvent(workId, vevent("r", "Review", "20260311T090000Z"));
    apple->addEvent(workId, vevent("p", "Planning", "20260312T090000Z"));
    pass();
    const auto review = storedNamed(QStringLiteral("Review"));
    ASSERT_TRUE(review);
    // Deleted only in the store; the next pass carries the deletion to Apple iCal.
    BEvent::getInstance().deleteEvent(review);
    pass();
    EXPECT_EQ(inApple(), QStringList({"Planning"}));
    EXPECT_EQ(live().keys(), QStringList({"Planning"}));
    // The pass reports the removal in the log.
    EXPECT_TRUE(log.take().contains(QStringLiteral("Deleted 1 event(s) from Apple ICAL calendar 'Work in Apple iCal'")));
}

TEST_F(AppleICalSyncTest, AppleDeletionGivesWayToAnEditMadeHere) {
    apple->addEvent(workId, vevent("r", "Review", "20260311T090000Z"));
    apple->addEvent(workId, vevent("p", "Planning", "20260312T090000Z"));
    pass();
    // Both go in Apple iCal; only Planning was edited here since.
    for (const QString& id : apple->eventRecordIds(workId)) apple->removeEvent(id);
    renameLocally(QStringLiteral("Planning"), QStringLiteral("Planning (moved)"));
    // Review, removed in Apple iCal and unedited here, leaves the store; Planning, removed there
    // but renamed here since, is kept under its new name.
    pass();
    EXPECT_EQ(live().keys(), QStringList({"Planning (moved)"}));
}

TEST_F(AppleICalSyncTest, SourceNeverSynchronisedReportsNewEventsOnly) {
    const QString review = apple->addEvent(workId, vevent("r", "Review", "20260311T090000Z"));
    const QString planning = apple->addEvent(workId, vevent("p", "Planning", "20260312T090000Z"));
    pass();
    apple->replaceEvent(review, vevent("r", "Review renamed", "20260311T090000Z"));
    apple->removeEvent(planning);
    apple->addEvent(workId, vevent("n", "New one", "20260313T090000Z"));
    // Drops the maps so the task below pulls Apple's current state.
    AppleICalService::flushMaps();

    auto fresh = storedSource();
    // A copy of the stored source with the same key and address but no last-synchronized date, as
    // if never synchronised.
    auto never = std::make_shared<SyncSource>(fresh->getName(), fresh->getSource());
    never->setPrimaryKey(fresh->getPrimaryKey());
    never->setCalendarType(CalendarType::APPLE_ICAL);
    never->setAccessLevel(AccessLevel::OWNER);
    never->setCalendar(calendar);
    // Run directly rather than through a pass, so its change list can be inspected.
    AppleICalLoadTask task(never);
    const QList<SyncEvent> changes = task.call();
    // Only the new record is reported; the rename of Review and the removal of Planning give no
    // change for a source never synchronised.
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first().getAction(), SyncAction::CREATE);
    EXPECT_EQ(changes.first().getEvent()->getName(), QStringLiteral("New one"));
}

TEST_F(AppleICalSyncTest, ChangedOccurrenceEditedHereStaysAnOccurrenceInAppleICal) {
    const QString series = apple->addEvent(workId, vevent("s", "Standup", "20260309T090000Z", "RRULE:FREQ=DAILY;COUNT=5\r\n"));
    const QString moved = apple->addEvent(workId, vevent("s2", "Standup later", "20260311T100000Z", "RECURRENCE-ID:20260311T090000Z\r\n"), series);
    pass();
    renameLocally(QStringLiteral("Standup later"), QStringLiteral("Standup at ten"));
    pass();
    // Reads the record of the moved occurrence straight from the store after the rename was sent.
    const IcalComponentPtr inApple = apple->event(moved);
    ASSERT_TRUE(inApple);
    EXPECT_EQ(QString::fromUtf8(icalcomponent_get_summary(inApple.get())), QStringLiteral("Standup at ten"));
    // The write kept RECURRENCE-ID, so the record is still an occurrence and not a separate event.
    EXPECT_NE(icalcomponent_get_first_property(inApple.get(), ICAL_RECURRENCEID_PROPERTY), nullptr);
    // MAIN_EVENT on the record still names the master's record id.
    EXPECT_EQ(AppleICalRecord::get(inApple.get(), AppleICalService::MAIN_EVENT), series);
    // A further pass reads the occurrence back and must tie it to the master again.
    pass();
    const auto master = storedNamed(QStringLiteral("Standup"));
    const auto occurrence = storedNamed(QStringLiteral("Standup at ten"));
    ASSERT_TRUE(master && occurrence);
    EXPECT_EQ(occurrence->getOriginalPK(), master->getPrimaryKey());
}

} // namespace
