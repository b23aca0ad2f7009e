#pragma once

#include "core/model/Attachment.h"
#include "core/model/RvObject.h"
#include "core/model/Tag.h"
#include "core/model/event/EventSource.h"
#include "core/model/event/EventStatus.h"
#include "core/model/event/EventType.h"
#include "core/model/event/FreeBusyType.h"
#include "core/model/event/Location.h"
#include "core/model/event/Reminder.h"
#include "core/model/event/XProperty.h"
#include "core/model/filter/Filterable.h"
#include "core/model/person/EventAttendee.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace brelvo {

class AbstractCalendar;
class AbstractPerson;
class AbstractSyncSource;
class Recurrence;
class TimeSpace;

// One calendar entry (an appointment, or a task when its type is TODO) of one local
// calendar, with one link per sync source, and either a time span or a recurrence rule.
// An exception of a recurring event is an event of its own whose originalPK is the master's key.
//
// Equality is a field-by-field change test (compareTo gives 0); keys, uuid, calendar, links
// and dates take no part. A plain copy shares the time span object with the original.
class Event : public RvObject, public Filterable {
public:
    // A new event: fresh UUID, CONFIRMED, EVENT, BUSY, originalPK -1, the user's zone id,
    // published and last-modified now.
    Event();
    // Same as Event(other, false): the copy shares `other`'s time span object.
    Event(const Event& other);
    // A copy with its own lists (links, tags, authors, attendees, reminders, extra properties
    // copied element by element) and its own location and recurrence. The span is copied when
    // `copyTimeSpace`, otherwise shared. Not taken over: the deletion mark, attachments, url and
    // the original source string.
    Event(const Event& other, bool copyTimeSpace);
    Event& operator=(const Event&) = delete;
    ~Event() override;

    // --- Order, equality, text ---
    using RvObject::compareTo;
    // The change test of events (see the class comment). Throws std::invalid_argument when
    // `other` is not an Event. Not a total order: never sort with it.
    int compareTo(const RvObject& other) const override;
    // "EVENT: " + name + " - " + description.
    QString toString() const override;

    // --- Filters ---
    bool filterBuddy(const AbstractPerson* person, Column column) const override { return false; }
    bool filterTag(const QString& tag, Column column) const override { return false; }
    // SUMMARY the name, DESCRIPTION the description, LOCATION the location; any other column
    // the name, then the description. A field matches when its lower case contains `text`.
    bool filterText(const QString& text, Column column) const override;
    bool filterTime(const QDateTime& time, Column column) const override { return false; }

    // --- Links and calendar ---
    void addEventSource(const EventSource& link);
    const QList<EventSource>& getEventSources() const { return eventSources_; }
    QList<EventSource>& eventSources() { return eventSources_; }
    void setEventSources(const QList<EventSource>& links);
    // The first link whose source equals `source`, or nullptr.
    EventSource* getEventSourceOnCalendar(const AbstractSyncSource& source);
    // The source of the first link marked as origin, or null.
    std::shared_ptr<AbstractSyncSource> getOriginSyncSource() const;
    // The calendar field; when empty, the calendar of the first link's source.
    std::shared_ptr<AbstractCalendar> getCalendar() const;
    // Null changes nothing. Another calendar replaces every link by one new link per source
    // of the new calendar; an equal calendar only replaces the field.
    void setCalendar(const std::shared_ptr<AbstractCalendar>& calendar);
    // Any link's source has an access level below CONTRIBUTOR.
    bool isReadOnly() const;

    // --- Span and rule ---
    // Binds the span to this event before handing it out (a shared span belongs to whoever
    // read it last).
    std::shared_ptr<TimeSpace> getTimeSpace() const;
    void setTimeSpace(const std::shared_ptr<TimeSpace>& span) { timeSpace_ = span; }
    void removeTimeSpace() { timeSpace_.reset(); }
    const std::shared_ptr<Recurrence>& getRecurrence() const { return recurrence_; }
    // Applies the event's zone to the rule (unless all-day), makes it the event's rule and
    // drops the time span. The rule must be given.
    void setRecurrence(const std::shared_ptr<Recurrence>& rule);
    void removeRecurrence() { recurrence_.reset(); }
    bool isRecurring() const { return recurrence_ != nullptr; }
    // The occurrences of the rule from `from` to the end of the day of `to` (default zone), each
    // a new span bound to this event. The event must be recurring.
    QList<std::shared_ptr<TimeSpace>> getRecurringTimeSpaces(const QDateTime& from, const QDateTime& to);
    // The rule's all-day flag for a recurring event, else the span's. Throws std::logic_error
    // when the event has neither.
    bool isAllday() const;

