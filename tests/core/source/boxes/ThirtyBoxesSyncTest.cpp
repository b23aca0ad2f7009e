// Whole synchronisation passes between the real store and a fake 30Boxes service.
#include "core/source/boxes/ThirtyBoxesLoadTask.h"

#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "core/util/InstallationProperties.h"
#include "support/CipherSettings.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"
#include "support/SyncPasses.h"
#include "support/TimedEvent.h"
#include "FakeThirtyBoxes.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace brelvo;
using namespace brelvo::test::boxes;
using test::FakeAnswer;

namespace {

// Fixed 'now' in milliseconds at 12:00 UTC; the window offsets in OnlyEventsInsideTheWindowAreRead
// count from it.
const qint64 NOW = QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();

class ThirtyBoxesSyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed first so every timestamp from setup and the first pass is known.
        Clock::setFixedForTesting(NOW);
        InstallationProperties::setForTesting(QStringLiteral("thirtyboxes.api_key"), QStringLiteral("APPKEY"));
        Endpoints::setForTesting(QStringLiteral("thirtyboxes.api"), boxes.server.url());
        // The factory is reset before install() registers the 30Boxes load task, so passes find it
        // and nothing from another test stays registered.
        TaskFactory::resetForTesting();
        ThirtyBoxesLoadTask::install();

        auto account = std::make_shared<Account>();
        account->setAccountType(AccountType::THIRTY_BOXES);
        account->setLogin(QStringLiteral("ann@example.org"));
        account->setPassword(QStringLiteral("TOKEN"));
        source = std::make_shared<SyncSource>(QStringLiteral("Ann Lee"), QStringLiteral("30bx-ann@example.org"));
        source->setCalendarType(CalendarType::THIRTY_BOXES);
        source->setAccessLevel(AccessLevel::OWNER);
        source->setAccount(account);
        // An epoch date makes the first pass a full read, which sends no deletions request.
        source->setLastSynchronizedDate(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Ann"));
        calendar->setSyncSources({source});
        // The calendar must be saved so that passes and stored() find the source in the store.
        BCalendar::getInstance().saveCalendar(calendar);
    }
    void TearDown() override {
        // Undoes every global override so the next test starts from defaults.
        TaskFactory::resetForTesting();
        Endpoints::resetForTesting();
        InstallationProperties::resetForTesting();
        Clock::resetForTesting();
    }

    // Local edits happen after the last pass.
    void later(int minutes) { Clock::setFixedForTesting(NOW + minutes * 60000LL); }

    // Reloads the source from the store by primary key, so assertions see what a pass persisted,
    // not the fixture's in-memory object.
    std::shared_ptr<SyncSource> stored() { return BCalendar::getInstance().loadSourceOnId(static_cast<qint32>(source->getPrimaryKey())); }

    // The live stored events by name (occurrence exceptions left out).
    QMap<QString, std::shared_ptr<Event>> live() {
        QMap<QString, std::shared_ptr<Event>> result;
        for (const auto& event : BEvent::getInstance().loadEventsOnCalendar(*calendar)) {
            // An original key other than -1 marks an occurrence exception, which is left out with
            // deleted events.
            if (event->isDeleted() || event->getOriginalPK() != -1) continue;
            // Flags a pass that stored one name twice, which the map would otherwise hide.
            EXPECT_FALSE(result.contains(event->getName())) << "stored twice: " << event->getName().toStdString();
            result.insert(event->getName(), event);
        }
        return result;
    }

    QString itemId(const std::shared_ptr<Event>& event) {
        // Empty when the event has no link to this source, meaning it has not reached 30Boxes.
        const EventSource* link = event->getEventSourceOnCalendar(*source);
        return link ? link->getSourceString() : QString();
    }

    std::shared_ptr<Event> newLocalEvent(const QString& name, int day, int hour) {
        const QDateTime start(QDate(2026, 3, day), QTime(hour, 0), QTimeZone::utc());
        // One-hour UTC event on the given March day and hour, created in the fixture's calendar.
        return test::timedEvent(name, start, start.addSecs(3600), calendar);
    }

