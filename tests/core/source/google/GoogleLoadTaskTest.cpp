/*
 * Checks the Google load task against a fake Google calendar seeded through the fixture's
 * `google.put`, with stored copies saved through the real event store. Each test seeds entries and
 * copies first, then calls `load()`, which builds a fresh task on the fixture's source and keys
 * every returned change by event name. The first test checks which action each entry yields
 * against its stored copy. The second checks how the source's access level decides the invitation
 * mark.
 */
#include "core/source/google/GoogleLoadTask.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/RecurrenceFlag.h"
#include "support/GoogleFixture.h"
#include "support/TimedEvent.h"

#include <QMap>
#include <map>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Builds a UTC instant on a fixed month, so `utc(12, 9)` is day 12 at 9:00; every entry time and
// change stamp in this file comes from it.
QDateTime utc(int day, int hour) { return QDateTime(QDate(2026, 3, day), QTime(hour, 0), QTimeZone::utc()); }

// One load task read against a fake Google calendar and the store's copies.
class GoogleLoadTaskTest : public ::testing::Test, protected test::GoogleFixture {
protected:
    // Hands the fixture the zone name UTC, the same zone every instant from `utc` is built in.
    GoogleLoadTaskTest() : GoogleFixture("UTC") {}

    // Markup for a one-hour entry on `day`, from 9:00 to 10:00 UTC, with ISO times that carry
    // milliseconds; for example, `when(13)` spans day 13 from 9:00 to 10:00.
    static QString when(int day) {
        return QStringLiteral("<gd:when startTime='%1' endTime='%2'/>").arg(utc(day, 9).toString(Qt::ISODateWithMs), utc(day, 10).toString(Qt::ISODateWithMs));
    }

    // A stored copy of the entry `eid`, last changed at `modified`.
    void storeCopy(const QString& eid, const QString& name, const QDateTime& modified) {
        // Every copy gets the same times (day 12, 9:00 to 10:00). Only the name, the Google id and
        // the change time set below tell the copies apart.
        auto event = test::timedEvent(name, utc(12, 9), utc(12, 10), calendar);
        // Links the copy to its entry by setting the source string to the full id the fake gives
        // `eid`, which is how the task pairs an entry with this row.
        event->getEventSourceOnCalendar(*source)->setSourceString(google.idOf(eid));
        // The first test picks this time against the entry's update time. Equal (Same) yields no
        // change, and older (Changed) yields an update.
        event->setLastModifiedDate(modified);
        BEvent::getInstance().saveEvent(event, RecurrenceFlag::NOT_RECURRING, true);
    }

    // The std::map keeps the keys in ascending order, and `emplace` inserts nothing when a second
    // change carries a name already seen.
    std::map<QString, SyncEvent> load() {
        GoogleLoadTask task(source);
        std::map<QString, SyncEvent> byName;
        for (const SyncEvent& change : task.call()) byName.emplace(change.getEvent()->getName(), change);
        return byName;
    }

    // Lists the names in map order, which is ascending, so the first test expects Changed,
    // Deleted, New.
    static QStringList names(const std::map<QString, SyncEvent>& changes) {
        QStringList result;
        for (const auto& [name, change] : changes) result << name;
        return result;
    }
};

// New has no copy and becomes a CREATE. Changed is newer than its copy and becomes an UPDATE.
// Deleted is canceled on Google, has a copy, and becomes a DELETE.
TEST_F(GoogleLoadTaskTest, EachEntryBecomesTheChangeItIsAgainstTheStoredCopy) {
    const QString canceled = QStringLiteral("<gd:eventStatus value='http://schemas.google.com/g/2005#event.canceled'/>");
    google.put(QStringLiteral("new"), QStringLiteral("<title>New</title>") + when(12), utc(10, 11));
    google.put(QStringLiteral("same"), QStringLiteral("<title>Same</title>") + when(13), utc(10, 11));
    google.put(QStringLiteral("changed"), QStringLiteral("<title>Changed</title>") + when(14), utc(10, 11));
    google.put(QStringLiteral("deleted"), QStringLiteral("<title>Deleted</title>") + canceled + when(15), utc(10, 11));
    google.put(QStringLiteral("never"), QStringLiteral("<title>Never seen</title>") + canceled + when(16), utc(10, 11));
    storeCopy(QStringLiteral("same"), QStringLiteral("Same"), utc(10, 11));
    storeCopy(QStringLiteral("changed"), QStringLiteral("Changed before"), utc(9, 11));
    storeCopy(QStringLiteral("deleted"), QStringLiteral("Deleted"), utc(9, 11));

    const auto changes = load();

    // Only three names appear, because the unchanged entry and the canceled entry with no stored
    // copy produce no change at all.
    EXPECT_EQ(names(changes), (QStringList{"Changed", "Deleted", "New"}));
    EXPECT_EQ(changes.at(QStringLiteral("New")).getAction(), SyncAction::CREATE);
    EXPECT_EQ(changes.at(QStringLiteral("Changed")).getAction(), SyncAction::UPDATE);
    EXPECT_EQ(changes.at(QStringLiteral("Deleted")).getAction(), SyncAction::DELETE);
    // An update or a deletion hits the stored row.
    EXPECT_NE(changes.at(QStringLiteral("Changed")).getEvent()->getPrimaryKey(), 0);
    EXPECT_NE(changes.at(QStringLiteral("Deleted")).getEvent()->getPrimaryKey(), 0);
}

// Only the owner level marks invitations. As owner, an entry written by someone else, or one the
// account does not attend, is an invitation, while an attended entry of its own is not. As editor,
// none is.
TEST_F(GoogleLoadTaskTest, OwnersSeeInvitationsToEventsTheyDidNotWriteThemselves) {
    const QString me = QStringLiteral("<author><name>Ada</name><email>ada@example.org</email></author>");
    const QString other = QStringLiteral("<author><name>Bo</name><email>bo@example.org</email></author>");
    const QString attending = QStringLiteral("<gd:who email='ada@example.org' valueString='Ada'>"
                                             "<gd:attendeeStatus value='http://schemas.google.com/g/2005#event.accepted'/></gd:who>");
    google.put(QStringLiteral("a"), QStringLiteral("<title>Own</title>") + me + attending + when(12), utc(10, 11));
    google.put(QStringLiteral("b"), QStringLiteral("<title>Invited</title>") + other + attending + when(13), utc(10, 11));
    google.put(QStringLiteral("c"), QStringLiteral("<title>Own, not attending</title>") + me + when(14), utc(10, 11));
    struct Case {
        AccessLevel level;
        QMap<QString, bool> invited;
    } cases[] = {
        {AccessLevel::OWNER, {{"Own", false}, {"Invited", true}, {"Own, not attending", true}}},
        {AccessLevel::EDITOR, {{"Own", false}, {"Invited", false}, {"Own, not attending", false}}},
    };
    // The same three entries are loaded once per level, and only the source's access level differs
    // between the runs.
    for (const Case& c : cases) {
        SCOPED_TRACE(getName(c.level).toStdString());
        source->setAccessLevel(c.level);
        const auto changes = load();
        for (auto it = c.invited.cbegin(); it != c.invited.cend(); ++it) {
            // ASSERT ends this case when a name is missing, so the `at` below cannot throw.
            ASSERT_TRUE(changes.count(it.key())) << it.key().toStdString();
            EXPECT_EQ(changes.at(it.key()).isInvitation(), it.value()) << it.key().toStdString();
        }
    }
}

} // namespace
