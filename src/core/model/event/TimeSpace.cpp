/*
 * Implements the time span: copying, the conversion of all-day dates between stored and shown
 * form, ordering, equality, hashing and forwarding of event properties. The event is reached
 * through a raw pointer, and a detached copy or a span given holdEvent also keeps it alive through
 * ownedEvent_. All-day dates are shifted by the event zone's offset minus the application zone's
 * offset, added on read and subtracted on write. Operations that need the event throw
 * std::logic_error when none is bound.
 */
#include "core/model/event/TimeSpace.h"

#include "core/business/BrTimeZoneFactory.h"
#include "core/model/event/Event.h"
#include "core/util/DateUtils.h"

#include <QTimeZone>
#include <stdexcept>
#include <tuple>

namespace brelvo {
namespace {

// Rebuilds the date in UTC from its epoch milliseconds, so the copy keeps the instant but not the
// source's zone, and an invalid date stays invalid.
QDateTime copyOf(const QDateTime& date) { return date.isValid() ? QDateTime::fromMSecsSinceEpoch(date.toMSecsSinceEpoch(), Qt::UTC) : QDateTime(); }

// Zone offset minus application offset at `millis`, in milliseconds; none for an unknown zone.
std::optional<qint64> shiftAt(const QString& tzId, qint64 millis) {
    // The zone offset is in seconds; a zone at UTC+2 with the application zone at UTC gives (7200
    // - 0) * 1000 = 7200000 ms.
    const std::optional<int> zoneOffset = BrTimeZoneFactory::getInstance().offsetFromUtc(tzId, millis);
    if (!zoneOffset) return std::nullopt;
    const QTimeZone app = DateUtils::applicationZone();
    // An invalid application zone counts as offset 0, so the shift is then the event zone's own
    // offset.
    const int appOffset = app.isValid() ? app.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(millis, Qt::UTC)) : 0;
    return qint64(*zoneOffset - appOffset) * 1000;
}

// The calendar day in the process default zone, used both by isMultiDay and by the all-day
// ordering.
QDate dayOf(const QDateTime& date) { return date.toTimeZone(DateUtils::defaultZone()).date(); }

// The instant, or its midnight (process default zone) for an all-day span.
qint64 orderValue(const QDateTime& date, bool allDay) {
    // All-day spans compare by the midnight of their day, so two all-day spans on the same day
    // order equal whatever time is stored.
    if (!allDay) return date.toMSecsSinceEpoch();
    return dayOf(date).startOfDay(DateUtils::defaultZone()).toMSecsSinceEpoch();
}

std::int32_t dateHash(const QDateTime& date) {
    if (!date.isValid()) return 0;
    const quint64 v = static_cast<quint64>(date.toMSecsSinceEpoch());
    // Folds the 64-bit millisecond value into 32 bits by XOR-ing its high and low halves, and an
    // invalid date hashes to 0.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v ^ (v >> 32)));
}

int sign(qint64 v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

} // namespace

TimeSpace::TimeSpace() = default;

TimeSpace::TimeSpace(Event* event) : event_(event) {}

TimeSpace::TimeSpace(const TimeSpace& other) {
    // The key, dates and all-day flag are copied first, and an unbound source leaves the copy
    // unbound with no owned event.
    initFields(other);
    if (other.event_) {
        // The deep-copied event is held in ownedEvent_, so event_ stays valid for as long as this
        // span lives.
        ownedEvent_ = std::make_shared<Event>(*other.event_);
        event_ = ownedEvent_.get();
    }
}

// The event is not owned, and ownedEvent_ stays empty.
TimeSpace::TimeSpace(const TimeSpace& other, Event* event) : event_(event) { initFields(other); }

TimeSpace::~TimeSpace() = default;

void TimeSpace::initFields(const TimeSpace& other) {
    primaryKey_ = other.primaryKey_;
    startDate_ = copyOf(other.startDate_);
    endDate_ = copyOf(other.endDate_);
    originalStartDate_ = copyOf(other.originalStartDate_);
    allDay_ = other.allDay_;
}

Event& TimeSpace::requireEvent() const {
    // Every pass-through and isReadOnly or markModified goes through here, so an unbound span
    // throws instead of dereferencing null.
    if (!event_) throw std::logic_error("The time span is not bound to an event");
    return *event_;
}

QDateTime TimeSpace::toShown(const QDateTime& stored) const {
    // Only all-day spans of a bound event with a zone id and a valid date are converted;
    // everything else is returned unchanged.
    if (!event_ || event_->getTzId().isNull() || !allDay_ || !stored.isValid()) return stored;
    const qint64 t = stored.toMSecsSinceEpoch();
    const std::optional<qint64> shift = shiftAt(event_->getTzId(), t);
    // An unknown zone gives no shift, so the stored instant is returned as is.
    return QDateTime::fromMSecsSinceEpoch(shift ? t + *shift : t, Qt::UTC);
}

QDateTime TimeSpace::toStored(const QDateTime& shown) const {
    if (!event_ || event_->getTzId().isNull() || !allDay_ || !shown.isValid()) return shown;
    const qint64 t = shown.toMSecsSinceEpoch();
    // With a shift of 7200000 ms, a shown 00:00 UTC is stored as 22:00 UTC of the day before,
    // which is midnight in the UTC+2 zone; the shift is evaluated at the shown instant.
    const std::optional<qint64> shift = shiftAt(event_->getTzId(), t);
    return QDateTime::fromMSecsSinceEpoch(shift ? t - *shift : t, Qt::UTC);
}

QDateTime TimeSpace::getStartDate() const { return toShown(startDate_); }
QDateTime TimeSpace::getEndDate() const { return toShown(endDate_); }
void TimeSpace::setStartDate(const QDateTime& date) { startDate_ = toStored(date); }
void TimeSpace::setEndDate(const QDateTime& date) { endDate_ = toStored(date); }

void TimeSpace::markOriginalStartDate() {
    if (!startDate_.isValid()) throw std::logic_error("The time span has no start");
    // The stored, unconverted start is copied, in UTC.
    originalStartDate_ = copyOf(startDate_);
}

void TimeSpace::setEvent(Event* event) {
    // Binding a different event releases an owned one, so a detached copy stops keeping its old
    // event alive, while rebinding the same event keeps ownership.
    if (ownedEvent_ && ownedEvent_.get() != event) ownedEvent_.reset();
    event_ = event;
    primaryKey_ = event ? event->getPrimaryKey() : 0;
}

void TimeSpace::holdEvent(const std::shared_ptr<Event>& event) {
    // setEvent releases any previously held event, and the new owner is taken afterwards.
    setEvent(event.get());
    ownedEvent_ = event;
}

bool TimeSpace::isMultiDay() const {
    // A missing start or end counts as a single-day span.
    if (!startDate_.isValid() || !endDate_.isValid()) return false;
    return dayOf(startDate_) != dayOf(endDate_);
}

bool TimeSpace::isReadOnly() const { return requireEvent().isReadOnly(); }

void TimeSpace::markModified() { requireEvent().markModified(); }

int TimeSpace::compareTo(const TimeSpace& other) const {
    if (startDate_.isValid() && other.startDate_.isValid()) {
        // Compares order values: timed spans starting at 10:00 and 09:00 give d = 3600000 and the
        // result 1.
        const qint64 d = orderValue(startDate_, allDay_) - orderValue(other.startDate_, other.allDay_);
        if (d != 0) return sign(d);
    }
    // With equal or missing starts, differing all-day flags give 1 whichever side is all-day.
    if (allDay_ != other.allDay_) return 1;
    // A missing end on either side makes the spans compare equal.
    if (!endDate_.isValid() || !other.endDate_.isValid()) return 0;
    return sign(orderValue(endDate_, allDay_) - orderValue(other.endDate_, other.allDay_));
}

bool TimeSpace::equals(const TimeSpace& other) const {
    // Unbound spans count as event key 0, so two unbound spans with equal dates and flags are
    // equal.
    const qint64 thisKey = event_ ? event_->getPrimaryKey() : 0;
    const qint64 otherKey = other.event_ ? other.event_->getPrimaryKey() : 0;
    return thisKey == otherKey && allDay_ == other.allDay_ && compareTo(other) == 0;
}

std::int32_t TimeSpace::hashCode() const {
    std::uint32_t h = 17;
    // Multiply-add with 17 and 37 over the flag, the event hash and both stored dates, where the
    // unsigned arithmetic wraps on overflow.
    h = 37 * h + (allDay_ ? 1u : 0u);
    h = 37 * h + (event_ ? static_cast<std::uint32_t>(event_->hashCode()) : 0u);
    h = 37 * h + static_cast<std::uint32_t>(dateHash(startDate_));
    h = 37 * h + static_cast<std::uint32_t>(dateHash(endDate_));
    return static_cast<std::int32_t>(h);
}

QString TimeSpace::toString() const {
    // Prints the stored dates, not the converted ones.
    const auto text = [](const QDateTime& d) { return d.isValid() ? d.toString(Qt::ISODateWithMs) : QStringLiteral("null"); };
    return text(startDate_) + QStringLiteral(" - ") + text(endDate_) + QLatin1Char(' ') +
           (event_ && !event_->getTzId().isNull() ? event_->getTzId() : QStringLiteral("null")) + QStringLiteral(" (") +
           (allDay_ ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(") ") +
           (event_ ? event_->toString() : QStringLiteral("null"));
}

bool TimeSpaceLess::operator()(const TimeSpace& a, const TimeSpace& b) const {
    const auto key = [](const TimeSpace& s) {
        const QDateTime& start = s.getStoredStartDate();
        const QDateTime& end = s.getStoredEndDate();
        // Tuples compare in order: a span without a start sorts first because false < true; then
        // the start order value; then !allDay puts all-day spans first; then end presence and end
        // value.
        return std::make_tuple(start.isValid(), start.isValid() ? orderValue(start, s.isAllDay()) : 0, !s.isAllDay(),
                               end.isValid(), end.isValid() ? orderValue(end, s.isAllDay()) : 0);
    };
    return key(a) < key(b);
}

// Pass-through to the event.
QList<EventAttendee> TimeSpace::getAttendees() const { return requireEvent().getAttendees(); }
// Like every pass-through, this throws std::logic_error through requireEvent when no event is
// bound.
void TimeSpace::setAttendees(const QList<EventAttendee>& attendees) { requireEvent().setAttendees(attendees); }
QList<std::shared_ptr<AbstractPerson>> TimeSpace::getAuthors() const { return requireEvent().getAuthors(); }
void TimeSpace::setAuthors(const QList<std::shared_ptr<AbstractPerson>>& authors) { requireEvent().setAuthors(authors); }
std::shared_ptr<AbstractCalendar> TimeSpace::getCalendar() const { return requireEvent().getCalendar(); }
void TimeSpace::setCalendar(const std::shared_ptr<AbstractCalendar>& calendar) { requireEvent().setCalendar(calendar); }
QStringList TimeSpace::getComment() const { return requireEvent().getComment(); }
void TimeSpace::setComment(const QStringList& comment) { requireEvent().setComment(comment); }
QString TimeSpace::getContent() const { return requireEvent().getContent(); }
void TimeSpace::setContent(const QString& content) { requireEvent().setContent(content); }
QString TimeSpace::getDescription() const { return requireEvent().getDescription(); }
void TimeSpace::setDescription(const QString& description) { requireEvent().setDescription(description); }
QList<EventSource> TimeSpace::getEventSource() const { return requireEvent().getEventSources(); }
// setCalendarNodes writes the event's sources, the same list that getEventSource reads.
void TimeSpace::setCalendarNodes(const QList<EventSource>& links) { requireEvent().setEventSources(links); }
EventType TimeSpace::getEventType() const { return requireEvent().getEventType(); }
void TimeSpace::setEventType(EventType type) { requireEvent().setEventType(type); }
QDateTime TimeSpace::getLastModifiedDate() const { return requireEvent().getLastModifiedDate(); }
void TimeSpace::setLastModifiedDate(const QDateTime& date) { requireEvent().setLastModifiedDate(date); }
std::shared_ptr<Location> TimeSpace::getLocation() const { return requireEvent().getLocation(); }
void TimeSpace::setLocation(const std::shared_ptr<Location>& location) { requireEvent().setLocation(location); }
QString TimeSpace::getName() const { return requireEvent().getName(); }
void TimeSpace::setName(const QString& name) { requireEvent().setName(name); }
qint32 TimeSpace::getPercentCompleted() const { return requireEvent().getPercentCompleted(); }
void TimeSpace::setPercentCompleted(qint32 percent) { requireEvent().setPercentCompleted(percent); }
qint32 TimeSpace::getPriority() const { return requireEvent().getPriority(); }
void TimeSpace::setPriority(qint32 priority) { requireEvent().setPriority(priority); }
QDateTime TimeSpace::getPublishedDate() const { return requireEvent().getPublishedDate(); }
void TimeSpace::setPublishedDate(const QDateTime& date) { requireEvent().setPublishedDate(date); }
qint32 TimeSpace::getSequence() const { return requireEvent().getSequence(); }
void TimeSpace::setSequence(qint32 sequence) { requireEvent().setSequence(sequence); }
EventStatus TimeSpace::getStatus() const { return requireEvent().getStatus(); }
void TimeSpace::setStatus(EventStatus status) { requireEvent().setStatus(status); }
QList<Tag> TimeSpace::getTags() const { return requireEvent().getTags(); }
void TimeSpace::setTags(const QList<Tag>& tags) { requireEvent().setTags(tags); }

} // namespace brelvo
