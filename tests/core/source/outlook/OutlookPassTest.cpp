/*
 * Drives whole synchronisation passes between the store and the fixture's in-memory Outlook
 * folder, then checks both sides. Each test seeds appointments or stored events and moves the
 * fixed clock with later() so that every change gets a distinct modification time. It then runs
 * the passes and reads the store through stored() and storedNamed(), and the folder through
 * folderState(). expectQuietPass compares both sides before and after one more pass, so that
 * writing the same data back counts as a failure. SetUp installs OutlookLoadTask before each test
 * body runs any pass.
 */
#include "core/source/outlook/OutlookLoadTask.h"

#include "core/business/BCalendar.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/util/Clock.h"
#include "support/OutlookFixture.h"
#include "support/SyncPasses.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Whole synchronisation passes between the store and an in-memory Outlook folder.
class OutlookPassTest : public ::testing::Test {
protected:
    void SetUp() override {
        OutlookLoadTask::install();
    }
    // The clock is read and fixed again, so calls add up: later(60) adds 60 * 60000 = 3,600,000 ms
    // to whatever time is fixed now. The LL suffix keeps the product in 64 bits.
    void later(int minutes) { Clock::setFixedForTesting(Clock::currentTimeMillis() + minutes * 60000LL); }
    QList<std::shared_ptr<Event>> stored() { return BEvent::getInstance().loadEventsOnCalendar(*fx.calendar); }
    std::shared_ptr<Event> storedNamed(const QString& name, bool cancelled = false) {
        for (const auto& e : stored()) {
            // Returns the first non-deleted event of that name whose cancelled state matches the
            // flag, or nullptr. The flag separates a cancelled occurrence from its live master,
            // since both carry the master's name, as "Standup" does in the first test.
            if (e->getName() == name && !e->isDeleted() && (e->getStatus() == EventStatus::CANCELED) == cancelled) return e;
        }
        return nullptr;
    }
    // Every stored event: name, status, deleted mark, key of its series.
    QStringList snapshot() {
        QStringList rows;
        for (const auto& e : stored()) {
            // Each row is key|name|status|deleted|series key. The sort below makes the comparison
            // independent of the order in which the store loads events.
            rows << QStringLiteral("%1|%2|%3|%4|%5").arg(e->getPrimaryKey()).arg(e->getName(), getName(e->getStatus())).arg(e->isDeleted()).arg(e->getOriginalPK());
        }
        rows.sort();
        return rows;
    }
    // Subject and last change of every appointment of the folder.
    QStringList folderState() {
        QStringList rows;
        for (const auto& item : fx.folder->getItems()) {
            const auto a = std::dynamic_pointer_cast<OutlookAppointment>(item);
            // The modification time in milliseconds is part of the row, so a rewrite that keeps
            // the subject still shows as a difference.
            rows << a->getSubject() + QLatin1Char('|') + QString::number(a->getLastModificationTime().toMSecsSinceEpoch());
        }
        rows.sort();
        return rows;
    }
    // An hour later a pass over unchanged sides changes neither the store nor the folder.
    void expectQuietPass() {
        const QStringList rows = snapshot();
        const QStringList items = folderState();
        // An hour's gap makes any write during this pass carry a visibly newer modification time.
        later(60);
        passes.run();
        EXPECT_EQ(snapshot(), rows);
        EXPECT_EQ(folderState(), items);
    }

    test::OutlookFixture fx;
    test::SyncPasses passes;
};

