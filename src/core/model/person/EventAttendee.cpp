/*
 * Implements EventAttendee. Name and address getters forward to the person object, which other
 * attendees may share, and give a null QString when there is none. toString joins the person with
 * the role, status and type names. compareTo and hashCode decide when two attendees count as the
 * same.
 */
#include "core/model/person/EventAttendee.h"

#include "core/model/event/Event.h"
#include "core/model/person/AbstractPerson.h"

namespace brelvo {

EventAttendee EventAttendee::copyOf(const EventAttendee& other) {
    // Starts as a plain copy, then puts a clone of the person in its place, so that a later
    // setName does not rename the source's contact. The event reference is cleared so that the
    // receiving event can set its own.
    EventAttendee copy(other);
    copy.person_ = other.person_ ? other.person_->clone() : nullptr;
    copy.event_ = nullptr;
    return copy;
}

QString EventAttendee::getName() const { return person_ ? person_->getName() : QString(); }

void EventAttendee::setName(const QString& name) {
    // Without a person, the new name is dropped without notice.
    if (person_) person_->setName(name);
}

QString EventAttendee::getFirstName() const { return person_ ? person_->getFirstName() : QString(); }

QString EventAttendee::getLastName() const { return person_ ? person_->getLastName() : QString(); }

QString EventAttendee::getFirstAndLastName() const { return person_ ? person_->getFirstAndLastName() : QString(); }

QString EventAttendee::getPrimaryEmail() const { return person_ ? person_->getPrimaryEmail() : QString(); }

QString EventAttendee::toString() const {
    // A missing person prints as "null", followed by the role, status and type names separated by
    // spaces.
    const QString person = person_ ? person_->toString() : QStringLiteral("null");
    return person + QLatin1Char(' ') + brelvo::getName(attendeeRole_) + QLatin1Char(' ') + brelvo::getName(attendeeStatus_) +
           QLatin1Char(' ') + brelvo::getName(attendeeType_);
}

int EventAttendee::compareTo(const EventAttendee& other) const {
    if (person_ && other.person_) {
        // Any difference ends the comparison at -1, so the result never shows which side is
        // larger.
        if (person_->getPrimaryKey() != other.person_->getPrimaryKey()) return -1;
        const QString a = person_->getPrimaryEmail();
        const QString b = other.person_->getPrimaryEmail();
        // A null address on either side skips this check, so an attendee whose person has no
        // address can match one whose person has an address.
        if (!a.isNull() && !b.isNull() && a != b) return -1;
    }
    // The event keys count only when both attendees have an event, so an attendee with no event
    // can match one that has one.
    if (event_ && other.event_ && event_->getPrimaryKey() != other.event_->getPrimaryKey()) return -1;
    if (attendeeRole_ != other.attendeeRole_ || attendeeType_ != other.attendeeType_ || attendeeStatus_ != other.attendeeStatus_ ||
        rsvp_ != other.rsvp_) {
        return -1;
    }
    return 0;
}

std::int32_t EventAttendee::hashCode() const {
    std::uint32_t h = 17;
    h = 37 * h + static_cast<std::uint32_t>(attendeeRole_);
    h = 37 * h + static_cast<std::uint32_t>(attendeeType_);
    h = 37 * h + static_cast<std::uint32_t>(attendeeStatus_);
    h = 37 * h + (rsvp_ ? 1u : 0u);
    return static_cast<std::int32_t>(h);
}

} // namespace brelvo
