/*
 * Builds libical VEVENT components from Event objects for one optional sync source, with one
 * overridable step per property or group of properties. createEvent runs every step and then
 * validate, while createFreeBusyEvent runs only the status, timestamp, time and source steps under
 * a fixed summary. Each built event adds its TZID to tzIds_, so getUsedTimeZones gives the
 * matching VTIMEZONE copies only after the events are created. All date values go through
 * toIcalTime, which chooses between a plain date, UTC, a zoned time with a TZID parameter, or
 * floating time. The flags useMultipleExDates_ and writeAlarms_ change how exception dates and
 * pop-up reminders are written.
 */
#include "core/source/ical/transform/ICalExportFactory.h"

#include "core/business/BrTimeZoneFactory.h"
#include "core/model/calendar/AbstractSyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/AbstractPerson.h"
#include "core/source/ical/ICalProperties.h"
#include "core/util/DateUtils.h"
#include "core/util/ICalZone.h"

#include <QRegularExpression>
#include <QUrl>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ICalExportFactory");

// The same getInstance(false) form that the import side uses when no application context is open.
BrTimeZoneFactory& tzFactory() { return BrTimeZoneFactory::getInstance(false); }

// libical takes UTF-8 C strings. Callers pass constData() of the temporary array, which lives
// until the end of the full expression, so the pointer is only good inside that one call.
QByteArray utf8(const QString& text) { return text.toUtf8(); }

// Parameter values go through libical, which quotes them and writes RFC 6868 escapes for
// quotes and line breaks but leaves a caret alone; doubling it keeps "^n" in a value from
// coming back as a line break.
QByteArray parameterValue(const QString& value) { return utf8(QString(value).replace(QLatin1Char('^'), QStringLiteral("^^"))); }

// The value is set first and the X- name after it. The returned property is owned by the caller
// until icalcomponent_add_property hands it to a component.
icalproperty* xProperty(const char* name, const QString& value) {
    icalproperty* p = icalproperty_new_x(utf8(value).constData());
    icalproperty_set_x_name(p, name);
    return p;
}

// The value goes through parameterValue, so "a^b" is stored as "a^^b" before libical quotes it.
void addXParameter(icalproperty* p, const char* name, const QString& value) {
    icalparameter* param = icalparameter_new_x(parameterValue(value).constData());
    icalparameter_set_xname(param, name);
    icalproperty_add_parameter(p, param);
}

// Setting the zone to libical's UTC zone after the conversion makes libical treat the value as
// UTC, so it is written in the Z form.
icaltimetype utcTime(qint64 msecs) {
    icaltimetype t = ICalZone::utc().fromMSecs(msecs);
    t.zone = icaltimezone_get_utc_timezone();
    return t;
}

// Only the calendar day in the default zone is kept, and icaltime_null_date marks the value as a
// DATE. For example, 23:30 UTC read in a default zone at UTC+2 becomes the next day's date.
icaltimetype localDate(const QDateTime& value) {
    const QDate day = value.toTimeZone(DateUtils::defaultZone()).date();
    icaltimetype t = icaltime_null_date();
    t.year = day.year();
    t.month = day.month();
    t.day = day.day();
    return t;
}

// Seconds and milliseconds set to 0 on the default zone's clock.
QDateTime toWholeMinute(const QDateTime& value) {
    QDateTime local = value.toTimeZone(DateUtils::defaultZone());
    // QTime(hour, minute) leaves seconds and milliseconds at zero, so 10:15:42.500 becomes
    // 10:15:00.000 on the default zone's clock.
    local.setTime(QTime(local.time().hour(), local.time().minute()));
    return local;
}

bool isValidUri(const QString& text) {
    // A scheme and something after it, nothing a URI cannot hold.
    const QUrl url(text, QUrl::StrictMode);
    // colon > 0 needs a non-empty scheme before the first colon, and colon + 1 < size needs at
    // least one character after it. "MAILTO:" built from an empty email fails the second test, and
    // a value with a space fails the regular expression.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return url.isValid() && !url.scheme().isEmpty() && colon > 0 && colon + 1 < text.size()
           && !text.contains(QRegularExpression(QStringLiteral("[\\s\"<>]")));
}

} // namespace

