/*
 * Implements the event model: defaults taken from Clock and the application zone, copies that
 * duplicate the owned lists element by element while optionally sharing the time span, a change
 * test through compareTo, text filters, and the handling of sync-source links, calendar, span and
 * rule. Most methods walk the links in eventSources_. getCalendar falls back to the first link's
 * source, setCalendar rebuilds the links for another calendar, isReadOnly checks their access
 * levels, and modifyToExceptionEvent clears their item ids. A span or rule is bound back to this
 * event whenever it is handed out or set.
 */
#include "core/model/event/Event.h"

#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/AbstractSyncSource.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/AbstractPerson.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/StringUtils.h"

#include <QLocale>
#include <QUuid>
#include <stdexcept>

namespace brelvo {
namespace {

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Every timestamp here comes through Clock, not the system clock.
QDateTime now() { return QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), Qt::UTC); }

QString userZoneId() {
    const QTimeZone zone = DateUtils::applicationZone();
    // An invalid application zone leaves the id null, and setRecurrence then leaves rules unzoned.
    return zone.isValid() ? QString::fromUtf8(zone.id()) : QString();
}

bool containsLowerCase(const QString& field, const QString& text) {
    // A null field never matches. Only the field is lowered, so callers must pass text already in
    // lower case; "Meet" never matches.
    return !field.isNull() && QLocale().toLower(field).contains(text);
}

// Text comparison of a present text against a possibly missing one.
int compareTexts(const QString& a, const QString& b) {
    // A missing other text puts the present one after it. Callers only get here with a non-null a.
    if (b.isNull()) return 1;
    return StringUtils::compareTo(a, b);
}

} // namespace

// Content and description start empty rather than null, so compareTo and the filters treat them as
// present.
Event::Event() : RvObject(RvObjectType::EVENT), uuid_(newUuid()), content_(QLatin1String("")), description_(QLatin1String("")) {
    tzId_ = userZoneId();
    publishedDate_ = now();
    lastModifiedDate_ = publishedDate_;
}

Event::Event(const Event& other) : Event(other, false) {}

Event::Event(const Event& other, bool copyTimeSpace)
    : RvObject(other),
      uuid_(other.uuid_),
      originSourceId_(other.originSourceId_),
      content_(other.content_),
      description_(other.description_),
      comment_(other.comment_),
      preTime_(other.preTime_),
      preDescription_(other.preDescription_),
      postTime_(other.postTime_),
      postDescription_(other.postDescription_),
      tzId_(other.tzId_),
      utc_(other.utc_),
      publishedDate_(other.publishedDate_),
      lastModifiedDate_(other.lastModifiedDate_),
      priority_(other.priority_),
      percentCompleted_(other.percentCompleted_),
      sequence_(other.sequence_),
      lastUpdateSequence_(other.lastUpdateSequence_),
      status_(other.status_),
      eventType_(other.eventType_),
      outlookLabel_(other.outlookLabel_),
      outlookShowAs_(other.outlookShowAs_),
      notifyOnSync_(other.notifyOnSync_),
      originalPK_(other.originalPK_),
      originalStartDate_(other.originalStartDate_),
      createdBy_(other.createdBy_),
      lastUpdatedBy_(other.lastUpdatedBy_),
      calendar_(other.calendar_),
      reminders_(other.reminders_) {
    // copyOf clones each link's source and detaches the link from the original event. It throws
    // for a link without a source, which aborts the whole copy.
    for (const EventSource& link : other.eventSources_) eventSources_.append(EventSource::copyOf(link));
    for (const Tag& tag : other.tags_) tags_.append(Tag::copyAsNew(tag));
    // A null author stays null rather than being dropped, so list positions are kept.
    for (const auto& author : other.authors_) authors_.append(author ? author->clone() : nullptr);
    for (const EventAttendee& attendee : other.attendees_) attendees_.append(EventAttendee::copyOf(attendee));
    for (const XProperty& property : other.xproperties_) xproperties_.append(XProperty::copyOf(property));
    if (other.recurrence_) {
        recurrence_ = std::make_shared<Recurrence>(*other.recurrence_);
        // The copied rule must not keep pointing at the event it was copied from.
        recurrence_->setEvent(this);
    }
    // Like the rule, the location is a new object, so changes to it never reach the original.
    if (other.location_) location_ = std::make_shared<Location>(Location::copyOf(*other.location_));
    // Without copyTimeSpace both events hold one span object, whose event pointer follows
    // whichever event last called getTimeSpace.
    if (copyTimeSpace) {
        if (other.timeSpace_) timeSpace_ = std::make_shared<TimeSpace>(*other.timeSpace_, this);
    } else {
        timeSpace_ = other.timeSpace_;
    }
}

