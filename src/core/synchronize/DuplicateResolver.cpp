/*
 * Finds events that are copies of one another and removes the extras. resolve walks the list once
 * and builds groups by testing each event against the first event of every existing group with
 * match. It then keeps the most recently modified event of each group and marks the rest modified
 * and deleted. removeDuplicates adds storing the losers in a single batch through the event
 * service. match always requires the same calendar, compatible names and the same timing. Origin,
 * location and attendee checks are added only when their options are on, and those options are
 * read from the configuration as the text "true".
 */
#include "core/synchronize/DuplicateResolver.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Location.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/EventAttendee.h"

#include <QSet>
#include <cstdlib>

namespace brelvo {

namespace {

// Two end times within one minute count as equal. For example, 10:00:00 and 10:00:45 match, but
// 10:00 and 10:02 do not.
constexpr qint64 END_TOLERANCE_MS = 60000;

// An option is on only when its value is exactly "true". Any other value, or a missing one, counts
// as off.
bool settingOn(const char* key) {
    return BConfiguration::getInstance().get(QString::fromLatin1(key)) == QStringLiteral("true");
}

// When both events have a time span, the start instant and all-day flag must be equal. End dates
// are compared within the tolerance, and only when both are valid. If either event lacks a time
// span, both must be recurring and their rules are compared instead.
bool sameTime(const Event& a, const Event& b) {
    const auto spanA = a.getTimeSpace();
    const auto spanB = b.getTimeSpace();
    if (spanA && spanB) {
        if (spanA->getStartDate().toMSecsSinceEpoch() != spanB->getStartDate().toMSecsSinceEpoch()
            || spanA->isAllDay() != spanB->isAllDay()) {
            return false;
        }
        const QDateTime endA = spanA->getEndDate();
        const QDateTime endB = spanB->getEndDate();
        if (endA.isValid() && endB.isValid()) {
            return std::llabs(endA.toMSecsSinceEpoch() - endB.toMSecsSinceEpoch()) <= END_TOLERANCE_MS;
        }
        return true;
    }
    if (!a.isRecurring() || !b.isRecurring()) {
        return false;
    }
    Recurrence& ruleA = *a.getRecurrence();
    Recurrence& ruleB = *b.getRecurrence();
    // prepare is called on both rules before their fields are read, which is why non-const
    // references to the rules are taken.
    ruleA.prepare();
    ruleB.prepare();
    // Exception dates are compared by count only, so two rules with the same number of excluded
    // dates on different days still match.
    return ruleA.getDtStart() == ruleB.getDtStart() && ruleA.getDtEnd() == ruleB.getDtEnd()
           && ruleA.getInterval() == ruleB.getInterval() && ruleA.getFrequency() == ruleB.getFrequency()
           && ruleA.getExDates().size() == ruleB.getExDates().size();
}

// Collecting into a set ignores order and repeated addresses. This is why match also compares
// attendee counts: attendees x,x against x alone give equal sets but sizes 2 and 1.
QSet<QString> emailsOf(const Event& event) {
    QSet<QString> result;
    for (const EventAttendee& attendee : event.getAttendees()) {
        result.insert(attendee.getPrimaryEmail());
    }
    return result;
}

} // namespace

bool DuplicateResolver::isAutomaticRemovalEnabled() { return settingOn("dup_removal.automatic"); }
bool DuplicateResolver::isMatchOnOriginEnabled() { return settingOn("dup_removal.match.original_calendar"); }
bool DuplicateResolver::isMatchOnLocationEnabled() { return settingOn("dup_removal.match.location"); }
bool DuplicateResolver::isMatchOnAttendeeEnabled() { return settingOn("dup_removal.match.attendees"); }

// The three options are read again on every call, so a changed setting applies from the next
// removal.
DuplicateResolver::EventList DuplicateResolver::removeDuplicates(const EventList& events) {
    const bool origin = isMatchOnOriginEnabled();
    const bool location = isMatchOnLocationEnabled();
    const bool attendees = isMatchOnAttendeeEnabled();
    return removeDuplicates(events, origin, location, attendees);
}

DuplicateResolver::EventList DuplicateResolver::removeDuplicates(const EventList& events, bool origin, bool location,
                                                                bool attendees) {
    const Outcome outcome = resolve(events, origin, location, attendees);
    // The batch save is skipped when no group had more than one event.
    if (!outcome.removed.isEmpty()) BEvent::getInstance().saveEventsAsBatch(outcome.removed);
    return outcome.kept;
}

DuplicateResolver::Outcome DuplicateResolver::resolve(const EventList& events, bool origin, bool location,
                                                      bool attendees) {
    QList<EventList> groups;
    for (const auto& event : events) {
        // Events already deleted are neither grouped, kept nor returned.
        if (event->isDeleted()) {
            continue;
        }
        bool placed = false;
        for (EventList& group : groups) {
            // An event is compared only with each group's first event, so grouping is not
            // transitive. If B matches A but C matches only B, C starts a group of its own.
            if (match(*group.first(), *event, origin, location, attendees)) {
                group.append(event);
                placed = true;
                break;
            }
        }
        if (!placed) {
            groups.append(EventList{event});
        }
    }
    Outcome outcome;
    for (const EventList& group : groups) {
        std::shared_ptr<Event> survivor = group.first();
        for (qsizetype i = 1; i < group.size(); ++i) {
            const std::shared_ptr<Event>& challenger = group[i];
            std::shared_ptr<Event> loser;
            // The survivor carries forward through the group, comparing last-modified dates. An
            // invalid date always loses to the challenger. An equal or invalid challenger date
            // keeps the current survivor. A later challenger date replaces it. For example,
            // survivor 10:00 against challenger 11:00 leaves the 11:00 event kept.
            const QDateTime kept = survivor->getLastModifiedDate();
            const QDateTime other = challenger->getLastModifiedDate();
            if (!kept.isValid()) {
                loser = survivor;
                survivor = challenger;
            } else if (!other.isValid() || other <= kept) {
                loser = challenger;
            } else {
                loser = survivor;
                survivor = challenger;
            }
            loser->markModified();
            loser->markDeleted();
            outcome.removed.append(loser);
        }
        outcome.kept.append(survivor);
    }
    return outcome;
}

bool DuplicateResolver::match(const Event& a, const Event& b, bool origin, bool location, bool attendees) {
    const auto calendarA = a.getCalendar();
    const auto calendarB = b.getCalendar();
    // Events in different calendars, or without a calendar, are never duplicates. Calendars are
    // compared by primary key, not by object identity.
    if (!calendarA || !calendarB || calendarA->getPrimaryKey() != calendarB->getPrimaryKey()) {
        return false;
    }
    // An empty name matches any name, so an unnamed copy can still pair with a named event.
    if (!a.getName().isEmpty() && !b.getName().isEmpty() && a.getName() != b.getName()) {
        return false;
    }
    if (!sameTime(a, b)) {
        return false;
    }
    if (origin) {
        const auto sourceA = a.getOriginSyncSource();
        const auto sourceB = b.getOriginSyncSource();
        // The origin check only rejects when both events have an origin source and the two differ.
        // If either event lacks one, the check passes.
        if (sourceA && sourceB && sourceA->compareTo(*sourceB) != 0) {
            return false;
        }
    }
    if (location) {
        const auto& locA = a.getLocation();
        const auto& locB = b.getLocation();
        // Both events must have a location or both must lack one. Only after that are the two
        // locations compared with equals.
        if (static_cast<bool>(locA) != static_cast<bool>(locB)) {
            return false;
        }
        if (locA && !locA->equals(*locB)) {
            return false;
        }
    }
    if (attendees) {
        if (a.getAttendees().size() != b.getAttendees().size() || emailsOf(a) != emailsOf(b)) {
            return false;
        }
    }
    return true;
}

} // namespace brelvo