// The source may be null, as in a file export. Then addEventSource writes only ORIGINAL_SOURCE,
// and no CLASS or TRANSP is written.
ICalExportFactory::ICalExportFactory(std::shared_ptr<AbstractSyncSource> source) : syncSource_(std::move(source)) {}

ICalExportFactory::~ICalExportFactory() = default;

void ICalExportFactory::collectTimeZone(const Event& event) {
    // Empty TZIDs are not recorded. The set keeps each zone once, however many events use it.
    if (!event.getTzId().isEmpty()) tzIds_.insert(event.getTzId());
}

// Checks run in this order: DTSTART must exist, DTSTART and DTEND must both be DATE or both be
// DATE-TIME, and libical must have recorded no errors in the component.
void ICalExportFactory::validate(icalcomponent* vevent) {
    if (!icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY)) {
        throw std::invalid_argument("VEVENT without DTSTART");
    }
    icalproperty* dtstart = icalcomponent_get_first_property(vevent, ICAL_DTSTART_PROPERTY);
    icalproperty* dtend = icalcomponent_get_first_property(vevent, ICAL_DTEND_PROPERTY);
    if (dtend) {
        const icaltimetype start = icalproperty_get_dtstart(dtstart);
        const icaltimetype end = icalproperty_get_dtend(dtend);
        if (start.is_date != end.is_date) throw std::invalid_argument("DTSTART and DTEND of different value types");
    }
    if (icalcomponent_count_errors(vevent) > 0) throw std::invalid_argument("Invalid VEVENT");
}

// Recurring events take DTSTART, DTEND, RRULE and EXDATE from their rule, and the others take them
// from their time span. The steps that read the event's link run only when there is both a sync
// source and a link to it.
IcalComponentPtr ICalExportFactory::createEvent(Event& event) {
    IcalComponentPtr owner = makeIcalComponentPtr(icalcomponent_new(ICAL_VEVENT_COMPONENT));
    icalcomponent* vevent = owner.get();
    collectTimeZone(event);
    addSummary(event.getName(), vevent);
    addStatus(event, vevent);
    addDates(event, vevent);
    if (event.isRecurring()) addRecurrence(event, vevent);
    else addTimeSpace(event, vevent);
    addUUID(event, vevent);
    addSequence(event, vevent);
    addEventSource(event, vevent, syncSource_);
    if (syncSource_) {
        // CLASS and TRANSP come from the link to this calendar, so an event with no link here gets
        // neither.
        if (EventSource* link = event.getEventSourceOnCalendar(*syncSource_)) {
            addVisibility(event, vevent, *link);
            addTransparency(event, vevent, *link);
        }
    }
    addOriginId(event, vevent);
    addDescription(event, vevent);
    addCategories(event, vevent);
    addAuthor(event, vevent);
    addLocation(event, vevent);
    addAttendees(event, vevent);
    addReminder(event, vevent);
    addPrePostActions(event, vevent);
    addExtendedProperties(event, vevent);
    addUrl(event, vevent);
    // Validation runs last, so the output of every step is checked. A throw here returns nothing
    // to the caller.
    validate(vevent);
    return owner;
}

// The summary is always SUMMARY_BUSY. No UID, sequence, description, people, location, reminders,
// extended properties or URL are written, so the busy time is shown without any content.
IcalComponentPtr ICalExportFactory::createFreeBusyEvent(Event& event) {
    IcalComponentPtr owner = makeIcalComponentPtr(icalcomponent_new(ICAL_VEVENT_COMPONENT));
    icalcomponent* vevent = owner.get();
    collectTimeZone(event);
    addSummary(QString::fromLatin1(SUMMARY_BUSY), vevent);
    addStatus(event, vevent);
    addDates(event, vevent);
    if (event.isRecurring()) addRecurrence(event, vevent);
    else addTimeSpace(event, vevent);
    addEventSource(event, vevent, syncSource_);
    validate(vevent);
    return owner;
}

