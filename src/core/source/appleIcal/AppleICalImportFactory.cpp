/*
 * Adapts the generic iCalendar import to the Apple iCal bridge. After the base mapping, the event
 * and its rule take the default zone, and a timed rule's UNTIL moves to the occurrence's end time.
 * The placeholder title is cleared, and Apple's record id becomes the item id on the event's link.
 * Attendees without an e-mail address are kept by name in an x-property the export side reads, and
 * only display alarms become reminders.
 */
#include "core/source/appleIcal/AppleICalImportFactory.h"

#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/source/appleIcal/AppleICalRecord.h"
#include "core/source/appleIcal/AppleICalService.h"
#include "core/source/ical/ICalProperties.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/ICalZone.h"
#include "core/util/TokenType.h"
#include "core/util/Validator.h"

#include <QStringList>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("AppleICalImportFactory");

QString text(const char* value) { return value ? QString::fromUtf8(value) : QString(); }

QString schemeSpecificPart(const QString& address) {
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    return colon < 0 ? address.trimmed() : address.mid(colon + 1).trimmed();
}

// The UNTIL of a timed rule keeps its day but takes the time of day at which an
// occurrence ends (the end of the day without DTEND).
void moveUntilToEndTime(Recurrence& rule) {
    const QDateTime until = rule.getUntil();
    if (rule.isAllDay() || !until.isValid()) return;
    const QTimeZone zone = DateUtils::defaultZone();
    const QDateTime end = rule.getDtEnd();
    const QTime time = end.isValid() ? end.toTimeZone(zone).time() : QTime(23, 59, 59, 999);
    // The day is read in the default zone and joined with the end time. An UNTIL on some day, with
    // DTEND at 10:30 local, becomes that day at 10:30 local, stored in UTC.
    const QDateTime moved = QDateTime(until.toTimeZone(zone).date(), time, zone).toUTC();
    LOG4CXX_DEBUG(logger, "until time change from: " << until.toString(Qt::ISODateWithMs).toStdString() << " to  "
                                                     << moved.toString(Qt::ISODateWithMs).toStdString());
    rule.setUntil(moved);
}

} // namespace

AppleICalImportFactory::AppleICalImportFactory(std::shared_ptr<AbstractSyncSource> source) : ICalImportFactory(std::move(source)) {}

std::shared_ptr<Event> AppleICalImportFactory::createEvent(icalcomponent* vevent) {
    std::shared_ptr<Event> event = ICalImportFactory::createEvent(vevent);
    const QString zoneId = QString::fromUtf8(DateUtils::defaultZone().id());
    if (const std::shared_ptr<Recurrence>& rule = event->getRecurrence()) {
        // The rule's changes are bracketed by prepare() and commit(); the rule and the event both
        // take the default zone's id.
        rule->prepare();
        moveUntilToEndTime(*rule);
        rule->setTzid(zoneId);
        rule->commit();
    }
    event->setTzId(zoneId);

    if (event->getName() == QLatin1String(UNKNOWN_SUMMARY)) {
        // The component's SUMMARY is cleared too, so anything reading the VEVENT afterwards sees
        // the same empty title as the event.
        event->setName(QString());
        if (icalproperty* summary = icalcomponent_get_first_property(vevent, ICAL_SUMMARY_PROPERTY)) icalproperty_set_summary(summary, "");
    }

    const QString itemId = AppleICalRecord::getOr(vevent, AppleICalService::LOCAL_ID, AppleICalService::RECORD_ID);
    // The id goes on the event's link to this source, or else on its first link; an event with no
    // links keeps no item id.
    EventSource* link = getSyncSource() ? event->getEventSourceOnCalendar(*getSyncSource()) : nullptr;
    if (!link && !event->eventSources().isEmpty()) link = &event->eventSources().first();
    if (link) link->setSourceString(itemId);
    if (icalcomponent_get_first_property(vevent, ICAL_RECURRENCEID_PROPERTY)) {
        // An occurrence shares its master's UID, so the base made its origin id from the
        // master's: it gets one of its own. The tie to the master (original item id) stays.
        event->setOriginSourceId(createOriginSourceId(itemId));
    }

    if (icalproperty* url = icalcomponent_get_first_property(vevent, ICAL_URL_PROPERTY)) {
        const QString value = text(icalproperty_get_url(url));
        XProperty* existing = nullptr;
        for (XProperty& property : event->xproperties())
            if (property.getName() == QLatin1String("URL")) existing = &property;
        if (existing) {
            existing->setValue(value);
        } else {
            XProperty property(QStringLiteral("URL"), value);
            property.setEvent(event.get());
            event->xproperties().append(property);
        }
    }
    event->setLastModifiedDate(Clock::now());
    return event;
}