    // --- State changes ---
    // Last-modified becomes now.
    void markModified();
    void markDeleted() { deleted_ = true; }
    void markUndeleted() { deleted_ = false; }
    bool isDeleted() const { return deleted_; }
    void setDeleted(bool deleted) { deleted_ = deleted; }
    // Turns a copy of a recurring event into the cancelled exception of the occurrence its
    // span starts: CANCELED, originalPK = key, key 0, new UUID, original start = span start,
    // no rule, published now, links without item ids or sync times, modified now.
    // Throws std::logic_error when the event has no span.
    void modifyToExceptionEvent();

    // --- Plain values ---
    const QString& getUuid() const { return uuid_; }
    // A null text keeps the old UUID.
    void setUuid(const QString& uuid);
    const QString& getOriginSourceId() const { return originSourceId_; }
    void setOriginSourceId(const QString& id) { originSourceId_ = id; }
    const QString& getContent() const { return content_; }
    // Stored HTML-escaped ("<" and ">"); null stays null.
    void setContent(const QString& content);
    const QString& getDescription() const { return description_; }
    // Stored as given.
    void setDescription(const QString& description) { description_ = description; }
    const QStringList& getComment() const { return comment_; }
    // Each text stored HTML-escaped.
    void setComment(const QStringList& comments);
    const std::shared_ptr<Location>& getLocation() const { return location_; }
    void setLocation(const std::shared_ptr<Location>& location) { location_ = location; }
    qint32 getPreTime() const { return preTime_; }
    void setPreTime(qint32 minutes) { preTime_ = minutes; }
    const QString& getPreDescription() const { return preDescription_; }
    void setPreDescription(const QString& text) { preDescription_ = text; }
    qint32 getPostTime() const { return postTime_; }
    void setPostTime(qint32 minutes) { postTime_ = minutes; }
    const QString& getPostDescription() const { return postDescription_; }
    void setPostDescription(const QString& text) { postDescription_ = text; }
    // Null when the event has no zone id.
    const QString& getTzId() const { return tzId_; }
    void setTzId(const QString& tzId) { tzId_ = tzId; }
    bool isUtc() const { return utc_; }
    void setUtc(bool utc) { utc_ = utc; }
    const QDateTime& getPublishedDate() const { return publishedDate_; }
    void setPublishedDate(const QDateTime& date) { publishedDate_ = date; }
    const QDateTime& getLastModifiedDate() const { return lastModifiedDate_; }
    void setLastModifiedDate(const QDateTime& date) { lastModifiedDate_ = date; }
    qint32 getPriority() const { return priority_; }
    void setPriority(qint32 priority) { priority_ = priority; }
    qint32 getPercentCompleted() const { return percentCompleted_; }
    void setPercentCompleted(qint32 percent) { percentCompleted_ = percent; }
    qint32 getSequence() const { return sequence_; }
    void setSequence(qint32 sequence) { sequence_ = sequence; }
    qint32 getLastUpdateSequence() const { return lastUpdateSequence_; }
    void setLastUpdateSequence(qint32 sequence) { lastUpdateSequence_ = sequence; }
    EventStatus getStatus() const { return status_; }
    void setStatus(EventStatus status) { status_ = status; }
    EventType getEventType() const { return eventType_; }
    void setEventType(EventType type) { eventType_ = type; }
    qint32 getOutlookLabel() const { return outlookLabel_; }
    void setOutlookLabel(qint32 label) { outlookLabel_ = label; }
    FreeBusyType getOutlookShowAs() const { return outlookShowAs_; }
    void setOutlookShowAs(FreeBusyType showAs) { outlookShowAs_ = showAs; }
    bool isNotifyOnSync() const { return notifyOnSync_; }
    void setNotifyOnSync(bool notify) { notifyOnSync_ = notify; }
    qint64 getOriginalPK() const { return originalPK_; }
    void setOriginalPK(qint64 key) { originalPK_ = key; }
    const QDateTime& getOriginalStartDate() const { return originalStartDate_; }
    void setOriginalStartDate(const QDateTime& date) { originalStartDate_ = date; }
    const QString& getOriginalSourceString() const { return originalSourceString_; }
    void setOriginalSourceString(const QString& text) { originalSourceString_ = text; }
    const QString& getUrl() const { return url_; }
    void setUrl(const QString& url) { url_ = url; }
    const std::shared_ptr<AbstractPerson>& getCreatedBy() const { return createdBy_; }
    void setCreatedBy(const std::shared_ptr<AbstractPerson>& person) { createdBy_ = person; }
    const std::shared_ptr<AbstractPerson>& getLastUpdatedBy() const { return lastUpdatedBy_; }
    void setLastUpdatedBy(const std::shared_ptr<AbstractPerson>& person) { lastUpdatedBy_ = person; }
    // The calendar field exactly as set (the store writes this one).
    const std::shared_ptr<AbstractCalendar>& getCalendarField() const { return calendar_; }
    void setCalendarField(const std::shared_ptr<AbstractCalendar>& calendar) { calendar_ = calendar; }

