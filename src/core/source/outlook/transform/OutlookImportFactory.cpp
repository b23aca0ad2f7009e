/*
 * Turns one Outlook appointment into application events for one sync source. createEvent reads the
 * common fields, then the source link, origin id, reminders, pre/post actions and busy status. It
 * then reads either a single time span or, for a series, a recurrence rule plus one event per
 * exception; the series comes first in the result and its exceptions follow. Changed occurrences
 * are read by calling createEvent again in single mode from addRecurrence. Afterwards the
 * exceptions' source ids and origin ids are rebuilt from the series id and the occurrence day. The
 * user properties written by the export side are read back here.
 */
#include "core/source/outlook/transform/OutlookImportFactory.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/Tag.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Frequency.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/ReminderTime.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/OutlookAppointment.h"
#include "core/source/outlook/OutlookProperties.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/source/outlook/OutlookTransformation.h"
#include "core/util/DateUtils.h"
#include "core/util/Validator.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("OutlookImportFactory");

// A missing property, or text that parses as neither integer nor double, gives no value. Example:
// " 12.7 " fails toLongLong and falls back to 12.
std::optional<qint64> numberProperty(const OutlookItem& item, const QString& name) {
    const auto text = item.getUserProperty(name);
    if (!text) return std::nullopt;
    bool ok = false;
    const qint64 value = text->trimmed().toLongLong(&ok);
    if (ok) return value;
    // Outlook keeps numbers as doubles; a fraction is cut off.
    const double real = text->trimmed().toDouble(&ok);
    if (ok) return static_cast<qint64>(real);
    return std::nullopt;
}

// Joins `day` with the hour, minute and second that `clock` shows in the default zone. Example:
// the 5th plus a clock reading 09:30 on the 1st gives the 5th at 09:30 in that zone.
QDateTime withTimeOf(const QDate& day, const QDateTime& clock) {
    const QDateTime local = clock.toTimeZone(DateUtils::defaultZone());
    return QDateTime(day, QTime(local.time().hour(), local.time().minute(), local.time().second()), DateUtils::defaultZone());
}

QDate dayOf(const QDateTime& date) { return date.toTimeZone(DateUtils::defaultZone()).date(); }

// Any other Outlook response gives no status, so the caller can fall back to a stored answer.
std::optional<EventStatus> answerOf(OutlookResponseStatus status) {
    switch (status) {
    case OutlookResponseStatus::ACCEPTED: return EventStatus::ACCEPTED;
    case OutlookResponseStatus::DECLINED: return EventStatus::DECLINED;
    case OutlookResponseStatus::TENTATIVE: return EventStatus::TENTATIVE;
    default: return std::nullopt;
    }
}

} // namespace

OutlookImportFactory::OutlookImportFactory(std::shared_ptr<SyncSource> source) : source_(std::move(source)) {}