    // Two events in 30Boxes: a weekly stand-up and a dentist appointment.
    void seed() {
        RecordXml standup;
        standup.id = "7";
        standup.summary = "Standup";
        standup.start = "2026-03-09 09:00:00";
        standup.end = "2026-03-09 09:15:00";
        standup.lastUpdate = "2026-03-09 08:00:00";
        standup.repeatType = "weekly";
        // The rule reads as weekly on Mondays, and skipDates becomes one exception date on it.
        standup.repeatICal = "RRULE:FREQ=WEEKLY;BYDAY=MO";
        standup.skipDates = "2026-03-16";
        standup.tags = "team_a";
        boxes.put(standup);
        // Kept as a member so a later test can put altered copies of the same record.
        dentist.id = "8";
        dentist.summary = "Dentist";
        // The bracketed part of the notes is read as the location, and the notes go back unchanged
        // on update.
        dentist.notes = "Check-up [Main St 5]";
        dentist.start = "2026-03-12 15:00:00";
        dentist.end = "2026-03-12 16:00:00";
        dentist.lastUpdate = "2026-03-09 08:00:00";
        dentist.privacy = "private";
        boxes.put(dentist);
    }

    RecordXml dentist;
    test::ScopedTimeZone zone{"UTC"};
    Zones zones{"UTC", "UTC"};
    test::CipherSettings cipher;
    test::StoreFixture store;
    test::SyncPasses passes;
    FakeThirtyBoxes boxes;
    test::MessageLog messages;
    std::shared_ptr<SyncSource> source;
    std::shared_ptr<BrCalendar> calendar;
};