    // --- Lists (the event owns them; setters replace the contents) ---
    const QList<Tag>& getTags() const { return tags_; }
    QList<Tag>& tags() { return tags_; }
    void setTags(const QList<Tag>& tags) { tags_ = tags; }
    const QList<std::shared_ptr<AbstractPerson>>& getAuthors() const { return authors_; }
    void setAuthors(const QList<std::shared_ptr<AbstractPerson>>& authors) { authors_ = authors; }
    const QList<EventAttendee>& getAttendees() const { return attendees_; }
    QList<EventAttendee>& attendees() { return attendees_; }
    void setAttendees(const QList<EventAttendee>& attendees) { attendees_ = attendees; }
    const QList<Reminder>& getReminders() const { return reminders_; }
    QList<Reminder>& reminders() { return reminders_; }
    void setReminders(const QList<Reminder>& reminders) { reminders_ = reminders; }
    const QList<XProperty>& getXProperties() const { return xproperties_; }
    QList<XProperty>& xproperties() { return xproperties_; }
    void setXProperties(const QList<XProperty>& properties) { xproperties_ = properties; }
    const QList<Attachment>& getAttachment() const { return attachment_; }
    // Takes the given list.
    void setAttachment(const QList<Attachment>& attachments) { attachment_ = attachments; }
    // The first extra property of exactly that name, or nullptr.
    const XProperty* getXProperty(const QString& name) const;

private:
    QString uuid_;
    QString originSourceId_;
    QString content_;
    QString description_;
    QStringList comment_;
    std::shared_ptr<Location> location_;
    qint32 preTime_ = 0;
    QString preDescription_;
    qint32 postTime_ = 0;
    QString postDescription_;
    QString tzId_;
    bool utc_ = false;
    QDateTime publishedDate_;
    QDateTime lastModifiedDate_;
    qint32 priority_ = 0;
    qint32 percentCompleted_ = 0;
    qint32 sequence_ = 0;
    qint32 lastUpdateSequence_ = 0;
    EventStatus status_ = EventStatus::CONFIRMED;
    EventType eventType_ = EventType::EVENT;
    qint32 outlookLabel_ = 0;
    FreeBusyType outlookShowAs_ = FreeBusyType::BUSY;
    bool notifyOnSync_ = false;
    bool deleted_ = false;
    qint64 originalPK_ = -1;
    QDateTime originalStartDate_;
    QString originalSourceString_;
    QString url_;
    std::shared_ptr<AbstractPerson> createdBy_;
    std::shared_ptr<AbstractPerson> lastUpdatedBy_;
    std::shared_ptr<AbstractCalendar> calendar_;
    std::shared_ptr<TimeSpace> timeSpace_;
    std::shared_ptr<Recurrence> recurrence_;
    QList<EventSource> eventSources_;
    QList<Tag> tags_;
    QList<std::shared_ptr<AbstractPerson>> authors_;
    QList<EventAttendee> attendees_;
    QList<Reminder> reminders_;
    QList<XProperty> xproperties_;
    QList<Attachment> attachment_;
};

} // namespace brelvo