// `single` makes a recurring appointment read as one dated event; this is how changed occurrences
// are read from addRecurrence.
QList<std::shared_ptr<Event>> OutlookImportFactory::createEvent(OutlookAppointment& appointment, qint64, bool single) {
    QList<std::shared_ptr<Event>> result;
    try {
        auto event = std::make_shared<Event>();
        // The event's zone id is the configured system zone, the frame that Outlook times are
        // converted from.
        event->setTzId(QString::fromUtf8(BConfiguration::getSystemTimeZone().id()));
        event->setName(appointment.getSubject());
        event->setDescription(appointment.getBody());

        // Categories are split on runs of commas and trimmed, so "A,, B" gives tags A and B and
        // empty pieces are dropped.
        static const QRegularExpression commas(QStringLiteral(",+"));
        const QString categories = appointment.getCategories();
        if (!categories.isEmpty()) {
            for (const QString& piece : categories.split(commas)) {
                const QString name = piece.trimmed();
                if (!name.isEmpty()) event->tags().append(Tag(name));
            }
        }
        event->setStatus(OutlookTransformation::isCanceled(appointment) ? EventStatus::CANCELED : EventStatus::CONFIRMED);
        addAttendees(appointment, *event);
        // A blank or whitespace-only location leaves the event without one.
        if (!appointment.getLocation().trimmed().isEmpty()) event->setLocation(std::make_shared<Location>(appointment.getLocation()));
        // High maps to 10, low to 1 and anything else to 5; 10 and 1 are the values the export
        // maps back to high and low.
        switch (appointment.getImportance()) {
        case Importance::HIGH: event->setPriority(10); break;
        case Importance::LOW: event->setPriority(1); break;
        default: event->setPriority(5); break;
        }
        event->setLastModifiedDate(OutlookTransformation::toApplicationModificationTime(appointment.getLastModificationTime()));
        // The source link has to exist before the exception loop below, which copies and renames
        // this first link.
        addEventSource(appointment, *event);

        // An origin id written by the export wins. Otherwise one is derived from the item id
        // joined with the parent folder's entry id, or from the item id alone when the folder id
        // cannot be read. An item with neither gets no origin id here.
        if (const auto origin = appointment.getUserProperty(OutlookProperties::ORIGIN_ID)) {
            event->setOriginSourceId(*origin);
        } else if (!appointment.getItemId().isEmpty()) {
            QString folderId;
            try {
                folderId = appointment.getParentFolderEntryId();
            } catch (const ComponentObjectModelException&) {
                folderId.clear();
            }
            event->setOriginSourceId(BEvent::createOriginSourceId(appointment.getItemId().toString() + folderId));
        }
        addReminder(appointment, *event);
        addPrePostActions(appointment, *event);
        addOutlookProperties(appointment, *event);

        if (appointment.isRecurring() && !single) {
            QList<std::shared_ptr<Event>> exceptions = addRecurrence(appointment, *event);
            result.append(event);
            for (const auto& exception : exceptions) {
                // Each exception takes the series' last-modified date.
                exception->setLastModifiedDate(event->getLastModifiedDate());
                result.append(exception);
            }
        } else {
            addTimeSpace(appointment, *event);
            result.append(event);
        }

        // Exceptions are named after their series and the day of the occurrence.
        const EventSource* masterLink = event->getEventSources().isEmpty() ? nullptr : &event->getEventSources().first();
        // Index 0 is the series and every later entry is an exception. The day comes from the
        // original start, or from the exception's own start when that is invalid. A series source
        // string S gives ids of the form S_ plus the day's yyyyMMdd; with no series link the id is
        // just "_" plus the day. An exception without a link first gets a copy of the series link.
        // The origin id is rebuilt from the new id.
        for (qsizetype i = 1; i < result.size(); ++i) {
            Event& exception = *result[i];
            QDateTime day = exception.getOriginalStartDate();
            if (!day.isValid() && exception.getTimeSpace()) day = exception.getTimeSpace()->getStartDate();
            const QString id = (masterLink ? masterLink->getSourceString() : QString()) + QLatin1Char('_') +
                               OutlookTransformation::occurrenceKey(day);
            if (exception.getEventSources().isEmpty() && masterLink) exception.addEventSource(EventSource(*masterLink));
            if (!exception.getEventSources().isEmpty()) {
                EventSource& link = exception.eventSources().first();
                link.setSourceString(id);
                // Read together with its series: an exception is as fresh as the series.
                if (masterLink) link.setEventLastSynchronized(masterLink->getEventLastSynchronized());
            }
            exception.setOriginSourceId(BEvent::createOriginSourceId(id));
        }
    } catch (const std::exception& e) {
        // The result then holds only what was appended before the throw, possibly nothing.
        LOG4CXX_ERROR(logger, "Outlook import transformation error " << e.what());
    }
    return result;
}

