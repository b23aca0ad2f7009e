/*
 * Adapts the generic iCalendar export to the Apple iCal bridge. Timed events move to the system
 * zone before the base mapping runs. The resulting VEVENT is then edited in place: it gets the
 * local id and a RECURRENCE-ID for a detached occurrence, loses its ORGANIZER, has its URL
 * replaced and gains the all-day mark.
 */
#include "core/source/appleIcal/AppleICalExportFactory.h"

#include "core/business/BConfiguration.h"
#include "core/model/calendar/AbstractSyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/appleIcal/AppleICalRecord.h"
#include "core/source/appleIcal/AppleICalService.h"
#include "core/source/ical/ICalProperties.h"

#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("AppleICalExportFactory");

} // namespace

AppleICalExportFactory::AppleICalExportFactory(std::shared_ptr<AbstractSyncSource> source) : ICalExportFactory(std::move(source)) {
    setMultipleExDates(true);
}

void AppleICalExportFactory::useSystemZone(Event& event) const {
    // This changes the caller's event itself; all-day events keep their zone.
    if (!event.isAllday()) event.setTzId(QString::fromUtf8(BConfiguration::getSystemTimeZone().id()));
}

void AppleICalExportFactory::addLocalId(Event& event, icalcomponent* vevent) const {
    if (!getSyncSource()) return;
    const EventSource* link = event.getEventSourceOnCalendar(*getSyncSource());
    // Written only when the event already has a non-empty item id on this source, so a new event
    // goes without one.
    if (link && !link->getSourceString().isEmpty()) AppleICalRecord::set(vevent, AppleICalService::LOCAL_ID, link->getSourceString());
}

IcalComponentPtr AppleICalExportFactory::createEvent(Event& event) {
    useSystemZone(event);
    IcalComponentPtr owner = ICalExportFactory::createEvent(event);
    icalcomponent* vevent = owner.get();
    addLocalId(event, vevent);
    // A changed occurrence stays one in Apple iCal: it names the occurrence it replaces.
    if (event.getOriginalPK() != -1 && event.getOriginalStartDate().isValid() && !event.isRecurring() &&
        !icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY)) {
        addRecurrenceId(event, vevent);
    }
    // Apple iCal would take the organiser as an invitation to answer.
    while (icalproperty* organizer = icalcomponent_get_first_property(vevent, ICAL_ORGANIZER_PROPERTY)) {
        LOG4CXX_DEBUG(logger, "removing organizer!");
        icalcomponent_remove_property(vevent, organizer);
        // libical does not free a removed property, so it is freed here.
        icalproperty_free(organizer);
    }
    if (const XProperty* url = event.getXProperty(QStringLiteral("URL"))) {
        // Any URL from the base mapping goes first, leaving only the x-property's value.
        while (icalproperty* old = icalcomponent_get_first_property(vevent, ICAL_URL_PROPERTY)) {
            icalcomponent_remove_property(vevent, old);
            icalproperty_free(old);
        }
        icalcomponent_add_property(vevent, icalproperty_new_url(url->getValue().toUtf8().constData()));
    }
    const bool allDay = event.isRecurring() ? event.getRecurrence()->isAllDay() : event.isAllday();
    if (allDay) AppleICalRecord::set(vevent, AppleICalService::ALLDAY, QStringLiteral("1"));
    return owner;
}

IcalComponentPtr AppleICalExportFactory::createFreeBusyEvent(Event& event) {
    useSystemZone(event);
    IcalComponentPtr owner = ICalExportFactory::createFreeBusyEvent(event);
    addLocalId(event, owner.get());
    return owner;
}

void AppleICalExportFactory::addAttendees(Event& event, icalcomponent* vevent) {
    ICalExportFactory::addAttendees(event, vevent);
    const XProperty* names = event.getXProperty(QString::fromLatin1(ICalProperties::PROPERTY_ATTENDEE_NAMES));
    if (!names) return;
    // "Ann;Bob" gives two attendees addressed "invalid:nomail" with CN Ann and CN Bob, which the
    // import side reads back into the same x-property.
    for (const QString& name : names->getValue().split(QLatin1Char(';'))) {
        icalproperty* attendee = icalproperty_new_attendee(NO_MAIL_ADDRESS);
        icalproperty_add_parameter(attendee, icalparameter_new_cn(name.toUtf8().constData()));
        icalcomponent_add_property(vevent, attendee);
    }
}

// Left empty so that no VALARM is written.
void AppleICalExportFactory::addReminder(Event&, icalcomponent*) {}

} // namespace brelvo