Event::~Event() {
    // A span shared with a copy must not keep pointing at an event that is gone.
    if (timeSpace_ && timeSpace_->getEvent() == this) timeSpace_->unbindEvent();
}

int Event::compareTo(const RvObject& otherObject) const {
    const auto* otherPtr = dynamic_cast<const Event*>(&otherObject);
    if (!otherPtr) throw std::invalid_argument("An event compares only with an event");
    const Event& other = *otherPtr;

    // Event type is compared in reverse ordinal order (other minus this), and a differing type
    // decides before any text does.
    if (int d = static_cast<int>(other.eventType_) - static_cast<int>(eventType_)) return d;
    const QString name = getName();
    // A field that is null on this side is skipped entirely, so the test is not symmetric.
    if (!name.isNull()) {
        if (int d = compareTexts(name, other.getName())) return d;
    }
    if (!content_.isNull()) {
        if (int d = compareTexts(content_, other.content_)) return d;
    }
    // Descriptions that differ only in surrounding whitespace count as equal. Any other
    // difference, null against text included, gives 1.
    if (description_.isNull() != other.description_.isNull()) return 1;
    if (!description_.isNull() && description_.trimmed() != other.description_.trimmed()) return 1;
    if (reminders_.size() != other.reminders_.size()) return 1;
    // A one-way check after the size test. With duplicates, this [A, B] against other [A, A]
    // passes, because each of other's reminders is found here.
    for (const Reminder& r : other.reminders_) {
        if (!reminders_.contains(r)) return 1;
    }
    if (location_) {
        // other's location may be null here. With no location on this side, other's location is
        // not looked at.
        if (int d = location_->compareTo(other.location_.get())) return d;
    }
    // Attendees give the signed size difference, then a one-way membership check like the
    // reminders.
    if (int d = int(attendees_.size()) - int(other.attendees_.size())) return d;
    for (const EventAttendee& a : attendees_) {
        if (!other.attendees_.contains(a)) return 1;
    }
    if (tags_.size() != other.tags_.size()) return 1;
    for (const Tag& t : tags_) {
        bool found = false;
        for (const Tag& o : other.tags_) {
            // Tags are matched with equals, not ==.
            if (t.equals(o)) {
                found = true;
                break;
            }
        }
        if (!found) return 1;
    }
    if (recurrence_ && other.recurrence_ && recurrence_->compareTo(*other.recurrence_) != 0) return 1;
    if (bool(timeSpace_) != bool(other.timeSpace_)) return 1;
    if (timeSpace_ && timeSpace_->compareTo(*other.timeSpace_) != 0) return 1;
    if (preTime_ != other.preTime_ || postTime_ != other.postTime_) return 1;
    if (!preDescription_.isNull()) {
        if (int d = compareTexts(preDescription_, other.preDescription_)) return d;
    }
    if (!postDescription_.isNull()) {
        if (int d = compareTexts(postDescription_, other.postDescription_)) return d;
    }
    // Priority, status and percentage return signed differences; priority 5 against 2 gives 3.
    if (int d = priority_ - other.priority_) return d;
    if (int d = static_cast<int>(status_) - static_cast<int>(other.status_)) return d;
    if (int d = percentCompleted_ - other.percentCompleted_) return d;
    return 0;
}

QString Event::toString() const { return RvObject::toString() + getName() + QStringLiteral(" - ") + description_; }

bool Event::filterText(const QString& text, Column column) const {
    switch (column) {
    case Column::SUMMARY: return containsLowerCase(getName(), text);
    case Column::DESCRIPTION: return containsLowerCase(description_, text);
    // LOCATION matches nothing when the event has no location.
    case Column::LOCATION: return location_ && containsLowerCase(location_->getLocation(), text);
    default: return containsLowerCase(getName(), text) || containsLowerCase(description_, text);
    }
}

// Nothing checks for an existing link to the same source, so adding one twice makes two links, and
// getEventSourceOnCalendar finds only the first.
void Event::addEventSource(const EventSource& link) { eventSources_.append(link); }

void Event::setEventSources(const QList<EventSource>& links) { eventSources_ = links; }

EventSource* Event::getEventSourceOnCalendar(const AbstractSyncSource& source) {
    for (EventSource& link : eventSources_) {
        // Links without a source are skipped. The returned pointer points into eventSources_ and
        // is invalid once that list changes.
        if (link.getSyncSource() && link.getSyncSource()->equals(source)) return &link;
    }
    return nullptr;
}

std::shared_ptr<AbstractSyncSource> Event::getOriginSyncSource() const {
    for (const EventSource& link : eventSources_) {
        if (link.isOrigin()) return link.getSyncSource();
    }
    return nullptr;
}