void OutlookImportFactory::addEventSource(OutlookAppointment& appointment, Event& event) {
    // The link always names this source, so an occurrence item without an id of its own
    // still belongs to it.
    EventSource link(source_);
    // The link starts opaque, with default visibility, not the origin and not an invitation. The
    // sensitivity then overrides the visibility, reversing the export mapping. The ids and the
    // synchronization time are only set when the item has an id.
    link.setTransparency(Transparency::OPAQUE);
    link.setVisibility(Visibility::DEFAULT);
    link.setOrigin(false);
    link.setInvitation(false);
    if (!appointment.getItemId().isEmpty()) {
        link.setSourceString(appointment.getItemId().toString());
        link.setAlternateSourceString(OutlookTransformation::getGlobalId(appointment));
        link.setEventLastSynchronized(OutlookTransformation::toApplicationModificationTime(appointment.getLastModificationTime()));
    }
    switch (appointment.getSensitivity()) {
    case Sensitivity::CONFIDENTIAL: link.setVisibility(Visibility::CONFIDENTIAL); break;
    case Sensitivity::NORMAL: link.setVisibility(Visibility::PUBLIC); break;
    case Sensitivity::PERSONAL: link.setVisibility(Visibility::DEFAULT); break;
    case Sensitivity::PRIVATE: link.setVisibility(Visibility::PRIVATE); break;
    }
    event.addEventSource(link);
}

void OutlookImportFactory::addAttendees(OutlookAppointment& appointment, Event& event) {
    QSet<QString> seen;
    const QString user = OutlookServicePool::getOutlookUser();
    const MeetingStatus meeting = appointment.getMeetingStatus();
    for (const OutlookRecipient& recipient : appointment.getRecipients()) {
        // An address missing on the recipient is taken from the name: the whole name when it is an
        // email, or else the text in angle brackets. Example: "Name <mail>" gives mail as the
        // address and Name as the name, provided mail validates as an email.
        QString address = recipient.getAddress();
        QString name = recipient.getName();
        if (address.isEmpty()) {
            if (Validator::isValid(name, TokenType::EMAIL)) {
                address = name;
            } else {
                const qsizetype open = name.indexOf(QLatin1Char('<'));
                const qsizetype close = name.indexOf(QLatin1Char('>'));
                // The brackets must hold at least one character. When nothing stands before them,
                // the name becomes the address, but only if the bracketed text was an email.
                if (open >= 0 && close > open + 1) {
                    const QString inside = name.mid(open + 1, close - open - 1).trimmed();
                    const QString before = name.left(open).trimmed();
                    const bool taken = Validator::isValid(inside, TokenType::EMAIL);
                    if (taken) address = inside;
                    if (!before.isEmpty()) name = before;
                    else if (taken) name = address;
                }
            }
        }
        // A recipient without a valid email is skipped when its name equals the organiser. Any
        // other such recipient is kept by name with an empty address.
        if (!Validator::isValid(address, TokenType::EMAIL)) {
            // The organiser is not an attendee.
            if (name == appointment.getOrganizer()) continue;
            address.clear();
        }
        const QString key = address.toLower();
        // Only recipients with an address are deduplicated here, case-insensitively through the
        // lowered key. Address-less ones are checked by name further down.
        if (!key.isEmpty() && seen.contains(key)) continue;

        auto person = key.isEmpty() ? std::make_shared<RvPerson>(name) : std::make_shared<RvPerson>(name, key);
        EventAttendee attendee(person);
        // Each attendee starts as an optional individual participant with RSVP requested.
        attendee.setAttendeeRole(AttendeeRole::OPT_PARTICIPANT);
        attendee.setAttendeeType(AttendeeType::INDIVIDUAL);
        attendee.setAttendeeStatus(EventStatus::NEEDS_ACTION);
        attendee.setRsvp(true);

        std::optional<EventStatus> status;
        // For a received meeting, the user's own answer comes from the appointment's response
        // status. Other recipients' answers come from each recipient unless the meeting status is
        // a non-meeting one. Failing both, the property the export wrote under the recipient's raw
        // address (possibly empty) is used, but only when it holds one of the three known answers.
        if (isMeetingReceived(meeting) && key == user) status = answerOf(appointment.getResponseStatus());
        else if (!isNonMeeting(meeting)) status = answerOf(recipient.responseStatus);
        if (!status) {
            const auto stored = appointment.getUserProperty(OutlookTransformation::attendeeStatusProperty(recipient.getAddress()));
            if (stored && (*stored == QLatin1String("ACCEPTED") || *stored == QLatin1String("DECLINED") ||
                           *stored == QLatin1String("TENTATIVE"))) {
                status = eventStatusFromName(*stored);
            }
        }
        attendee.setAttendeeStatus(status.value_or(EventStatus::NEEDS_ACTION));
        // An attendee without address only repeats another of the same name (the model's
        // equality would take it for any attendee with the same answer).
        const bool repeated = key.isEmpty() ? std::any_of(event.getAttendees().begin(), event.getAttendees().end(),
                                                          [&name](const EventAttendee& other) {
                                                              return other.getPrimaryEmail().isEmpty() && other.getName() == name;
                                                          })
                                            : event.getAttendees().contains(attendee);
        if (!repeated) event.attendees().append(attendee);
        if (!key.isEmpty()) seen.insert(key);
    }
    // Attendees without an address are then taken out of the list and their names joined with ";"
    // into the attendee-names property, which the export adds back as recipients. The property is
    // appended even when no such name exists.
    QStringList withoutAddress;
    event.attendees().removeIf([&withoutAddress](const EventAttendee& attendee) {
        if (!attendee.getPrimaryEmail().isEmpty()) return false;
        withoutAddress.append(attendee.getName());
        return true;
    });
    event.xproperties().append(XProperty(OutlookProperties::ATTENDEE_NAMES, withoutAddress.join(QLatin1Char(';'))));
}

