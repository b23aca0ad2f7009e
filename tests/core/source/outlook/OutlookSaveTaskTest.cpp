/*
 * Calls OutlookSaveTask directly for create, update and delete against the fixture's in-memory
 * folder. Each test checks the items written, the links recorded on events, the summary line
 * logged, the source's sync state and the pool's counters. event() builds an unsaved event in the
 * fixture's zone with a one-hour span, one link to fx.source and a 15-minute pop-up reminder.
 * Tests then point that link's source string at an item when an update or delete needs one.
 * appointmentOf follows an event's first link back to its folder item, and messages captures log
 * lines so a test can read the task's summary as the last one.
 */
#include "core/source/outlook/OutlookSaveTask.h"

#include "core/business/BEvent.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/util/Clock.h"
#include "support/MessageLog.h"
#include "support/OutlookFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {


class OutlookSaveTaskTest : public ::testing::Test {
protected:

    std::shared_ptr<Event> event(const QString& name, const QDateTime& start) {
        auto e = std::make_shared<Event>();
        e->setTzId(QString::fromUtf8(fx.zone().id()));
        e->setName(name);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(start);
        span->setEndDate(start.addSecs(3600));
        e->setTimeSpace(span);
        e->addEventSource(EventSource(fx.source));
        Reminder reminder(ReminderType::POP_UP);
        // 15 * 60000 = 900,000 ms before the start.
        reminder.setRelativeTrigger(15 * 60000);
        e->setReminders({reminder});
        return e;
    }
    // Each call builds a fresh task and runs it synchronously; exceptions from call() reach the
    // test.
    void run(const QList<std::shared_ptr<Event>>& events, DataAccessAction action) { OutlookSaveTask(fx.source, events, action).call(); }
    std::shared_ptr<OutlookAppointment> appointmentOf(const Event& e) {
        // Events built by event() have exactly one link, so first() is the Outlook one.
        const QString id = e.getEventSources().first().getSourceString();
        return std::dynamic_pointer_cast<OutlookAppointment>(fx.folder->findItem(OutlookItemID(id)));
    }

    test::OutlookFixture fx;
    test::MessageLog messages;
};

TEST_F(OutlookSaveTaskTest, CreatedEventsCarryTheirItemIdsAndPastOnesNoReminder) {
    auto future = event(QStringLiteral("Future"), fx.at(2026, 3, 20, 9));
    auto past = event(QStringLiteral("Past"), fx.at(2026, 3, 1, 9));
    run({future, past}, DataAccessAction::CREATE);

    // Both a primary and an alternate source string must be written back to each created event.
    for (const auto& e : {future, past}) {
        const EventSource& link = e->getEventSources().first();
        EXPECT_FALSE(link.getSourceString().isEmpty());
        EXPECT_FALSE(link.getAlternateSourceString().isEmpty());
        const auto appointment = appointmentOf(*e);
        ASSERT_TRUE(appointment) << e->getName().toStdString();
        EXPECT_EQ(appointment->getSubject(), e->getName());
        // The link's last-synchronised time equals the item's modification time, so a later load
        // can see the item as unchanged.
        EXPECT_EQ(link.getEventLastSynchronized(), appointment->getLastModificationTime());
        EXPECT_TRUE(appointment->isDisposed());
    }
    EXPECT_TRUE(appointmentOf(*future)->isReminderSet());
    // Same reminder on both events, but only the one dated 20 March gets a reminder set on its
    // item.
    EXPECT_FALSE(appointmentOf(*past)->isReminderSet());
    EXPECT_EQ(messages.lines().last(), QStringLiteral("Saved 2 new event(s) to Outlook calendar 'Outlook calendar'"));
    // After the task the pool reports itself ready for a writer again, so the task gave back its
    // use of the connection.
    EXPECT_TRUE(OutlookServicePool::getInstance()->readyForWrite());
}

TEST_F(OutlookSaveTaskTest, ADeclinedMeetingIsAnsweredAndNotSaved) {
    OutlookServicePool::getInstance()->testZovadivion();
    auto meeting = event(QStringLiteral("Meeting"), fx.at(2026, 3, 20, 9));
    EventAttendee me(std::make_shared<RvPerson>(QStringLiteral("Jo Smith"), QStringLiteral("jo@example.org")));
    me.setAttendeeStatus(EventStatus::DECLINED);
    meeting->setAttendees({me});
    // Stored as a received meeting in Outlook; the user declined it here.
    auto appointment = fx.addAppointment(QStringLiteral("Meeting"), fx.at(2026, 3, 20, 9), fx.at(2026, 3, 20, 10));
    appointment->setMeetingStatus(MeetingStatus::RECEIVED);
    appointment->save();
    const QDateTime saved = appointment->getLastModificationTime();
    // Links the event to the received meeting item and clears its primary key.
    meeting->eventSources().first().setSourceString(appointment->getItemId().toString());
    meeting->setPrimaryKey(0);

    Clock::setFixedForTesting(Clock::currentTimeMillis() + 60000);
    OutlookSaveTask(fx.source, {meeting}, DataAccessAction::UPDATE).call();
    // Exactly one decline response is sent, and the item's modification time is unchanged, so the
    // item itself was not saved.
    EXPECT_EQ(appointment->sentResponses(), QList<MeetingResponse>{MeetingResponse::DECLINED});
    EXPECT_EQ(appointment->getLastModificationTime(), saved);
}