std::shared_ptr<AbstractCalendar> Event::getCalendar() const {
    // The field wins whenever it is set. The first link is used only when the field is empty and
    // that link has a source; otherwise the empty field is returned.
    if (calendar_ || eventSources_.isEmpty() || !eventSources_.first().getSyncSource()) return calendar_;
    return eventSources_.first().getSyncSource()->getCalendar();
}

void Event::setCalendar(const std::shared_ptr<AbstractCalendar>& calendar) {
    if (!calendar) return;
    // The old calendar must be read before the field is overwritten, or getCalendar would already
    // return the new one.
    const std::shared_ptr<AbstractCalendar> current = getCalendar();
    calendar_ = calendar;
    // An equal calendar keeps the links with their item ids and sync times. Any other calendar
    // discards all of them.
    if (current && current->compareTo(*calendar) == 0) return;
    eventSources_.clear();
    // Each new link takes the source as is, so an Outlook source makes the link PUBLIC through the
    // EventSource constructor.
    for (const auto& source : calendar->getSyncSources()) eventSources_.append(EventSource(source));
}

bool Event::isReadOnly() const {
    for (const EventSource& link : eventSources_) {
        // Access levels are compared by ordinal, so every level declared before CONTRIBUTOR makes
        // the event read-only. Links without a source are ignored.
        if (link.getSyncSource() && static_cast<int>(link.getSyncSource()->getAccessLevel()) < static_cast<int>(AccessLevel::CONTRIBUTOR)) {
            return true;
        }
    }
    return false;
}

std::shared_ptr<TimeSpace> Event::getTimeSpace() const {
    // The const_cast lets a const getter rebind the span, so its event pointer changes on every
    // read.
    if (timeSpace_) timeSpace_->setEvent(const_cast<Event*>(this));
    return timeSpace_;
}

void Event::setRecurrence(const std::shared_ptr<Recurrence>& rule) {
    if (!rule) throw std::invalid_argument("A recurrence rule must be given");
    // With a null zone id the rule is left untouched. Otherwise the zone is set between prepare
    // and commit, and all-day rules get none.
    if (!tzId_.isNull()) {
        rule->prepare();
        if (!rule->isAllDay()) rule->setTzid(tzId_);
        rule->commit();
    }
    rule->setEvent(this);
    recurrence_ = rule;
    // Span and rule exclude each other only this way round: setTimeSpace keeps an existing rule,
    // and isAllday then prefers the rule.
    timeSpace_.reset();
}

bool Event::isAllday() const {
    if (recurrence_) {
        // As in setRecurrence, prepare runs before the all-day flag is read.
        recurrence_->prepare();
        return recurrence_->isAllDay();
    }
    if (timeSpace_) return timeSpace_->isAllDay();
    throw std::logic_error("The event has neither a time span nor a recurrence rule");
}

QList<std::shared_ptr<TimeSpace>> Event::getRecurringTimeSpaces(const QDateTime& from, const QDateTime& to) {
    if (!recurrence_) throw std::logic_error("The event has no recurrence rule");
    // to is moved to the default zone and pushed to the start of the next day, so 14:00 on the 5th
    // becomes 00:00 on the 6th and the whole last day is included.
    const QDateTime end = to.toTimeZone(DateUtils::defaultZone()).date().addDays(1).startOfDay(DateUtils::defaultZone());
    return recurrence_->getTimeSpaces(from, end, this);
}

void Event::markModified() { lastModifiedDate_ = now(); }

void Event::modifyToExceptionEvent() {
    if (!timeSpace_) throw std::logic_error("Only an event with a time span becomes an exception");
    status_ = EventStatus::CANCELED;
    // The key must be read before setPrimaryKey(0) clears it.
    originalPK_ = getPrimaryKey();
    setPrimaryKey(0);
    uuid_ = newUuid();
    // The span start is kept, and the rule is dropped so the exception stands for a single
    // occurrence.
    originalStartDate_ = timeSpace_->getStartDate();
    recurrence_.reset();
    publishedDate_ = now();
    // Each link stays bound to its source but loses the master's item ids and last-sync time.
    for (EventSource& link : eventSources_) {
        link.setSourceString(QString());
        link.setAlternateSourceString(QString());
        link.setEventLastSynchronized(QDateTime());
    }
    markModified();
}

void Event::setUuid(const QString& uuid) {
    if (!uuid.isNull()) uuid_ = uuid;
}

void Event::setContent(const QString& content) { content_ = StringUtils::removeHTMLFromString(content); }

void Event::setComment(const QStringList& comments) {
    // Cleared first, so the list is replaced, not extended.
    comment_.clear();
    for (const QString& c : comments) comment_.append(StringUtils::removeHTMLFromString(c));
}

const XProperty* Event::getXProperty(const QString& name) const {
    for (const XProperty& p : xproperties_) {
        // The first property whose name matches exactly, case included, wins.
        if (p.getName() == name) return &p;
    }
    return nullptr;
}

} // namespace brelvo