void OutlookImportFactory::addOutlookProperties(OutlookAppointment& appointment, Event& event) {
    try {
        // Busy states outside the four mapped ones leave the show-as value unchanged.
        event.setOutlookLabel(appointment.getColorLabel());
    } catch (const ComponentObjectModelException&) {
        // Older Outlook versions have no colour labels.
    }
    switch (appointment.getBusyStatus()) {
    case BusyStatus::BUSY: event.setOutlookShowAs(FreeBusyType::BUSY); break;
    case BusyStatus::FREE: event.setOutlookShowAs(FreeBusyType::FREE); break;
    case BusyStatus::OUT_OF_OFFICE: event.setOutlookShowAs(FreeBusyType::OUT_OF_OFFICE); break;
    case BusyStatus::TENTATIVE: event.setOutlookShowAs(FreeBusyType::BUSY_TENTATIVE); break;
    }
}

void OutlookImportFactory::addPrePostActions(OutlookAppointment& appointment, Event& event) {
    // A description is read only when its time property parses as a number. The time is narrowed
    // to 32 bits.
    if (const auto pre = numberProperty(appointment, OutlookProperties::PRE_TIME)) {
        event.setPreTime(static_cast<qint32>(*pre));
        if (const auto text = appointment.getUserProperty(OutlookProperties::PRE_ACTION)) event.setPreDescription(*text);
    }
    if (const auto post = numberProperty(appointment, OutlookProperties::POST_TIME)) {
        event.setPostTime(static_cast<qint32>(*post));
        if (const auto text = appointment.getUserProperty(OutlookProperties::POST_ACTION)) event.setPostDescription(*text);
    }
}