// Zones that the registry does not know, or that have no component, are skipped without a message.
// The result order follows QSet iteration, not the order in which events were built.
QList<IcalComponentPtr> ICalExportFactory::getUsedTimeZones() const {
    QList<IcalComponentPtr> zones;
    for (const QString& tzid : tzIds_) {
        // UTC needs no VTIMEZONE, because toIcalTime writes UTC times in the Z form without a TZID
        // parameter.
        if (tzid == QLatin1String("UTC")) continue;
        icaltimezone* zone = tzFactory().getIcalTimeZone(tzid);
        if (!zone) continue;
        icalcomponent* component = icaltimezone_get_component(zone);
        if (!component) continue;
        // libical's own zones carry a prefixed TZID; the copy takes the id the events use.
        icalcomponent* copy = icalcomponent_new_clone(component);
        if (icalproperty* id = icalcomponent_get_first_property(copy, ICAL_TZID_PROPERTY)) {
            icalproperty_set_tzid(id, utf8(tzid).constData());
        } else {
            icalcomponent_add_property(copy, icalproperty_new_tzid(utf8(tzid).constData()));
        }
        zones.append(makeIcalComponentPtr(copy));
    }
    return zones;
}

// --- steps ---

void ICalExportFactory::addSummary(const QString& text, icalcomponent* vevent) {
    // SUMMARY is always added, even for empty text.
    icalcomponent_add_property(vevent, icalproperty_new_summary(utf8(text).constData()));
}

void ICalExportFactory::addStatus(Event& event, icalcomponent* vevent) {
    // A deleted event is also written as CANCELLED. Every other status, tentative included,
    // becomes CONFIRMED.
    const bool cancelled = event.isDeleted() || event.getStatus() == EventStatus::CANCELED;
    icalcomponent_add_property(vevent, icalproperty_new_status(cancelled ? ICAL_STATUS_CANCELLED : ICAL_STATUS_CONFIRMED));
}

// CREATED and LAST-MODIFIED are written in UTC. An invalid date leaves its property out.
void ICalExportFactory::addDates(Event& event, icalcomponent* vevent) {
    if (event.getPublishedDate().isValid()) {
        icalcomponent_add_property(vevent, icalproperty_new_created(utcTime(event.getPublishedDate().toMSecsSinceEpoch())));
    }
    if (event.getLastModifiedDate().isValid()) {
        icalcomponent_add_property(vevent,
                                   icalproperty_new_lastmodified(utcTime(event.getLastModifiedDate().toMSecsSinceEpoch())));
    }
}

void ICalExportFactory::addUUID(Event& event, icalcomponent* vevent) {
    if (!event.getUuid().isEmpty()) icalcomponent_add_property(vevent, icalproperty_new_uid(utf8(event.getUuid()).constData()));
}

void ICalExportFactory::addDescription(Event& event, icalcomponent* vevent) {
    if (!event.getDescription().isEmpty()) {
        icalcomponent_add_property(vevent, icalproperty_new_description(utf8(event.getDescription()).constData()));
    }
}

void ICalExportFactory::addSequence(Event& event, icalcomponent* vevent) {
    // Sequence 0 is left out, which matches the standard default. On import a missing SEQUENCE
    // gives 0 again.
    if (event.getSequence() != 0) icalcomponent_add_property(vevent, icalproperty_new_sequence(event.getSequence()));
}

void ICalExportFactory::addLocation(Event& event, icalcomponent* vevent) {
    // A null string is skipped, but an empty non-null string is written as an empty LOCATION.
    if (event.getLocation() && !event.getLocation()->getLocation().isNull()) {
        icalcomponent_add_property(vevent, icalproperty_new_location(utf8(event.getLocation()->getLocation()).constData()));
    }
}

void ICalExportFactory::addUrl(Event& event, icalcomponent* vevent) {
    // An invalid URL is dropped without a message, while an invalid attendee address makes
    // createEvent throw.
    if (event.getUrl().isEmpty() || !isValidUri(event.getUrl())) return;
    icalcomponent_add_property(vevent, icalproperty_new_url(utf8(event.getUrl()).constData()));
}

void ICalExportFactory::addCategories(Event& event, icalcomponent* vevent) {
    if (event.getTags().isEmpty()) return;
    QStringList names;
    for (const Tag& tag : event.getTags()) names << tag.getName();
    // All tag names go into one CATEGORIES value joined by commas, so tags "work" and "home" give
    // "work,home".
    icalcomponent_add_property(vevent, icalproperty_new_categories(utf8(names.join(QLatin1Char(','))).constData()));
}