TEST_F(OutlookSaveTaskTest, DeletingAnExceptionRemovesOnlyItsOccurrence) {
    auto series = fx.addAppointment(QStringLiteral("Standup"), fx.at(2026, 3, 2, 9), fx.at(2026, 3, 2, 9, 30));
    series->getRecurrencePattern().setRecurrenceType(RecurrenceType::RECURS_DAILY);
    series->save();
    const QString id = series->getItemId().toString();

    auto exception = event(QStringLiteral("Standup"), fx.at(2026, 3, 4, 9));
    exception->setOriginalPK(7);
    // The suffix is the original date as yyyyMMdd appended to the series id, here "_20260304" for
    // 4 March. Together with a non-zero original key, this marks the event as one occurrence of
    // that series.
    exception->eventSources().first().setSourceString(id + QStringLiteral("_20260304"));
    run({exception}, DataAccessAction::DELETE);
    // The series item survives and gains a single deleted exception at the occurrence's original
    // start.
    ASSERT_TRUE(fx.folder->findItem(OutlookItemID(id)));
    const auto& exceptions = series->getRecurrencePattern().getExceptions();
    ASSERT_EQ(exceptions.size(), 1);
    EXPECT_TRUE(exceptions.first().isDeleted());
    EXPECT_EQ(exceptions.first().getOriginalDate(), fx.at(2026, 3, 4, 9));

    auto master = event(QStringLiteral("Standup"), fx.at(2026, 3, 2, 9));
    master->eventSources().first().setSourceString(id);
    // A link without a date suffix addresses the whole series, so deleting it removes the item.
    run({master}, DataAccessAction::DELETE);
    EXPECT_FALSE(fx.folder->findItem(OutlookItemID(id)));
    EXPECT_EQ(messages.lines().last(), QStringLiteral("Deleted 1 event(s) from Outlook calendar 'Outlook calendar'"));
}

TEST_F(OutlookSaveTaskTest, OutlookRefusingADeletionCountsItButLeavesTheSourceAlone) {
    auto gone = event(QStringLiteral("Gone"), fx.at(2026, 3, 4, 9));
    gone->eventSources().first().setSourceString(QStringLiteral("no-such-item"));
    auto unlinked = event(QStringLiteral("Never written"), fx.at(2026, 3, 4, 9));
    // Of these two events, one points at an item the folder does not have, and the other keeps the
    // empty link that event() gives it.
    run({gone, unlinked}, DataAccessAction::DELETE);
    // Only one of the two is counted, and the source stays ACTIVE rather than going to ERROR.
    EXPECT_EQ(messages.lines().last(), QStringLiteral("Deleted 1 event(s) from Outlook calendar 'Outlook calendar'"));
    EXPECT_EQ(fx.source->getCalSyncState(), CalSyncState::ACTIVE);
}

TEST_F(OutlookSaveTaskTest, AFailedUpdateSetsErrorReportsTheLowerCountAndRaises) {
    auto good = fx.addAppointment(QStringLiteral("Good"), fx.at(2026, 3, 12, 9), fx.at(2026, 3, 12, 10));
    auto kept = event(QStringLiteral("Good, renamed"), fx.at(2026, 3, 12, 9));
    kept->setPrimaryKey(1);
    kept->eventSources().first().setSourceString(good->getItemId().toString());
    auto lost = event(QStringLiteral("Lost"), fx.at(2026, 3, 12, 9));
    lost->setPrimaryKey(2);
    lost->eventSources().first().setSourceString(QStringLiteral("no-such-item"));

    // The first event's update is applied before the second one fails on its missing item. The
    // task then throws.
    EXPECT_ANY_THROW(run({kept, lost}, DataAccessAction::UPDATE));
    EXPECT_EQ(good->getSubject(), QStringLiteral("Good, renamed"));
    EXPECT_EQ(fx.source->getCalSyncState(), CalSyncState::ERROR);
    // The summary is still logged, with the count of updates that succeeded.
    EXPECT_EQ(messages.lines().last(), QStringLiteral("Updated 1 event(s) in Outlook calendar 'Outlook calendar'"));
    // No use stays open after the throw.
    EXPECT_EQ(OutlookServicePool::getInstance()->connectionsOpen(), 0);
}

