#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <libical/ical.h>
#include <memory>

namespace brelvo {

class AbstractPerson;
class AbstractSyncSource;
class Event;

// Turns the VEVENTs of one parsed calendar into events of one sync source: first the
// calendar's VTIMEZONEs (setTimeZones), then all its VEVENTs in one createEvents call, so a
// recurring master and its exception instances (same UID, RECURRENCE-ID) are tied together.
// The steps are virtual so a connector with its own dialect can replace single ones.
// One factory serves one conversion on one thread.
class ICalImportFactory {
public:
    explicit ICalImportFactory(std::shared_ptr<AbstractSyncSource> source);
    virtual ~ICalImportFactory();
    ICalImportFactory(const ICalImportFactory&) = delete;
    ICalImportFactory& operator=(const ICalImportFactory&) = delete;

    // Takes over the calendar's zones: a TZID whose "X-LIC-LOCATION" names a zone the
    // registry knows is read under that name; unknown zones are registered.
    virtual void setTimeZones(const QList<icalcomponent*>& vtimezones);
    // One event per VEVENT, at the VEVENT's position. Recurring masters are converted
    // before everything else so exceptions find them whatever the text order.
    virtual QList<std::shared_ptr<Event>> createEvents(const QList<icalcomponent*>& vevents);
    virtual std::shared_ptr<Event> createEvent(icalcomponent* vevent);
    // The person an organiser becomes.
    virtual std::shared_ptr<AbstractPerson> createPerson();

    // The zone id this calendar's TZID stands for (its location name when one was taken
    // over), the TZID itself otherwise.
    QString mapTzId(const QString& tzid) const;

    const std::shared_ptr<AbstractSyncSource>& getSyncSource() const { return syncSource_; }

protected:
    virtual void addAttendees(icalcomponent* vevent, Event& event);
    virtual void addAuthor(icalcomponent* vevent, Event& event);
    virtual void addDates(icalcomponent* vevent, Event& event);
    virtual void addDescription(icalcomponent* vevent, Event& event);
    virtual void addEventSource(icalcomponent* vevent, Event& event);
    virtual void addExtendedProperties(icalcomponent* vevent, Event& event);
    virtual void addLocation(icalcomponent* vevent, Event& event);
    virtual void addMissingProperties(Event& exception, const Event& master);
    virtual void addPrePostActions(icalcomponent* vevent, Event& event);
    virtual void addRecurrence(icalcomponent* vevent, Event& event);
    // The X-BRELVO-REMINDER properties; a VEVENT without any gives its VALARMs instead.
    virtual void addReminder(icalcomponent* vevent, Event& event);
    // Display, audio and e-mail VALARMs as reminders (triggers relative to the start or absolute).
    virtual void addAlarms(icalcomponent* vevent, Event& event);
    virtual void addSequence(icalcomponent* vevent, Event& event);
    virtual void addStatus(icalcomponent* vevent, Event& event);
    virtual void addSummary(icalcomponent* vevent, Event& event);
    virtual void addTags(icalcomponent* vevent, Event& event);
    virtual void addTimeSpace(icalcomponent* vevent, Event& event);
    virtual void addUrl(icalcomponent* vevent, Event& event);
    virtual void addUuid(icalcomponent* vevent, Event& event);
    virtual void handleRecurrenceException(icalcomponent* vevent, Event& event);

    // The origin id made from an item id.
    virtual QString createOriginSourceId(const QString& itemId) const;

    // The instant (ms since 1970 UTC) of a DTSTART, DTEND, RECURRENCE-ID or EXDATE value,
    // read in the zone its TZID names (floating and unknown zones in the default zone).
    qint64 toMSecs(icalproperty* property, const icaltimetype& value) const;

    // The category-scheme prefix of Google Calendar's own categories, never a tag.
    static constexpr const char* GOOGLE_CATEGORY_SCHEME = "http://schemas.google.com/g/2005#";

private:
    std::shared_ptr<AbstractSyncSource> syncSource_;
    QHash<QString, QString> altTzIdMap_;
    QHash<QString, std::shared_ptr<Event>> recurrenceIdMap_;
};

} // namespace brelvo