TEST_F(ThirtyBoxesSyncTest, PassReadsRepeatingEventsAndWritesLocalChangesBack) {
    seed();
    passes.run();
    auto events = live();
    // A QMap's keys come sorted, so this order is alphabetical, not the reading order.
    ASSERT_EQ(events.keys(), (QStringList{"Dentist", "Standup"}));
    EXPECT_EQ(stored()->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_EQ(itemId(events["Standup"]), "30bx-ann@example.org-7");
    ASSERT_TRUE(events["Standup"]->isRecurring());
    Recurrence& rule = *events["Standup"]->getRecurrence();
    rule.prepare();
    EXPECT_EQ(rule.getFrequency(), Frequency::WEEKLY);
    EXPECT_EQ(rule.getBackDayList(), QStringList{"MO"});
    ASSERT_EQ(rule.getExDates().size(), 1);
    EXPECT_EQ(rule.getExDates().first().toUTC().date(), QDate(2026, 3, 16));
    ASSERT_TRUE(events["Dentist"]->getLocation());
    EXPECT_EQ(events["Dentist"]->getLocation()->getLocation(), "Main St 5");
    EXPECT_EQ(events["Dentist"]->getEventSourceOnCalendar(*source)->getVisibility(), Visibility::PRIVATE);
    EXPECT_FALSE(boxes.methods().contains("events.GetRecentDeletions")) << "first pass reads everything, no deletions";

    // Local create, update and delete after the pass.
    later(60);
    // Cleared so the method checks below see only the second pass's requests.
    boxes.server.clearRequests();
    BEvent::getInstance().saveEvent(newLocalEvent(QStringLiteral("Party"), 20, 19));
    const auto dentist = events["Dentist"];
    dentist->setName(QStringLiteral("Dentist (moved)"));
    dentist->getTimeSpace()->setStartDate(QDateTime(QDate(2026, 3, 13), QTime(10, 0), QTimeZone::utc()));
    dentist->getTimeSpace()->setEndDate(QDateTime(QDate(2026, 3, 13), QTime(11, 0), QTimeZone::utc()));
    // markModified flags the edit so the next pass sends it as an update.
    dentist->markModified();
    BEvent::getInstance().updateEvent(dentist, false);
    // Deleting the whole series gives one events.Delete for id 7.
    BEvent::getInstance().deleteEvent(events["Standup"], RecurrenceFlag::ALL);
    later(120);
    passes.run();

    EXPECT_EQ(boxes.calls("events.Delete").size(), 1);
    EXPECT_EQ(boxes.calls("events.Delete").first().params.value("eventId"), "7");
    ASSERT_EQ(boxes.calls("events.AddByElements").size(), 1);
    const auto add = boxes.calls("events.AddByElements").first().params;
    EXPECT_EQ(add.value("summary"), "Party");
    // Dates go out as unpadded month/day/year and times in 12-hour form, so 19:00 becomes
    // '07:00:00PM' and 10:00 becomes '10:00:00AM'.
    EXPECT_EQ(add.value("dateStart"), "3/20/2026");
    EXPECT_EQ(add.value("timeStart"), "07:00:00PM");
    ASSERT_EQ(boxes.calls("events.Update").size(), 1);
    const auto update = boxes.calls("events.Update").first().params;
    EXPECT_EQ(update.value("eventId"), "8");
    EXPECT_EQ(update.value("summary"), "Dentist (moved)");
    // Only name and times were edited, yet the notes keep the bracketed location and privacy stays
    // private.
    EXPECT_EQ(update.value("notes"), "Check-up [Main St 5]");
    EXPECT_EQ(update.value("dateStart"), "3/13/2026");
    EXPECT_EQ(update.value("timeStart"), "10:00:00AM");
    EXPECT_EQ(update.value("privacy"), "private");

    events = live();
    EXPECT_EQ(events.keys(), (QStringList{"Dentist (moved)", "Party"}));
    // Party got the fake's first new id, 100.
    EXPECT_EQ(itemId(events["Party"]), "30bx-ann@example.org-100");
    // The deleted stand-up is also gone from the fake's own records.
    EXPECT_FALSE(boxes.events.contains(7));
    EXPECT_EQ(stored()->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_TRUE(messages.lines().contains("Saved 1 new event(s) to 30 boxes calendar 'Ann Lee'"));
    EXPECT_TRUE(messages.lines().contains("Updated 1 event(s) in 30 boxes calendar 'Ann Lee'"));
    EXPECT_TRUE(messages.lines().contains("Deleted 1 event(s) from 30 boxes calendar 'Ann Lee'"));

    // The next pass reads its own writes back and changes nothing.
    later(180);
    boxes.server.clearRequests();
    passes.run();
    EXPECT_EQ(live().keys(), (QStringList{"Dentist (moved)", "Party"}));
    // No add means the stored Party, now linked to id 100, was matched to its record and not
    // treated as new.
    EXPECT_FALSE(boxes.methods().contains("events.AddByElements"));
}

TEST_F(ThirtyBoxesSyncTest, OnlyEventsInsideTheWindowAreRead) {
    const struct {
        const char* start;
        const char* end;
        QStringList expected;
    } cases[] = {
        {"-999", "999", {"Today"}},
        {"-7", "14", {"Last week", "Today", "Two weeks ahead"}},
        {nullptr, nullptr, {"Last week", "Long ago", "Today", "Two weeks ahead"}},
    };
    // Each case rewrites both offsets, puts the same four ids again and resets the source to the
    // epoch, so every case is a fresh full read of the same data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start ? c.start : "open");
        BConfiguration& config = BConfiguration::getInstance();
        // A null string leaves the offset unset, and then no record is left out.
        config.set(QStringLiteral("sync_start_offset"), c.start ? QString::fromLatin1(c.start) : QString());
        config.set(QStringLiteral("sync_end_offset"), c.end ? QString::fromLatin1(c.end) : QString());
        const struct {
            const char* id;
            const char* summary;
            const char* start;
        } records[] = {{"1", "Long ago", "2025-01-10 09:00:00"},
                       {"2", "Last week", "2026-03-03 00:00:00"},
                       {"3", "Today", "2026-03-10 18:00:00"},
                       {"4", "Two weeks ahead", "2026-03-24 23:00:00"}};
        for (const auto& r : records) {
            RecordXml record;
            record.id = r.id;
            record.summary = r.summary;
            record.start = r.start;
            record.end = r.start;
            boxes.put(record);
        }
        source->setLastSynchronizedDate(QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()));
        // The load task is called directly, not through passes, and the names of the changes it
        // returns are compared after sorting.
        const auto task = std::make_shared<ThirtyBoxesLoadTask>(source);
        QStringList names;
        for (const SyncEvent& change : task->call()) names << change.getEvent()->getName();
        names.sort();
        // With NOW at 12:00, the -7/14 case still takes Last week, at midnight seven and a half
        // days back, and Two weeks ahead, at 23:00 fourteen days on. So the window runs over whole
        // days.
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(ThirtyBoxesSyncTest, DeletionIn30BoxesRemovesTheStoredCopy) {
    seed();
    passes.run();
    ASSERT_EQ(live().size(), 2);
    later(60);
    // Simulates a deletion made in 30Boxes. The second pass learns of it through
    // GetRecentDeletions, since the last-synchronized date is no longer the epoch.
    boxes.removeByUser(8);
    boxes.removeByUser(99); // never seen here: nothing happens
    passes.run();
    EXPECT_EQ(live().keys(), QStringList{"Standup"});
    EXPECT_TRUE(boxes.methods().contains("events.GetRecentDeletions"));
}

TEST_F(ThirtyBoxesSyncTest, FailedReadsKeepWhatIsStoredAndTheSourcesDate) {
    seed();
    passes.run();
    ASSERT_EQ(live().size(), 2);
    // Kept to show that failing passes do not advance the date, so the missed change is asked for
    // again later.
    const QDateTime dateAfterFirstPass = stored()->getLastSynchronizedDate();
    const struct {
        const char* what;
        FakeAnswer answer; // status 0: the server is gone
    } cases[] = {
        {"malformed answer", FakeAnswer::of(200, "<rsp stat=\"ok\"><eventList><event>")},
        {"error answer", FakeAnswer::of(200, "<rsp stat=\"fail\"><err code=\"2\" msg=\"Invalid token\"/></rsp>")},
        {"server error", FakeAnswer::of(503, "busy")},
        {"dead server", FakeAnswer::of(0, "")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The endpoint is set back in each case because the dead-server case points it at a closed
        // address.
        boxes.unforce();
        if (c.answer.status == 0) {
            Endpoints::setForTesting(QStringLiteral("thirtyboxes.api"), test::FakeHttpServer::closedUrl());
        } else {
            Endpoints::setForTesting(QStringLiteral("thirtyboxes.api"), boxes.server.url());
            boxes.force("events.GetRecentUpdates", c.answer);
        }
        RecordXml changed = dentist;
        changed.summary = "Dentist changed";
        changed.lastUpdate = "2026-03-10 09:00:00";
        // A newer remote edit waits in each case, and none of the failures may let it through.
        boxes.put(changed);
        messages.clear();
        later(60);
        passes.run();
        EXPECT_EQ(live().keys(), (QStringList{"Dentist", "Standup"}));
        EXPECT_EQ(stored()->getCalSyncState(), CalSyncState::ERROR);
        // The date stays at the first pass's value, so the read after recovery starts early enough
        // to include the edit.
        EXPECT_EQ(stored()->getLastSynchronizedDate(), dateAfterFirstPass);
        EXPECT_TRUE(messages.lines().contains("Failed to synchronize with 30BOXES calendar: Ann Lee")) << messages.lines().join('|').toStdString();
    }

    // Once the service answers again the change that was missed arrives.
    Endpoints::setForTesting(QStringLiteral("thirtyboxes.api"), boxes.server.url());
    boxes.unforce();
    later(120);
    // With normal answers back, this pass picks up the edit made during the failures.
    passes.run();
    EXPECT_EQ(live().keys(), (QStringList{"Dentist changed", "Standup"}));
    EXPECT_EQ(stored()->getCalSyncState(), CalSyncState::ACTIVE);
}

TEST_F(ThirtyBoxesSyncTest, RefusedAddIsRetriedByTheNextPass) {
    passes.run();
    later(60);
    BEvent::getInstance().saveEvent(newLocalEvent(QStringLiteral("Party"), 20, 19));
    // Every add is refused with a fail answer, so the pass ends in ERROR and Party keeps no item
    // id.
    boxes.force("events.AddByElements", FakeAnswer::of(200, "<rsp stat=\"fail\"><err code=\"9\"/></rsp>"));
    later(120);
    passes.run();
    EXPECT_EQ(stored()->getCalSyncState(), CalSyncState::ERROR);
    EXPECT_TRUE(itemId(live()["Party"]).isEmpty());

    boxes.unforce();
    later(180);
    // The retried add succeeds. A single record in the fake shows the refused attempt left nothing
    // behind and Party was not sent twice.
    passes.run();
    EXPECT_EQ(stored()->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_EQ(itemId(live()["Party"]), "30bx-ann@example.org-100");
    EXPECT_EQ(boxes.events.size(), 1);
}

} // namespace