TEST_F(OutlookPassTest, ASeriesWithAMovedAndADeletedOccurrenceIsStoredAndStaysPut) {
    fx.addAppointment(QStringLiteral("Review"), fx.at(2026, 3, 12, 14), fx.at(2026, 3, 12, 15));
    auto series = fx.addAppointment(QStringLiteral("Standup"), fx.at(2026, 3, 2, 9), fx.at(2026, 3, 2, 9, 30));
    OutlookRecurrencePattern& pattern = series->getRecurrencePattern();
    pattern.setRecurrenceType(RecurrenceType::RECURS_DAILY);
    // 30 daily occurrences, starting 2 March at 9:00.
    pattern.setOccurrences(30);
    auto moved = std::make_shared<OutlookAppointment>();
    moved->setSubject(QStringLiteral("Standup (late)"));
    moved->setStart(fx.at(2026, 3, 11, 11));
    moved->setEnd(fx.at(2026, 3, 11, 11, 30));
    // The 11 March 9:00 occurrence moves to 11:00 under a new subject. The 12 March occurrence is
    // deleted and has no item.
    pattern.getExceptions() = {{fx.at(2026, 3, 11, 9), false, moved}, {fx.at(2026, 3, 12, 9), true, nullptr}};
    series->save();
    later(1);

    passes.run();
    const auto master = storedNamed(QStringLiteral("Standup"));
    ASSERT_TRUE(master);
    ASSERT_TRUE(master->isRecurring());
    master->getRecurrence()->prepare();
    // One excluded date for the moved occurrence and one for the deleted occurrence.
    EXPECT_EQ(master->getRecurrence()->getExDates().size(), 2);
    const auto late = storedNamed(QStringLiteral("Standup (late)"));
    ASSERT_TRUE(late);
    EXPECT_EQ(late->getOriginalPK(), master->getPrimaryKey());
    EXPECT_EQ(late->getTimeSpace()->getStartDate(), fx.at(2026, 3, 11, 11));
    // The deleted occurrence is stored as a cancelled event with the master's name, tied to it
    // through the original key.
    const auto gone = storedNamed(QStringLiteral("Standup"), true);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->getOriginalPK(), master->getPrimaryKey());
    ASSERT_TRUE(storedNamed(QStringLiteral("Review")));
    // Four events: Review, the master, the moved occurrence and the cancelled one.
    EXPECT_EQ(stored().size(), 4);

    // Nothing changed on either side: the next pass writes nothing anywhere.
    expectQuietPass();

    // A local change of the moved occurrence rewrites it in its series, and only there.
    later(30);
    auto changed = storedNamed(QStringLiteral("Standup (late)"));
    changed->setName(QStringLiteral("Standup (later)"));
    // markModified plus the clock moved forward is what makes the next pass see this as a local
    // change.
    changed->markModified();
    BEvent::getInstance().saveEvent(changed);
    later(1);
    passes.run();
    QStringList written;
    for (const OutlookRecurrenceException& e : series->getRecurrencePattern().getExceptions()) {
        written << (e.isDeleted() ? QStringLiteral("deleted") : e.getAppointmentItem()->getSubject());
    }
    written.sort();
    // The series still holds exactly two exceptions, and the moved one now carries the new
    // subject.
    EXPECT_EQ(written, (QStringList{QStringLiteral("Standup (later)"), QStringLiteral("deleted")}));
    // Still two folder items (Review and the series), so the change was not written as a separate
    // appointment.
    EXPECT_EQ(fx.folder->getItems().size(), 2);
    EXPECT_TRUE(storedNamed(QStringLiteral("Standup (later)")));
    EXPECT_EQ(stored().size(), 4);
}

TEST_F(OutlookPassTest, LocalChangesAreWrittenBackToOutlook) {
    auto review = fx.addAppointment(QStringLiteral("Review"), fx.at(2026, 3, 12, 14), fx.at(2026, 3, 12, 15));
    auto drop = fx.addAppointment(QStringLiteral("Drop"), fx.at(2026, 3, 13, 14), fx.at(2026, 3, 13, 15));
    later(1);
    passes.run();
    ASSERT_EQ(stored().size(), 2);

    later(30);
    auto renamed = storedNamed(QStringLiteral("Review"));
    renamed->setName(QStringLiteral("Review (room 2)"));
    renamed->markModified();
    BEvent::getInstance().saveEvent(renamed);
    BEvent::getInstance().deleteEvent(storedNamed(QStringLiteral("Drop")));
    // A purely local event: it has a calendar and a time span but no link to the Outlook source
    // yet.
    auto fresh = std::make_shared<Event>();
    fresh->setName(QStringLiteral("Local idea"));
    fresh->setCalendar(fx.calendar);
    auto span = std::make_shared<TimeSpace>(fresh.get());
    span->setStartDate(fx.at(2026, 3, 20, 10));
    span->setEndDate(fx.at(2026, 3, 20, 11));
    fresh->setTimeSpace(span);
    BEvent::getInstance().saveEvent(fresh);
    later(1);

    passes.run();
    EXPECT_EQ(review->getSubject(), QStringLiteral("Review (room 2)"));
    // The deleted local event takes its appointment with it.
    EXPECT_FALSE(fx.folder->findItem(drop->getItemId()));
    QStringList subjects;
    for (const auto& item : fx.folder->getItems()) subjects << std::dynamic_pointer_cast<OutlookAppointment>(item)->getSubject();
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("Local idea"), QStringLiteral("Review (room 2)")}));
    const auto local = storedNamed(QStringLiteral("Local idea"));
    ASSERT_TRUE(local);
    // The pass records the created item's link on the event, which lets the next pass match the
    // item instead of importing it as a new event.
    EXPECT_FALSE(local->getEventSourceOnCalendar(*fx.source)->getSourceString().isEmpty());

    // What was written comes back as it is: no copies, no further writes.
    expectQuietPass();
}

} // namespace