void OutlookImportFactory::addReminder(OutlookAppointment& appointment, Event& event) {
    // Nothing is read when Outlook's reminder is off. Otherwise reminders come from consecutive
    // numbered properties until the first missing or empty type, so a gap ends the list. An
    // unknown type name falls back to pop-up. A positive relative trigger wins; a zero one is used
    // only when no absolute trigger exists.
    if (!appointment.isReminderSet()) return;
    bool found = false;
    for (int i = 0;; ++i) {
        const QString name = OutlookProperties::REMINDER + QString::number(i);
        const auto type = appointment.getUserProperty(name);
        if (!type || type->isEmpty()) break;
        found = true;
        Reminder reminder(reminderTypeFromName(*type).value_or(ReminderType::POP_UP));
        // The writer always leaves a relative trigger, 0 beside an absolute time.
        const auto relative = numberProperty(appointment, name + OutlookProperties::RELATIVE_TRIGGER);
        const auto absolute = appointment.getUserProperty(name + OutlookProperties::ABSOLUTE_TRIGGER);
        if (relative && (*relative > 0 || !absolute)) {
            reminder.setRelativeTrigger(static_cast<qint32>(roundToNearestValue(*relative)));
        } else if (absolute) {
            reminder.setAbsoluteTrigger(QDateTime::fromString(*absolute, Qt::ISODateWithMs));
        }
        reminder.setEvent(&event);
        event.reminders().append(reminder);
    }
    if (!found) {
        // With no stored reminders, one pop-up reminder is built from Outlook's minutes before
        // start multiplied by ReminderTimes::BASE_UNIT, then passed through roundToNearestValue.
        Reminder reminder(ReminderType::POP_UP);
        const qint64 millis = static_cast<qint64>(appointment.getReminderMinutesBeforeStart()) * ReminderTimes::BASE_UNIT;
        reminder.setRelativeTrigger(static_cast<qint32>(roundToNearestValue(millis)));
        reminder.setEvent(&event);
        event.reminders().append(reminder);
    }
}

void OutlookImportFactory::addTimeSpace(OutlookAppointment& appointment, Event& event) {
    // Both ends are converted from Outlook's frame first. Example: a timed 09:00 to 09:00 item
    // becomes 09:00 to 09:05, and a reversed 09:00 to 08:50 one also becomes 09:00 to 09:05.
    const QDateTime start = OutlookTransformation::toApplicationDate(appointment.getStart());
    QDateTime end = OutlookTransformation::toApplicationDate(appointment.getEnd());
    if (appointment.isAllDayEvent()) {
        // The last minute of the last day, so the span lies on its own days.
        end = end.addSecs(-60);
    } else if (end.toMSecsSinceEpoch() - start.toMSecsSinceEpoch() < 60000) {
        // A span too short to show (or reversed) gets five minutes from its start.
        end = (end < start ? start : end).addSecs(300);
    }
    // The span is bound to the event it belongs to before it is set on it.
    auto span = std::make_shared<TimeSpace>(&event);
    span->setAllDay(appointment.isAllDayEvent());
    span->setStartDate(start);
    span->setEndDate(end);
    event.setTimeSpace(span);
}