void AppleICalImportFactory::addAttendees(icalcomponent* vevent, Event& event) {
    // The base mapping runs first. This only adds the names of attendees whose address, once its
    // scheme is removed, is not a valid e-mail, such as the "invalid:nomail" the export side
    // writes.
    ICalImportFactory::addAttendees(vevent, event);
    QStringList names;
    for (icalproperty* p = icalcomponent_get_first_property(vevent, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_ATTENDEE_PROPERTY)) {
        const QString address = schemeSpecificPart(text(icalproperty_get_attendee(p)));
        if (Validator::isValid(address, TokenType::EMAIL)) continue;
        // Every parameter of such an attendee contributes one name, not only CN.
        for (icalparameter* param = icalproperty_get_first_parameter(p, ICAL_ANY_PARAMETER); param;
             param = icalproperty_get_next_parameter(p, ICAL_ANY_PARAMETER)) {
            // The string from the _r call belongs to the caller and is released with free() once
            // copied.
            char* value = icalparameter_as_ical_string_r(param);
            QString whole = text(value);
            free(value);
            // "CN=Ann" -> "Ann" (quotes that libical adds around a value go too).
            const qsizetype equals = whole.indexOf(QLatin1Char('='));
            QString part = equals < 0 ? whole : whole.mid(equals + 1);
            if (part.size() >= 2 && part.startsWith(QLatin1Char('"')) && part.endsWith(QLatin1Char('"'))) part = part.mid(1, part.size() - 2);
            names << part;
        }
    }
    if (names.isEmpty()) return;
    // Names join with ";", the separator the export side splits on. CN "Ann" and CN "Bob" give
    // "Ann;Bob", which replaces an existing attendee-names x-property or is appended as a new one.
    const QString value = names.join(QLatin1Char(';'));
    LOG4CXX_DEBUG(logger, "X-Property:" << value.toStdString());
    for (XProperty& property : event.xproperties()) {
        if (property.getName() == QLatin1String(ICalProperties::PROPERTY_ATTENDEE_NAMES)) {
            property.setValue(value);
            return;
        }
    }
    XProperty property(QString::fromLatin1(ICalProperties::PROPERTY_ATTENDEE_NAMES), value);
    property.setEvent(&event);
    event.xproperties().append(property);
}

void AppleICalImportFactory::addReminder(icalcomponent* vevent, Event& event) {
    for (icalcomponent* alarm = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(vevent, ICAL_VALARM_COMPONENT)) {
        icalproperty* action = icalcomponent_get_first_property(alarm, ICAL_ACTION_PROPERTY);
        // Only DISPLAY alarms that have a trigger become pop-up reminders; alarms with other
        // actions are skipped.
        if (!action || icalproperty_get_action(action) != ICAL_ACTION_DISPLAY) continue;
        icalproperty* trigger = icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY);
        if (!trigger) continue;
        const icaltriggertype value = icalproperty_get_trigger(trigger);
        Reminder reminder(ReminderType::POP_UP);
        if (!icaltime_is_null_time(value.time) && icaltime_is_valid_time(value.time)) {
            // A trigger with a date-time is absolute and is stored as UTC milliseconds through
            // toMSecs.
            reminder.setAbsoluteTrigger(QDateTime::fromMSecsSinceEpoch(toMSecs(trigger, value.time), Qt::UTC));
        } else {
            // Only a trigger before the start written in seconds counts.
            if (icaldurationtype_is_bad_duration(value.duration) || !value.duration.is_neg || value.duration.seconds == 0) continue;
            // TRIGGER:-PT900S gives 900 × 1000 = 900000 ms; the stored value is positive even
            // though the alarm comes before the start.
            reminder.setRelativeTrigger(static_cast<qint32>(value.duration.seconds) * 1000);
        }
        reminder.setEvent(&event);
        event.reminders().append(reminder);
    }
}

} // namespace brelvo