void ICalExportFactory::addEventSource(Event& event, icalcomponent* vevent, const std::shared_ptr<AbstractSyncSource>& source) {
    if (source) {
        // EVENT_SOURCE is written only for this calendar's link and only when its item id is
        // non-empty. ORIGINAL_SOURCE below does not depend on the source.
        if (EventSource* link = event.getEventSourceOnCalendar(*source); link && !link->getSourceString().isEmpty()) {
            icalcomponent_add_property(vevent, xProperty(ICalProperties::EVENT_SOURCE, link->getSourceString()));
        }
    }
    if (!event.getOriginalSourceString().isEmpty()) {
        icalcomponent_add_property(vevent, xProperty(ICalProperties::ORIGINAL_SOURCE, event.getOriginalSourceString()));
    }
}

void ICalExportFactory::addOriginId(Event& event, icalcomponent* vevent) {
    if (!event.getOriginSourceId().isEmpty()) {
        icalcomponent_add_property(vevent, xProperty(ICalProperties::ORIGIN_ID, event.getOriginSourceId()));
    }
}

void ICalExportFactory::addVisibility(Event&, icalcomponent* vevent, const EventSource& link) {
    switch (link.getVisibility()) {
    case Visibility::CONFIDENTIAL: icalcomponent_add_property(vevent, icalproperty_new_class(ICAL_CLASS_CONFIDENTIAL)); break;
    case Visibility::PRIVATE: icalcomponent_add_property(vevent, icalproperty_new_class(ICAL_CLASS_PRIVATE)); break;
    case Visibility::PUBLIC: icalcomponent_add_property(vevent, icalproperty_new_class(ICAL_CLASS_PUBLIC)); break;
    // DEFAULT writes no CLASS, so readers use their own default.
    case Visibility::DEFAULT: break;
    }
}

void ICalExportFactory::addTransparency(Event&, icalcomponent* vevent, const EventSource& link) {
    // Every value other than TRANSPARENT is written as OPAQUE.
    icalcomponent_add_property(vevent, icalproperty_new_transp(link.getTransparency() == Transparency::TRANSPARENT
                                                                   ? ICAL_TRANSP_TRANSPARENT
                                                                   : ICAL_TRANSP_OPAQUE));
}

void ICalExportFactory::addAuthor(Event& event, icalcomponent* vevent) {
    // Only the first author becomes ORGANIZER. An empty list or a null first entry writes nothing.
    if (event.getAuthors().isEmpty() || !event.getAuthors().first()) return;
    const std::shared_ptr<AbstractPerson>& author = event.getAuthors().first();
    const QString address = QStringLiteral("MAILTO:") + author->getPrimaryEmail();
    // An email that does not form a valid URI (an empty email gives "MAILTO:") drops the organizer
    // without a message. CN is added only for a name that is not blank.
    if (!isValidUri(address)) return;
    icalproperty* organizer = icalproperty_new_organizer(utf8(address).constData());
    const QString name = author->getName();
    if (!name.trimmed().isEmpty()) icalproperty_add_parameter(organizer, icalparameter_new_cn(parameterValue(name).constData()));
    icalcomponent_add_property(vevent, organizer);
}

// A single bad attendee address throws and stops the whole createEvent. Statuses outside the four
// shown give no PARTSTAT parameter.
void ICalExportFactory::addAttendees(Event& event, icalcomponent* vevent) {
    for (const EventAttendee& attendee : event.getAttendees()) {
        const QString email = attendee.getPerson() ? attendee.getPerson()->getPrimaryEmail() : QString();
        const QString address = QStringLiteral("MAILTO:") + email;
        if (!isValidUri(address)) throw std::invalid_argument("Invalid attendee address: " + email.toStdString());
        icalproperty* p = icalproperty_new_attendee(utf8(address).constData());
        const QString name = attendee.getPerson()->getName();
        if (!name.trimmed().isEmpty()) icalproperty_add_parameter(p, icalparameter_new_cn(parameterValue(name).constData()));
        switch (attendee.getAttendeeStatus()) {
        case EventStatus::NEEDS_ACTION: icalproperty_add_parameter(p, icalparameter_new_partstat(ICAL_PARTSTAT_NEEDSACTION)); break;
        case EventStatus::TENTATIVE: icalproperty_add_parameter(p, icalparameter_new_partstat(ICAL_PARTSTAT_TENTATIVE)); break;
        case EventStatus::ACCEPTED: icalproperty_add_parameter(p, icalparameter_new_partstat(ICAL_PARTSTAT_ACCEPTED)); break;
        case EventStatus::DECLINED: icalproperty_add_parameter(p, icalparameter_new_partstat(ICAL_PARTSTAT_DECLINED)); break;
        default: break;
        }
        switch (attendee.getAttendeeRole()) {
        case AttendeeRole::NON_PARTICIPANT: icalproperty_add_parameter(p, icalparameter_new_role(ICAL_ROLE_NONPARTICIPANT)); break;
        case AttendeeRole::OPT_PARTICIPANT: icalproperty_add_parameter(p, icalparameter_new_role(ICAL_ROLE_OPTPARTICIPANT)); break;
        case AttendeeRole::REQ_PARTICIPANT: icalproperty_add_parameter(p, icalparameter_new_role(ICAL_ROLE_REQPARTICIPANT)); break;
        case AttendeeRole::CHAIR: icalproperty_add_parameter(p, icalparameter_new_role(ICAL_ROLE_CHAIR)); break;
        }
        icalcomponent_add_property(vevent, p);
    }
}

