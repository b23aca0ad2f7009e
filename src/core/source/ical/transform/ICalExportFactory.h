#pragma once

#include "core/model/event/BrTimeZone.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <libical/ical.h>
#include <memory>

namespace brelvo {

class AbstractSyncSource;
class Event;
class EventSource;

// Turns an event into one VEVENT for one outside calendar (none for a file), and collects the
// zones the written events use so the caller can put their VTIMEZONEs into the calendar.
// The steps are virtual so a connector with its own dialect can replace single ones.
// One factory serves one conversion on one thread.
class ICalExportFactory {
public:
    static constexpr const char* SUMMARY_BUSY = "Busy";

    explicit ICalExportFactory(std::shared_ptr<AbstractSyncSource> source = nullptr);
    virtual ~ICalExportFactory();
    ICalExportFactory(const ICalExportFactory&) = delete;
    ICalExportFactory& operator=(const ICalExportFactory&) = delete;

    // A new VEVENT. Fails with std::invalid_argument when an attendee address is not a valid
    // URI or the result is not a valid VEVENT.
    virtual IcalComponentPtr createEvent(Event& event);
    // A VEVENT that only says the time is taken ("Busy", times, item ids).
    virtual IcalComponentPtr createFreeBusyEvent(Event& event);
    // Copies of the VTIMEZONEs of the zones used so far that the registry knows.
    virtual QList<IcalComponentPtr> getUsedTimeZones() const;
    // One EXDATE line per exception date instead of one line with all of them.
    void setMultipleExDates(bool multiple) { useMultipleExDates_ = multiple; }
    bool isMultipleExDates() const { return useMultipleExDates_; }
    // Also a display VALARM per pop-up reminder, for readers that know only standard alarms.
    void setWriteAlarms(bool write) { writeAlarms_ = write; }

    // RECURRENCE-ID with the exception's original start (in the exception's own zone), for
    // writers whose readers tie an exception to its master by UID.
    virtual void addRecurrenceId(Event& event, icalcomponent* vevent);

    const std::shared_ptr<AbstractSyncSource>& getSyncSource() const { return syncSource_; }

protected:
    virtual void addAttendees(Event& event, icalcomponent* vevent);
    virtual void addAuthor(Event& event, icalcomponent* vevent);
    virtual void addCategories(Event& event, icalcomponent* vevent);
    virtual void addDates(Event& event, icalcomponent* vevent);
    virtual void addDescription(Event& event, icalcomponent* vevent);
    virtual void addEventSource(Event& event, icalcomponent* vevent, const std::shared_ptr<AbstractSyncSource>& source);
    virtual void addExtendedProperties(Event& event, icalcomponent* vevent);
    virtual void addLocation(Event& event, icalcomponent* vevent);
    virtual void addOriginId(Event& event, icalcomponent* vevent);
    virtual void addPrePostActions(Event& event, icalcomponent* vevent);
    virtual void addRecurrence(Event& event, icalcomponent* vevent);
    virtual void addReminder(Event& event, icalcomponent* vevent);
    virtual void addSequence(Event& event, icalcomponent* vevent);
    virtual void addStatus(Event& event, icalcomponent* vevent);
    virtual void addSummary(const QString& text, icalcomponent* vevent);
    virtual void addTimeSpace(Event& event, icalcomponent* vevent);
    virtual void addTransparency(Event& event, icalcomponent* vevent, const EventSource& link);
    virtual void addUUID(Event& event, icalcomponent* vevent);
    virtual void addUrl(Event& event, icalcomponent* vevent);
    virtual void addVisibility(Event& event, icalcomponent* vevent, const EventSource& link);
    // DTSTART / DTEND for an instant: as a date in the default zone when `asDate`; otherwise
    // in UTC for a UTC event, in the event's zone when the registry knows it, floating else.
    virtual icalproperty* createDtStart(Event& event, const QDateTime& value, bool asDate);
    virtual icalproperty* createDtEnd(Event& event, const QDateTime& value, bool asDate);

    // Remembers the event's zone for getUsedTimeZones.
    void collectTimeZone(const Event& event);
    // Throws std::invalid_argument when libical finds the VEVENT invalid.
    static void validate(icalcomponent* vevent);

private:
    icaltimetype toIcalTime(const Event& event, const QDateTime& value, bool asDate, icalparameter** tzidParam) const;

    std::shared_ptr<AbstractSyncSource> syncSource_;
    QSet<QString> tzIds_;
    bool useMultipleExDates_ = false;
    bool writeAlarms_ = false;
};

} // namespace brelvo
