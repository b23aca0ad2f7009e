#pragma once

#include "core/model/event/EventStatus.h"
#include "core/model/person/AttendeeRole.h"
#include "core/model/person/AttendeeType.h"

#include <QString>
#include <memory>

namespace brelvo {

class AbstractPerson;
class Event;

// One invited contact of an event, with role, kind of participant and answer. The contact is
// shared with every other event that names it; what the attendee shows of the person is read
// from the person when asked.
class EventAttendee {
public:
    EventAttendee() = default;
    explicit EventAttendee(std::shared_ptr<AbstractPerson> person) : person_(std::move(person)) {}
    // A plain copy (same person object, same event): what containers use.
    EventAttendee(const EventAttendee& other) = default;
    EventAttendee& operator=(const EventAttendee& other) = default;
    // The attendee as another event takes it over: a clone of the person, role, type, status
    // and rsvp; no event.
    static EventAttendee copyOf(const EventAttendee& other);

    AttendeeRole getAttendeeRole() const { return attendeeRole_; }
    void setAttendeeRole(AttendeeRole role) { attendeeRole_ = role; }
    AttendeeType getAttendeeType() const { return attendeeType_; }
    void setAttendeeType(AttendeeType type) { attendeeType_ = type; }
    EventStatus getAttendeeStatus() const { return attendeeStatus_; }
    void setAttendeeStatus(EventStatus status) { attendeeStatus_ = status; }
    const std::shared_ptr<AbstractPerson>& getPerson() const { return person_; }
    void setPerson(const std::shared_ptr<AbstractPerson>& person) { person_ = person; }
    bool isRsvp() const { return rsvp_; }
    void setRsvp(bool rsvp) { rsvp_ = rsvp; }
    // Back reference (not owned); the store keys the attendee by it.
    Event* getEvent() const { return event_; }
    void setEvent(Event* event) { event_ = event; }

    // The person's values; empty without a person.
    QString getName() const;
    // Renames the shared contact.
    void setName(const QString& name);
    QString getFirstName() const;
    QString getLastName() const;
    QString getFirstAndLastName() const;
    // Null when the person has no address.
    QString getPrimaryEmail() const;
    QString toString() const;

    // 0 when the two are the same attendee, -1 otherwise (never positive: not an order).
    // Person keys, primary addresses (exact) and event keys are compared only where both
    // sides have them; role, type, status and rsvp always.
    int compareTo(const EventAttendee& other) const;
    bool equals(const EventAttendee& other) const { return compareTo(other) == 0; }
    bool operator==(const EventAttendee& other) const { return equals(other); }
    // Agrees with equals: only the values that are always compared go in.
    std::int32_t hashCode() const;

private:
    AttendeeRole attendeeRole_ = AttendeeRole::OPT_PARTICIPANT;
    AttendeeType attendeeType_ = AttendeeType::INDIVIDUAL;
    EventStatus attendeeStatus_ = EventStatus::NEEDS_ACTION;
    std::shared_ptr<AbstractPerson> person_;
    Event* event_ = nullptr;
    bool rsvp_ = true;
};

inline size_t qHash(const EventAttendee& attendee, size_t seed = 0) {
    return static_cast<size_t>(static_cast<std::uint32_t>(attendee.hashCode())) ^ seed;
}

} // namespace brelvo
