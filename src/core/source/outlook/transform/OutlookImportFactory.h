#pragma once

#include <QDateTime>
#include <QList>
#include <memory>

namespace brelvo {

class Event;
class OutlookAppointment;
class SyncSource;

// Maps one Outlook appointment to events for the load task: the appointment first and,
// for a series, one event per changed or deleted occurrence. Made for one source; keeps
// no other state, so one factory serves a whole load.
class OutlookImportFactory {
public:
    explicit OutlookImportFactory(std::shared_ptr<SyncSource> source);

    // Never throws: a failure is logged and the events finished before it are returned
    // (possibly none). With `single` a series is mapped as one plain event (the item of a
    // changed occurrence). `key` is not used.
    QList<std::shared_ptr<Event>> createEvent(OutlookAppointment& appointment, qint64 key = 0, bool single = false);

private:
    void addAttendees(OutlookAppointment& appointment, Event& event);
    void addEventSource(OutlookAppointment& appointment, Event& event);
    void addReminder(OutlookAppointment& appointment, Event& event);
    void addPrePostActions(OutlookAppointment& appointment, Event& event);
    void addOutlookProperties(OutlookAppointment& appointment, Event& event);
    void addTimeSpace(OutlookAppointment& appointment, Event& event);
    QList<std::shared_ptr<Event>> addRecurrence(OutlookAppointment& appointment, Event& event);

    std::shared_ptr<SyncSource> source_;
};

} // namespace brelvo