void ICalExportFactory::addReminder(Event& event, icalcomponent* vevent) {
    // Reminders without a type are skipped. The X-property holds the type name, with either an
    // absolute trigger as epoch milliseconds or a relative trigger in milliseconds; an absolute
    // trigger wins when it is valid.
    for (const Reminder& reminder : event.getReminders()) {
        if (!reminder.getType()) continue;
        icalproperty* p = xProperty(ICalProperties::REMINDER, getName(*reminder.getType()));
        if (reminder.getAbsoluteTrigger().isValid()) {
            addXParameter(p, ICalProperties::PARAM_REMINDER_ABSOLUTE_TRIGGER,
                          QString::number(reminder.getAbsoluteTrigger().toMSecsSinceEpoch()));
        } else {
            addXParameter(p, ICalProperties::PARAM_REMINDER_RELATIVE_TRIGGER, QString::number(reminder.getRelativeTrigger()));
        }
        icalcomponent_add_property(vevent, p);
        // When writeAlarms_ is set, pop-up reminders are also written as a VALARM. The import side
        // ignores VALARMs whenever typed reminder properties are present, so each reminder is read
        // back only once.
        if (writeAlarms_ && *reminder.getType() == ReminderType::POP_UP) {
            icaltriggertype trigger{};
            // The time starts as null so the duration is the trigger's value, unless an absolute
            // time replaces it.
            trigger.time = icaltime_null_time();
            if (reminder.getAbsoluteTrigger().isValid()) {
                trigger.time = utcTime(reminder.getAbsoluteTrigger().toMSecsSinceEpoch());
            } else {
                // Milliseconds become negative seconds before the start. For example, 900000 ms
                // becomes -900 s, fifteen minutes before, and any part below one second is
                // truncated.
                trigger.duration = icaldurationtype_from_int(-(reminder.getRelativeTrigger() / 1000));
            }
            icalcomponent* alarm = icalcomponent_new(ICAL_VALARM_COMPONENT);
            icalcomponent_add_property(alarm, icalproperty_new_action(ICAL_ACTION_DISPLAY));
            icalcomponent_add_property(alarm, icalproperty_new_description(utf8(event.getName()).constData()));
            icalcomponent_add_property(alarm, icalproperty_new_trigger(trigger));
            icalcomponent_add_component(vevent, alarm);
        }
    }
}

void ICalExportFactory::addPrePostActions(Event& event, icalcomponent* vevent) {
    // The action is written whenever its description is non-null, even when empty. The time
    // parameter appears only when positive, and the import side drops actions that have no
    // positive time.
    if (!event.getPreDescription().isNull()) {
        icalproperty* p = xProperty(ICalProperties::PRE_ACTION, event.getPreDescription());
        if (event.getPreTime() > 0) addXParameter(p, ICalProperties::PARAM_PRE_TIME, QString::number(event.getPreTime()));
        icalcomponent_add_property(vevent, p);
    }
    if (!event.getPostDescription().isNull()) {
        icalproperty* p = xProperty(ICalProperties::POST_ACTION, event.getPostDescription());
        if (event.getPostTime() > 0) addXParameter(p, ICalProperties::PARAM_POST_TIME, QString::number(event.getPostTime()));
        icalcomponent_add_property(vevent, p);
    }
}