QList<std::shared_ptr<Event>> OutlookImportFactory::addRecurrence(OutlookAppointment& appointment, Event& event) {
    OutlookRecurrencePattern& pattern = appointment.getRecurrencePattern();
    const QTime endTime = pattern.getEndTime();
    // The range end joins the pattern end date with the pattern's end time in the default zone, or
    // with midnight when that time is invalid.
    QDateTime rangeEnd(pattern.getPatternEndDate(), QTime(endTime.isValid() ? endTime.hour() : 0, endTime.isValid() ? endTime.minute() : 0),
                       DateUtils::defaultZone());

    auto recurrence = std::make_shared<Recurrence>();
    recurrence->prepare();
    recurrence->setTzid(event.getTzId());
    // The monthly and yearly nth kinds fold into the plain frequencies. Their instance is kept
    // through the set-position list below.
    switch (pattern.getRecurrenceType()) {
    case RecurrenceType::RECURS_DAILY: recurrence->setFrequency(Frequency::DAILY); break;
    case RecurrenceType::RECURS_WEEKLY: recurrence->setFrequency(Frequency::WEEKLY); break;
    case RecurrenceType::RECURS_MONTHLY:
    case RecurrenceType::RECURS_MONTH_NTH: recurrence->setFrequency(Frequency::MONTHLY); break;
    case RecurrenceType::RECURS_YEARLY:
    case RecurrenceType::RECURS_YEAR_NTH: recurrence->setFrequency(Frequency::YEARLY); break;
    }

    const bool allDay = appointment.isAllDayEvent();
    // All-day start and end are taken unconverted, with the end pulled back one minute onto the
    // last day and the range end moved to the end of its day. Timed values are converted to the
    // application's frame.
    if (allDay) {
        recurrence->setAllDay(true);
        recurrence->setDtStart(appointment.getStart());
        recurrence->setDtEnd(appointment.getEnd().addSecs(-60));
        if (rangeEnd.isValid()) rangeEnd = DateUtils::endOfDay(rangeEnd);
    } else {
        recurrence->setAllDay(false);
        recurrence->setDtStart(OutlookTransformation::toApplicationDate(appointment.getStart()));
        recurrence->setDtEnd(OutlookTransformation::toApplicationDate(appointment.getEnd()));
    }

    // A zero day of month, instance or month means unset and adds nothing. Mask bit d-1 sets
    // weekday d, so a mask of 5 sets days 1 and 3.
    if (pattern.getDayOfMonth() != 0) recurrence->addByMonthDayList(pattern.getDayOfMonth());
    if (pattern.getInstance() != 0) recurrence->addBySetPosList(pattern.getInstance());
    if (pattern.getMonthOfYear() != 0) recurrence->addByMonthList(pattern.getMonthOfYear());
    const int mask = pattern.getDayOfWeekMask();
    for (int day = 1; day <= 7; ++day) {
        if (mask & (1 << (day - 1))) recurrence->setByWeekDay(day, true);
    }

    if (!pattern.hasNoEndDate()) {
        // A rule carries COUNT or UNTIL, never both: a counted series keeps its count.
        if (pattern.getOccurrences() > 0) recurrence->setCount(pattern.getOccurrences());
        else if (rangeEnd.isValid()) recurrence->setUntil(OutlookTransformation::toApplicationDate(rangeEnd));
    }
    const bool yearly = recurrence->getFrequency() == Frequency::YEARLY;
    // A yearly pattern's interval is in months, so 24 gives 2. The result is at least 1, so 12
    // gives 1 and any value below 12 also gives 1.
    recurrence->setInterval(yearly ? std::max(1, pattern.getInterval() / 12) : pattern.getInterval());

    QList<std::shared_ptr<Event>> exceptions;
    // A deleted occurrence becomes a cancelled copy of the series at the original day and is added
    // to the exclusion dates. For a timed series, the time of day comes from the series start and
    // the span has zero length.
    for (const OutlookRecurrenceException& exception : pattern.getExceptions()) {
        const QDateTime d = exception.getOriginalDate();
        if (exception.isDeleted()) {
            auto copy = std::make_shared<Event>(event, false);
            auto span = std::make_shared<TimeSpace>(copy.get());
            if (allDay) {
                span->setAllDay(true);
                span->setStartDate(d);
                span->setEndDate(DateUtils::endOfDay(d));
                recurrence->addExDate(d);
            } else {
                const QDateTime at = OutlookTransformation::toApplicationDate(withTimeOf(dayOf(d), appointment.getStart()));
                span->setAllDay(false);
                span->setStartDate(at);
                span->setEndDate(at);
                recurrence->addExDate(at);
            }
            copy->setStatus(EventStatus::CANCELED);
            copy->setTimeSpace(span);
            copy->modifyToExceptionEvent();
            exceptions.append(copy);
        } else if (exception.getAppointmentItem()) {
            QList<std::shared_ptr<Event>> changed = createEvent(*exception.getAppointmentItem(), 0, true);
            // The nested call logs its own errors and returns empty, so this throw reaches the
            // outer createEvent's catch. There the result is still empty, because the series is
            // appended only after addRecurrence returns.
            if (changed.isEmpty()) throw std::runtime_error("A changed occurrence could not be read");
            const auto& occurrence = changed.first();
            occurrence->setOriginalPK(event.getPrimaryKey());
            occurrence->setOriginalStartDate(allDay ? d : OutlookTransformation::toApplicationDate(d));
            occurrence->setOriginalSourceString(appointment.getItemId().toString());
            recurrence->addExDate(d);
            exceptions.append(occurrence);
        }
    }
    // The zone id is set again to the configured system zone. Commit runs before the rule is
    // handed to the event.
    recurrence->setTzid(QString::fromUtf8(BConfiguration::getSystemTimeZone().id()));
    recurrence->commit();
    event.setRecurrence(recurrence);
    return exceptions;
}

} // namespace brelvo
