#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace brelvo {

class Event;
class OutlookAppointment;

// Appointment helpers shared by the Outlook load and save tasks and the two mappings:
// exception dates, ids, cancellation, meeting answers, and the time conversions at the
// Outlook edge.
class OutlookTransformation {
public:
    // Original dates of the changed (not deleted) occurrences of a series; empty for a
    // single appointment.
    static QList<QDateTime> getExceptionDates(OutlookAppointment& appointment);
    // The global appointment id; empty when Outlook refuses it.
    static QString getGlobalId(const OutlookAppointment& appointment);
    static bool hasExceptions(OutlookAppointment& appointment);
    static bool isCanceled(const OutlookAppointment& appointment);
    // Sends the user's own answer held by the event when Outlook does not have it yet;
    // true when that answer was "declined" (the caller then leaves the item unsaved).
    static bool updateResponseStatus(OutlookAppointment& appointment, const Event& event);

    // Outlook's time frame (the system zone) into the application's, and back.
    static QDateTime toApplicationDate(const QDateTime& date);
    static QDateTime toOutlookDate(const QDateTime& date);
    // The last-modification time of an item in the application's frame.
    static QDateTime toApplicationModificationTime(const QDateTime& date);
    // "yyyyMMdd" of the occurrence date: the suffix of an exception's item id.
    static QString occurrenceKey(const QDateTime& date);
    // Name of the user property holding an attendee's answer: the address with every
    // "<" as "_", and a name over 255 characters cut to 200 followed by its hash code.
    static QString attendeeStatusProperty(const QString& address);
};

} // namespace brelvo