void ICalExportFactory::addExtendedProperties(Event& event, icalcomponent* vevent) {
    for (const XProperty& property : event.getXProperties()) {
        // The property's name becomes the X-property value and its value becomes a parameter, so
        // carets in the value are doubled. The import side reads the pair back the same way.
        icalproperty* p = xProperty(ICalProperties::XPROPERTY, property.getName());
        addXParameter(p, ICalProperties::PARAM_XPROPERTY_VALUE, property.getValue());
        icalcomponent_add_property(vevent, p);
    }
}

// --- dates ---

icaltimetype ICalExportFactory::toIcalTime(const Event& event, const QDateTime& value, bool asDate,
                                           icalparameter** tzidParam) const {
    *tzidParam = nullptr;
    // The rules are checked in order: a DATE from the default zone's day, then UTC for a UTC
    // event, then the event's zone when the registry knows it, and floating default-zone time
    // otherwise. The TZID parameter made here is handed to the caller, who attaches it to the
    // property.
    if (asDate) return localDate(value);
    const qint64 msecs = value.toMSecsSinceEpoch();
    if (event.isUtc()) return utcTime(msecs);
    if (!event.getTzId().isEmpty()) {
        if (icaltimezone* zone = tzFactory().getIcalTimeZone(event.getTzId())) {
            // An event whose TZID is "UTC" gets the Z form without a parameter, but only when the
            // registry returns a zone for that id.
            if (event.getTzId() == QLatin1String("UTC")) return utcTime(msecs);
            *tzidParam = icalparameter_new_tzid(utf8(event.getTzId()).constData());
            return ICalZone::fromLibical(event.getTzId(), zone).fromMSecs(msecs);
        }
    }
    return ICalZone::floating(DateUtils::defaultZone()).fromMSecs(msecs);
}

icalproperty* ICalExportFactory::createDtStart(Event& event, const QDateTime& value, bool asDate) {
    icalparameter* tzid = nullptr;
    const icaltimetype t = toIcalTime(event, value, asDate, &tzid);
    // The TZID parameter, when one was made, goes onto the property so readers interpret the local
    // time in that zone.
    icalproperty* p = icalproperty_new_dtstart(t);
    if (tzid) icalproperty_add_parameter(p, tzid);
    return p;
}

icalproperty* ICalExportFactory::createDtEnd(Event& event, const QDateTime& value, bool asDate) {
    icalparameter* tzid = nullptr;
    const icaltimetype t = toIcalTime(event, value, asDate, &tzid);
    icalproperty* p = icalproperty_new_dtend(t);
    if (tzid) icalproperty_add_parameter(p, tzid);
    return p;
}

void ICalExportFactory::addTimeSpace(Event& event, icalcomponent* vevent) {
    const std::shared_ptr<TimeSpace> span = event.getTimeSpace();
    // A missing span or an invalid start throws std::invalid_argument, and createEvent stops.
    if (!span || !span->getStartDate().isValid()) {
        throw std::invalid_argument("Event without a start: " + event.getName().toStdString());
    }
    const QDateTime start = span->getStartDate();
    const QDateTime end = span->getEndDate();
    if (span->isAllDay()) {
        icalcomponent_add_property(vevent, createDtStart(event, start, true));
        if (end.isValid()) {
            // DTEND of an all-day span is the day after its last day; an end exactly at a
            // later midnight already is that day.
            const QDateTime localEnd = end.toTimeZone(DateUtils::defaultZone());
            // For a span from midnight of day D: an end of 23:59:59.999 on day D+1 is not
            // midnight, gets one day added, and writes DTEND D+2. An end of 00:00 on D+2 that is
            // later than the start is kept and gives D+2 as well. A zero-length span at midnight
            // gives D+1.
            const bool atMidnight = localEnd.time() == QTime(0, 0) && localEnd > start;
            const QDateTime dayAfter = atMidnight ? localEnd : localEnd.addDays(1);
            icalcomponent_add_property(vevent, createDtEnd(event, dayAfter, true));
        }
        return;
    }
    icalcomponent_add_property(vevent, createDtStart(event, start, false));
    if (end.isValid()) {
        // The end is cut to whole minutes and then raised to the start if needed, so a start of
        // 10:00:30 with an end of 10:00:45 writes 10:00:30 as DTEND, never an end before DTSTART.
        QDateTime trimmed = toWholeMinute(end);
        if (trimmed < start) trimmed = start;
        icalcomponent_add_property(vevent, createDtEnd(event, trimmed, false));
    }
}

