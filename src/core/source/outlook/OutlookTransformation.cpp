/*
 * Implements the appointment helpers declared alongside: reading exception dates, global ids and
 * cancellation from an appointment, sending the user's own meeting answer, and moving times
 * between Outlook's system-zone frame and the application's. The two time conversions work on a
 * copy, pass an invalid date back unshifted, and otherwise shift it by the configured system time
 * zone through DateUtils. Occurrence keys and attendee property names are plain string builders,
 * used on both the import and the export side.
 */
#include "core/source/outlook/OutlookTransformation.h"

#include "core/business/BConfiguration.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventStatus.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/OutlookAppointment.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/util/DateUtils.h"
#include "core/util/StringUtils.h"

#include <iostream>
#include <optional>

namespace brelvo {

QList<QDateTime> OutlookTransformation::getExceptionDates(OutlookAppointment& appointment) {
    QList<QDateTime> dates;
    // A single appointment returns here, before its recurrence pattern is ever requested.
    if (!appointment.isRecurring()) return dates;
    for (const OutlookRecurrenceException& exception : appointment.getRecurrencePattern().getExceptions()) {
        if (!exception.isDeleted()) dates.append(exception.getOriginalDate());
    }
    return dates;
}

QString OutlookTransformation::getGlobalId(const OutlookAppointment& appointment) {
    try {
        return appointment.getGlobalAppointmentId();
    } catch (const ComponentObjectModelException&) {
        return QString();
    }
}

bool OutlookTransformation::hasExceptions(OutlookAppointment& appointment) {
    // The recurring check short-circuits, so the pattern is only requested for a series.
    return appointment.isRecurring() && !appointment.getRecurrencePattern().getExceptions().isEmpty();
}

bool OutlookTransformation::isCanceled(const OutlookAppointment& appointment) {
    return appointment.getMeetingStatus() == MeetingStatus::CANCELED;
}

bool OutlookTransformation::updateResponseStatus(OutlookAppointment& appointment, const Event& event) {
    // Only the attendee whose primary email equals the pool's display-form user address is
    // considered. An answer goes out only when it differs from Outlook's current response and the
    // meeting status is not a non-meeting one. Example: the event holds DECLINED while Outlook
    // shows ACCEPTED, so DECLINED is sent and true is returned.
    const QString user = OutlookServicePool::getOutlookUser();
    for (const EventAttendee& attendee : event.getAttendees()) {
        if (attendee.getPrimaryEmail() != user) continue;
        std::optional<MeetingResponse> answer;
        const OutlookResponseStatus current = appointment.getResponseStatus();
        switch (attendee.getAttendeeStatus()) {
        case EventStatus::ACCEPTED:
            if (current != OutlookResponseStatus::ACCEPTED) answer = MeetingResponse::ACCEPTED;
            break;
        case EventStatus::DECLINED:
            if (current != OutlookResponseStatus::DECLINED) answer = MeetingResponse::DECLINED;
            break;
        case EventStatus::TENTATIVE:
            if (current != OutlookResponseStatus::TENTATIVE) answer = MeetingResponse::TENTATIVE;
            break;
        // Other attendee states set no answer, and the loop goes on to the next attendee.
        default: break;
        }
        if (answer && !isNonMeeting(appointment.getMeetingStatus())) {
            const char* text = *answer == MeetingResponse::ACCEPTED ? "ACCEPTED" : *answer == MeetingResponse::DECLINED ? "DECLINED" : "TENTATIVE";
            std::cout << "Send Outlook meeting response:" << text << std::endl;
            appointment.respond(*answer);
            // Returning at the first answer sent means at most one response goes out per call.
            return *answer == MeetingResponse::DECLINED;
        }
    }
    return false;
}

QDateTime OutlookTransformation::toApplicationDate(const QDateTime& date) {
    QDateTime copy = date;
    if (!copy.isValid()) return copy;
    // The application's clock reading of the moment Outlook shows on the system's clock.
    DateUtils::unadjustTime(&copy, BConfiguration::getSystemTimeZone());
    return copy;
}

QDateTime OutlookTransformation::toOutlookDate(const QDateTime& date) {
    QDateTime copy = date;
    if (!copy.isValid()) return copy;
    // The counterpart of toApplicationDate, using adjustTime with the same system zone.
    DateUtils::adjustTime(&copy, BConfiguration::getSystemTimeZone());
    return copy;
}

// Uses the same conversion as start and end times.
QDateTime OutlookTransformation::toApplicationModificationTime(const QDateTime& date) { return toApplicationDate(date); }

QString OutlookTransformation::occurrenceKey(const QDateTime& date) {
    // The moment is moved into DateUtils' default zone first, so the key names the calendar day in
    // that zone, which can differ from the day in UTC.
    return date.toTimeZone(DateUtils::defaultZone()).toString(QStringLiteral("yyyyMMdd"));
}

QString OutlookTransformation::attendeeStatusProperty(const QString& address) {
    QString name = address;
    name.replace(QLatin1Char('<'), QLatin1Char('_'));
    // The hash is taken over the whole name after the replacement, so two long addresses sharing
    // their first 200 characters usually still get different names.
    if (name.size() > 255) name = name.left(200) + QString::number(StringUtils::javaHashCode(name));
    return name;
}

} // namespace brelvo
