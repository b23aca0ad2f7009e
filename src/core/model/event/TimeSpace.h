#pragma once

#include "core/model/Tag.h"
#include "core/model/event/EventStatus.h"
#include "core/model/event/EventType.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <memory>
#include <optional>

namespace brelvo {

class AbstractCalendar;
class AbstractPerson;
class Event;
class EventAttendee;
class EventSource;
class Location;

// The time span of one event (start, end, all-day) or of one occurrence of a recurring
// event. Spans are handled through std::shared_ptr: an event and its plain copies share one
// span object. Besides its own values a span passes its event's properties through.
//
// All-day spans of an event with a time-zone id are stored as wall-clock midnight in the
// event's zone; getStartDate/getEndDate hand them out as the same wall-clock time in the
// application zone and the setters convert back. Everything else works on the stored values.
class TimeSpace {
public:
    // Empty, key 0, not all-day (the store fills it).
    TimeSpace();
    // Bound to `event` (not owned); the key stays 0 until setEvent.
    explicit TimeSpace(Event* event);
    // Detached copy: the four values, and a deep copy of `other`'s event that this span owns.
    explicit TimeSpace(const TimeSpace& other);
    // The four values, bound to `event` (not owned).
    TimeSpace(const TimeSpace& other, Event* event);
    TimeSpace& operator=(const TimeSpace&) = delete;
    virtual ~TimeSpace();

    qint64 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint64 key) { primaryKey_ = key; }

    // Converted values (see the class comment); a null QDateTime is "none".
    virtual QDateTime getStartDate() const;
    virtual QDateTime getEndDate() const;
    virtual void setStartDate(const QDateTime& date);
    virtual void setEndDate(const QDateTime& date);
    // The values exactly as stored, without conversion (what the store reads and writes).
    const QDateTime& getStoredStartDate() const { return startDate_; }
    const QDateTime& getStoredEndDate() const { return endDate_; }
    void setStoredStartDate(const QDateTime& date) { startDate_ = date; }
    void setStoredEndDate(const QDateTime& date) { endDate_ = date; }

    virtual bool isAllDay() const { return allDay_; }
    virtual void setAllDay(bool allDay) { allDay_ = allDay; }
    virtual const QDateTime& getOriginalStartDate() const { return originalStartDate_; }
    void setOriginalStartDate(const QDateTime& date) { originalStartDate_ = date; }
    // The original start becomes the stored start (unconverted). The span must have a start.
    virtual void markOriginalStartDate();

    // The bound event, or nullptr. Not owned unless this span is a detached copy.
    virtual Event* getEvent() const { return event_; }
    // Binds the event; the key becomes the event's key (0 for none).
    virtual void setEvent(Event* event);
    // Binds `event` and keeps it alive for as long as the span lives: for spans handed out
    // by queries, whose events are not held anywhere else. Never give a span its own owner
    // (an event's own span would keep the event alive forever).
    void holdEvent(const std::shared_ptr<Event>& event);

    // The stored start and end fall on different days of the process's default zone.
    virtual bool isMultiDay() const;
    virtual bool isReadOnly() const;
    virtual void markModified();

    // Change test of two spans, not a total order: spans that differ only in the all-day flag
    // give 1 in both directions. Sort with TimeSpaceLess.
    virtual int compareTo(const TimeSpace& other) const;
    // Same event key, same all-day flag and compareTo gives 0.
    virtual bool equals(const TimeSpace& other) const;
    bool operator==(const TimeSpace& other) const { return equals(other); }
    virtual std::int32_t hashCode() const;
    virtual QString toString() const;

    // Pass-through to the bound event.
    virtual QList<EventAttendee> getAttendees() const;
    virtual void setAttendees(const QList<EventAttendee>& attendees);
    virtual QList<std::shared_ptr<AbstractPerson>> getAuthors() const;
    virtual void setAuthors(const QList<std::shared_ptr<AbstractPerson>>& authors);
    virtual std::shared_ptr<AbstractCalendar> getCalendar() const;
    virtual void setCalendar(const std::shared_ptr<AbstractCalendar>& calendar);
    virtual QStringList getComment() const;
    virtual void setComment(const QStringList& comment);
    virtual QString getContent() const;
    virtual void setContent(const QString& content);
    virtual QString getDescription() const;
    virtual void setDescription(const QString& description);
    virtual QList<EventSource> getEventSource() const;
    virtual void setCalendarNodes(const QList<EventSource>& links);
    virtual EventType getEventType() const;
    virtual void setEventType(EventType type);
    virtual QDateTime getLastModifiedDate() const;
    virtual void setLastModifiedDate(const QDateTime& date);
    virtual std::shared_ptr<Location> getLocation() const;
    virtual void setLocation(const std::shared_ptr<Location>& location);
    virtual QString getName() const;
    virtual void setName(const QString& name);
    virtual qint32 getPercentCompleted() const;
    virtual void setPercentCompleted(qint32 percent);
    virtual qint32 getPriority() const;
    virtual void setPriority(qint32 priority);
    virtual QDateTime getPublishedDate() const;
    virtual void setPublishedDate(const QDateTime& date);
    virtual qint32 getSequence() const;
    virtual void setSequence(qint32 sequence);
    virtual EventStatus getStatus() const;
    virtual void setStatus(EventStatus status);
    virtual QList<Tag> getTags() const;
    virtual void setTags(const QList<Tag>& tags);

private:
    friend class Event;
    void initFields(const TimeSpace& other);
    // Event side of the binding only; used when the bound event goes away.
    void unbindEvent() { event_ = nullptr; }
    Event& requireEvent() const;
    QDateTime toShown(const QDateTime& stored) const;
    QDateTime toStored(const QDateTime& shown) const;

    qint64 primaryKey_ = 0;
    QDateTime startDate_;
    QDateTime endDate_;
    bool allDay_ = false;
    QDateTime originalStartDate_;
    Event* event_ = nullptr;
    // The event of a detached copy, owned by this span.
    std::shared_ptr<Event> ownedEvent_;
};

// A consistent order for sorting spans: by start (midnight for all-day spans), all-day spans
// before timed ones at the same start, then by end; a missing date sorts first.
struct TimeSpaceLess {
    bool operator()(const TimeSpace& a, const TimeSpace& b) const;
    bool operator()(const std::shared_ptr<TimeSpace>& a, const std::shared_ptr<TimeSpace>& b) const { return (*this)(*a, *b); }
};

} // namespace brelvo
