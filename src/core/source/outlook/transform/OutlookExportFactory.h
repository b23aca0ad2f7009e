#pragma once

#include <QDateTime>
#include <memory>

namespace brelvo {

class Event;
class OutlookAppointment;
class SyncSource;

// Writes one event into an Outlook appointment for the save task: its fields, recurrence
// pattern, recipients and the connector's own user properties, and writes the exceptions
// of a series into the occurrences of its appointment. Made for one source, which decides
// the sensitivity (from the event's link to it) and the subscription category.
class OutlookExportFactory {
public:
    explicit OutlookExportFactory(std::shared_ptr<SyncSource> source);

    // Fills the appointment (does not save it). `exceptionMode`: the appointment is a
    // changed occurrence; its sensitivity stays as it is.
    OutlookAppointment& createEvent(Event& event, OutlookAppointment& appointment, bool exceptionMode = false);
    // Writes one exception of a series into its occurrence of `master` and saves or deletes
    // that occurrence. A failure is logged and the exception skipped.
    void toExceptionEvent(Event& exception, OutlookAppointment& master);

    void addTags(Event& event, OutlookAppointment& appointment);
    void addRecurrence(Event& event, OutlookAppointment& appointment);
    void addTimeSpace(Event& event, OutlookAppointment& appointment);
    void addVisibility(Event& event, OutlookAppointment& appointment);
    void addOutlookProperties(Event& event, OutlookAppointment& appointment);
    void addAttendees(Event& event, OutlookAppointment& appointment);
    void addReminder(Event& event, OutlookAppointment& appointment);
    void addPrePostActions(Event& event, OutlookAppointment& appointment);
    void addAttachments(Event&, OutlookAppointment&) {}

private:
    std::shared_ptr<SyncSource> source_;
};

} // namespace brelvo
