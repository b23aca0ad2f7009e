/*
 * Checks AppleICalLoadTask::hasAppleIcalContentChange, which compares a stored event with the same
 * event as loaded from the AppleICal source. Each case builds two identical lunch events, changes
 * the loaded one, and states whether that difference must count. Name, description, location,
 * attendees, times, the attendee-names property and a repetition count as changes. Blanks around
 * text, reminders, status, tags and other extra properties do not.
 */
#include "core/source/appleIcal/AppleICalLoadTask.h"

#include "core/model/event/Event.h"
#include "core/model/event/Location.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/source/ical/ICalProperties.h"
#include "core/util/DateUtils.h"
#include "support/ScopedTimeZone.h"

#include <QTimeZone>
#include <functional>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// A time on day d of March 2026 at hour h in UTC, so no local zone affects the comparisons.
QDateTime utc(int d, int h) { return QDateTime(QDate(2026, 3, d), QTime(h, 0), QTimeZone::utc()); }

// An event as the store and Apple iCal would both hold it.
std::shared_ptr<Event> lunch() {
    // Builds a fresh event on each call, so stored and loaded share no objects and changing one
    // cannot change the other.
    auto e = std::make_shared<Event>();
    e->setName(QStringLiteral("Lunch"));
    e->setDescription(QStringLiteral("With the team"));
    e->setLocation(std::make_shared<Location>(QStringLiteral("Canteen")));
    // The span is built with a pointer to the event that owns it.
    auto span = std::make_shared<TimeSpace>(e.get());
    span->setStartDate(utc(12, 12));
    span->setEndDate(utc(12, 13));
    e->setTimeSpace(span);
    e->attendees().append(EventAttendee(std::make_shared<RvPerson>(QStringLiteral("Ann"), QStringLiteral("ann@example.org"))));
    return e;
}

class AppleICalContentChangeTest : public ::testing::Test {
protected:
    // The default zone and the process zone are both UTC, so times compare the same on any
    // machine; TearDown restores the default zone.
    void SetUp() override { DateUtils::setDefaultZoneForTesting(QTimeZone::utc()); }
    void TearDown() override { DateUtils::resetForTesting(); }
    test::ScopedTimeZone tz{"UTC"};
};

TEST_F(AppleICalContentChangeTest, OnlyWhatAppleICalKeepsCountsAsAChange) {
    struct Case {
        const char* name;
        std::function<void(Event&)> change;
        bool changed;
    } cases[] = {
        {"nothing", [](Event&) {}, false},
        {"blanks around the name", [](Event& e) { e.setName(QStringLiteral("  Lunch ")); }, false},
        {"another name", [](Event& e) { e.setName(QStringLiteral("Brunch")); }, true},
        {"description removed", [](Event& e) { e.setDescription(QString()); }, true},
        {"blanks after the description", [](Event& e) { e.setDescription(QStringLiteral("With the team ")); }, false},
        {"another description", [](Event& e) { e.setDescription(QStringLiteral("Alone")); }, true},
        {"another location", [](Event& e) { e.setLocation(std::make_shared<Location>(QStringLiteral("Park"))); }, true},
        {"location removed", [](Event& e) { e.setLocation(nullptr); }, true},
        {"another attendee",
         [](Event& e) {
             // Replaces the only attendee and keeps the count at one, so this case checks who the
             // attendee is rather than how many there are.
             e.attendees().first() = EventAttendee(std::make_shared<RvPerson>(QStringLiteral("Bob"), QStringLiteral("bob@example.org")));
         },
         true},
        {"one attendee more",
         [](Event& e) { e.attendees().append(EventAttendee(std::make_shared<RvPerson>(QStringLiteral("Bob"), QStringLiteral("bob@example.org")))); },
         true},
        {"another time", [](Event& e) { e.getTimeSpace()->setEndDate(utc(12, 14)); }, true},
        {"a reminder",
         [](Event& e) {
             Reminder reminder(ReminderType::POP_UP);
             // 900000 ms is a 15-minute lead time.
             reminder.setRelativeTrigger(900000);
             e.reminders().append(reminder);
         },
         false},
        {"a status", [](Event& e) { e.setStatus(EventStatus::TENTATIVE); }, false},
        {"a tag", [](Event& e) { e.tags().append(Tag(QStringLiteral("food"))); }, false},
        {"attendees known by name",
         [](Event& e) { e.xproperties().append(XProperty(QString::fromLatin1(ICalProperties::PROPERTY_ATTENDEE_NAMES), QStringLiteral("Cy"))); },
         true},
        {"another extra property", [](Event& e) { e.xproperties().append(XProperty(QStringLiteral("URL"), QStringLiteral("http://x"))); }, false},
        {"a repetition",
         [](Event& e) {
             auto rule = std::make_shared<Recurrence>();
             // The rule is a full calendar text with the same start and end as lunch().
             rule->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20260312T120000Z\r\n"
                                                      "DTEND:20260312T130000Z\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\nEND:VCALENDAR"));
             e.setRecurrence(rule);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto stored = lunch();
        auto loaded = lunch();
        // Only the loaded copy changes, so stored stays the baseline.
        c.change(*loaded);
        EXPECT_EQ(AppleICalLoadTask::hasAppleIcalContentChange(*stored, *loaded), c.changed);
    }
}

} // namespace