void ICalExportFactory::addRecurrence(Event& event, icalcomponent* vevent) {
    Recurrence& rule = *event.getRecurrence();
    // prepare() must run before the rule is read. An unreadable rule, or one without a valid
    // start, throws.
    rule.prepare();
    if (rule.isUnreadable()) throw std::invalid_argument("Unreadable recurrence rule of event " + event.getName().toStdString());
    const bool allDay = rule.isAllDay();
    const QDateTime start = rule.getDtStart();
    const QDateTime end = rule.getDtEnd();
    if (!start.isValid()) throw std::invalid_argument("Recurrence rule without a start: " + event.getName().toStdString());

    if (allDay) {
        icalcomponent_add_property(vevent, createDtStart(event, start, true));
        // DTEND is the day after the last day, and with no end it is the day after the start, so
        // the series is one day long.
        const QDateTime lastDay = (end.isValid() ? end : start).toTimeZone(DateUtils::defaultZone());
        icalcomponent_add_property(vevent, createDtEnd(event, lastDay.addDays(1), true));
    } else {
        icalcomponent_add_property(vevent, createDtStart(event, start, false));
        if (end.isValid()) {
            QDateTime trimmed = toWholeMinute(end);
            if (trimmed < start) trimmed = start;
            icalcomponent_add_property(vevent, createDtEnd(event, trimmed, false));
        }
    }

    icalrecurrencetype recur = rule.getRecur();
    const QDateTime until = rule.getUntil();
    // UNTIL and COUNT are never both set. A valid until clears count, and otherwise a count of
    // zero or less is written as 0, which means no limit.
    if (until.isValid()) {
        // UNTIL keeps its seconds: cutting them could drop an occurrence that starts on it.
        recur.until = allDay ? localDate(until) : utcTime(until.toMSecsSinceEpoch());
        recur.count = 0;
    } else {
        recur.until = icaltime_null_time();
        recur.count = rule.getCount() > 0 ? rule.getCount() : 0;
    }
    // The rule's interval replaces whatever the stored recur value held.
    recur.interval = static_cast<short>(rule.getInterval());
    icalcomponent_add_property(vevent, icalproperty_new_rrule(recur));

    const QList<QDateTime> exDates = rule.getExDates();
    if (exDates.isEmpty()) return;
    // In this form, each exception date gets its own EXDATE: a default-zone DATE for all-day
    // series and a UTC instant otherwise.
    if (useMultipleExDates_) {
        for (const QDateTime& date : exDates) {
            icalcomponent_add_property(vevent, icalproperty_new_exdate(allDay ? localDate(date) : utcTime(date.toMSecsSinceEpoch())));
        }
        return;
    }
    // libical holds one value per EXDATE; the one-line form is written as a list that the
    // calendar writer (ICalTransformation) turns back into a plain EXDATE line.
    QStringList values;
    for (const QDateTime& date : exDates) {
        const icaltimetype t = allDay ? localDate(date) : utcTime(date.toMSecsSinceEpoch());
        // Each value is formatted the way libical writes it, so two timed dates give two Z-form
        // values joined by a comma.
        values << QString::fromLatin1(icaltime_as_ical_string(t));
    }
    icalproperty* p = icalproperty_new(ICAL_EXDATE_PROPERTY);
    icalproperty_set_value(p, icalvalue_new_x(values.join(QLatin1Char(',')).toLatin1().constData()));
    icalcomponent_add_property(vevent, p);
}

void ICalExportFactory::addRecurrenceId(Event& event, icalcomponent* vevent) {
    // Nothing is written when the original start is invalid. The all-day choice comes from the
    // time span, and a missing span counts as timed.
    if (!event.getOriginalStartDate().isValid()) return;
    const std::shared_ptr<TimeSpace> span = event.getTimeSpace();
    const bool allDay = span && span->isAllDay();
    icalparameter* tzid = nullptr;
    // The same rules as DTSTART apply, so the TZID parameter appears only when the event's zone is
    // known to the registry.
    const icaltimetype t = toIcalTime(event, event.getOriginalStartDate(), allDay, &tzid);
    icalproperty* p = icalproperty_new_recurrenceid(t);
    if (tzid) icalproperty_add_parameter(p, tzid);
    icalcomponent_add_property(vevent, p);
}

} // namespace brelvo