TEST_F(OutlookSaveTaskTest, WithoutOutlookNothingIsWrittenAndTheUseIsGivenBack) {
    // Every connection attempt now fails the way an Outlook that cannot be reached does.
    OutlookServicePool::resetForTesting([](const QString&, const QString&) -> std::shared_ptr<Outlook> {
        throw ComponentObjectModelException("Outlook is not running", 0x80004005u);
    });
    for (DataAccessAction action : {DataAccessAction::CREATE, DataAccessAction::DELETE}) {
        auto e = event(QStringLiteral("x"), fx.at(2026, 3, 12, 9));
        e->eventSources().first().setSourceString(QStringLiteral("item-1"));
        // Both actions throw, and the pool's count of open uses returns to 0 each time.
        EXPECT_ANY_THROW(run({e}, action));
        EXPECT_EQ(OutlookServicePool::getInstance()->connectionsOpen(), 0);
    }
    EXPECT_EQ(fx.source->getCalSyncState(), CalSyncState::ERROR);
}

TEST_F(OutlookSaveTaskTest, ANewSeriesIsCreatedFirstAndItsExceptionsAreWrittenIntoItsOccurrences) {
    BEvent& bevent = BEvent::getInstance();
    // Unlike event(), this builder sets the calendar and gives a 30-minute span (1800 s), but adds
    // no Outlook link.
    auto stored = [&](const QString& name, const QDateTime& start) {
        auto e = std::make_shared<Event>();
        e->setTzId(QString::fromUtf8(fx.zone().id()));
        e->setName(name);
        e->setCalendar(fx.calendar);
        auto span = std::make_shared<TimeSpace>(e.get());
        span->setStartDate(start);
        span->setEndDate(start.addSecs(1800));
        e->setTimeSpace(span);
        return e;
    };
    auto master = stored(QStringLiteral("Standup"), fx.at(2026, 3, 2, 9));
    auto rule = std::make_shared<Recurrence>();
    // The rule's setters run between prepare() and commit().
    rule->prepare();
    rule->setTzid(QString::fromUtf8(fx.zone().id()));
    rule->setDtStart(fx.at(2026, 3, 2, 9));
    rule->setDtEnd(fx.at(2026, 3, 2, 9, 30));
    rule->setFrequency(Frequency::DAILY);
    rule->setCount(10);
    rule->commit();
    master->setRecurrence(rule);
    // The master must be saved first so it has a primary key for its exceptions to reference.
    bevent.saveEventsAsBatch({master});
    ASSERT_NE(master->getPrimaryKey(), 0);
    auto late = stored(QStringLiteral("Standup (late)"), fx.at(2026, 3, 4, 11));
    late->setOriginalPK(master->getPrimaryKey());
    // Originally at 9:00 on 4 March, moved to 11:00.
    late->setOriginalStartDate(fx.at(2026, 3, 4, 9));
    auto skipped = stored(QStringLiteral("Standup"), fx.at(2026, 3, 5, 9));
    skipped->setOriginalPK(master->getPrimaryKey());
    skipped->setOriginalStartDate(fx.at(2026, 3, 5, 9));
    // The 5 March occurrence is cancelled, which should become a deleted occurrence.
    skipped->setStatus(EventStatus::CANCELED);
    bevent.saveEventsAsBatch({late, skipped});

    // All three are passed together, with the master first.
    run({master, late, skipped}, DataAccessAction::CREATE);

    const QString id = master->getEventSourceOnCalendar(*fx.source)->getSourceString();
    const auto appointment = std::dynamic_pointer_cast<OutlookAppointment>(fx.folder->findItem(OutlookItemID(id)));
    ASSERT_TRUE(appointment);
    ASSERT_TRUE(appointment->isRecurring());
    // Count 10 from the rule becomes 10 occurrences on the item.
    EXPECT_EQ(appointment->getRecurrencePattern().getOccurrences(), 10);
    EXPECT_EQ(appointment->getStart(), fx.at(2026, 3, 2, 9));
    QStringList exceptions;
    for (const OutlookRecurrenceException& e : appointment->getRecurrencePattern().getExceptions()) {
        exceptions << e.getOriginalDate().toString(Qt::ISODate) + QLatin1Char('|') +
                          (e.isDeleted() ? QStringLiteral("deleted") : e.getAppointmentItem()->getSubject());
    }
    exceptions.sort();
    EXPECT_EQ(exceptions, (QStringList{fx.at(2026, 3, 4, 9).toString(Qt::ISODate) + QStringLiteral("|Standup (late)"),
                                       fx.at(2026, 3, 5, 9).toString(Qt::ISODate) + QStringLiteral("|deleted")}));
    // Each exception's link is the series id plus its original date, for example 4 March gives
    // "_20260304".
    EXPECT_EQ(late->getEventSourceOnCalendar(*fx.source)->getSourceString(), id + QStringLiteral("_20260304"));
    EXPECT_EQ(skipped->getEventSourceOnCalendar(*fx.source)->getSourceString(), id + QStringLiteral("_20260305"));
    // One item only: the exceptions were written into the series and not created as separate
    // appointments.
    EXPECT_EQ(fx.folder->getItems().size(), 1);
}

} // namespace
