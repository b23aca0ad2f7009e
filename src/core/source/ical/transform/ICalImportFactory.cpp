/*
 * Builds Event objects from parsed libical VEVENT components for one optional sync source.
 * setTimeZones should run before createEvents: it registers the calendar's VTIMEZONEs and fills
 * altTzIdMap_, which maps a calendar's own TZIDs to location names and is used by toMSecs,
 * addTimeSpace and addRecurrence. createEvents works in two passes, recurring masters first, and
 * keeps each master in recurrenceIdMap_ under its UID, so a later VEVENT with RECURRENCE-ID can
 * add an exception date to its master and take over the fields it lacks. The map is cleared after
 * every batch, also on failure. Steps that meet data they cannot use throw std::invalid_argument
 * and stop the batch.
 */
#include "core/source/ical/transform/ICalImportFactory.h"

#include "core/business/BEvent.h"
#include "core/business/BrTimeZoneFactory.h"
#include "core/dao/util/AppContextManager.h"
#include "core/model/Tag.h"
#include "core/model/calendar/AbstractSyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/source/ical/ICalProperties.h"
#include "core/util/DateUtils.h"
#include "core/util/ICalText.h"
#include "core/util/ICalZone.h"
#include "core/util/TokenType.h"
#include "core/util/Validator.h"

#include <QRegularExpression>
#include <QSet>
#include <log4cxx/logger.h>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ICalImportFactory");

// The registry stores zones it learns only when a store is open.
BrTimeZoneFactory& tzFactory() {
    return AppContextManager::getContext() ? BrTimeZoneFactory::getInstance() : BrTimeZoneFactory::getInstance(false);
}

// A null pointer becomes a null QString, not an empty one, so callers can tell a missing value
// from an empty one.
QString text(const char* value) { return value ? QString::fromUtf8(value) : QString(); }

icalproperty* first(icalcomponent* c, icalproperty_kind kind) { return icalcomponent_get_first_property(c, kind); }

// X-properties of that name, in order.
QList<icalproperty*> xProperties(icalcomponent* c, const char* name) {
    QList<icalproperty*> result;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_X_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(p), name) == 0) result << p;
    }
    return result;
}

// When the property holds a typed value instead of X text, that value is formatted as a string.
// The _r call returns an allocated string, which is freed here.
QString xValue(icalproperty* p) {
    const char* value = icalproperty_get_x(p);
    if (value) return QString::fromUtf8(value);
    char* raw = icalproperty_get_value_as_string_r(p);
    QString result = text(raw);
    free(raw);
    return result;
}

// Returns the first matching parameter. nullopt means absent, which differs from present but
// empty.
std::optional<QString> xParameter(icalproperty* p, const char* name) {
    for (icalparameter* param = icalproperty_get_first_parameter(p, ICAL_X_PARAMETER); param;
         param = icalproperty_get_next_parameter(p, ICAL_X_PARAMETER)) {
        if (qstricmp(icalparameter_get_xname(param), name) == 0) return text(icalparameter_get_xvalue(param));
    }
    return std::nullopt;
}

QString tzidOf(icalproperty* p) {
    icalparameter* param = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    return param ? text(icalparameter_get_tzid(param)).trimmed() : QString();
}

// The part of a calendar address after its scheme ("MAILTO:").
QString schemeSpecificPart(const QString& address) {
    const qsizetype colon = address.indexOf(QLatin1Char(':'));
    return colon < 0 ? address.trimmed() : address.mid(colon + 1).trimmed();
}

bool isEmailAddress(const QString& address) { return Validator::isValid(address, TokenType::EMAIL); }

QDateTime instant(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC); }

// An inclusive end at 23:59:59.999 local time, where the export side writes the following day.
QDateTime endOfLocalDay(const QDate& day) {
    return QDateTime(day, QTime(23, 59, 59, 999), DateUtils::defaultZone());
}

// The properties that make up a repetition rule; the rest of the VEVENT stays out of the rule text.
bool isRuleProperty(icalproperty_kind kind) {
    switch (kind) {
    case ICAL_DTSTART_PROPERTY:
    case ICAL_DTEND_PROPERTY:
    case ICAL_RRULE_PROPERTY:
    case ICAL_RDATE_PROPERTY:
    case ICAL_EXDATE_PROPERTY:
    case ICAL_EXRULE_PROPERTY:
        return true;
    default:
        return false;
    }
}

// Prefers the link to this source and falls back to the event's first link of any kind. Returns
// null only when the event has no links.
EventSource* linkTo(Event& event, const std::shared_ptr<AbstractSyncSource>& source) {
    if (source) {
        if (EventSource* link = event.getEventSourceOnCalendar(*source)) return link;
    }
    return event.eventSources().isEmpty() ? nullptr : &event.eventSources().first();
}

} // namespace

ICalImportFactory::ICalImportFactory(std::shared_ptr<AbstractSyncSource> source) : syncSource_(std::move(source)) {}

ICalImportFactory::~ICalImportFactory() = default;

// Ids that are not in the map are returned unchanged.
QString ICalImportFactory::mapTzId(const QString& tzid) const { return altTzIdMap_.value(tzid, tzid); }

// For each VTIMEZONE with a TZID, only the first TZ_LOCATION value is read. When the registry
// knows that location, the TZID is mapped to it and the component is registered under its own TZID
// if missing. Otherwise the component is added as a new zone if the TZID is still unknown. A zone
// that fails is logged, and the loop goes on with the next one.
void ICalImportFactory::setTimeZones(const QList<icalcomponent*>& vtimezones) {
    BrTimeZoneFactory& factory = tzFactory();
    for (icalcomponent* vtimezone : vtimezones) {
        icalproperty* tzidProperty = first(vtimezone, ICAL_TZID_PROPERTY);
        const QString tzid = tzidProperty ? text(icalproperty_get_tzid(tzidProperty)).trimmed() : QString();
        if (tzid.isEmpty()) continue;
        QString location;
        for (icalproperty* p : xProperties(vtimezone, ICalProperties::TZ_LOCATION)) {
            location = xValue(p).trimmed();
            break;
        }
        try {
            if (!location.isEmpty() && factory.getTimeZone(location)) {
                altTzIdMap_.insert(tzid, location);
                if (!factory.getIcalTimeZone(tzid)) factory.registerTimeZone(vtimezone);
            }
            if (!factory.getIcalTimeZone(tzid)) factory.addTimeZone(vtimezone);
        } catch (const std::exception& e) {
            // A zone nobody can read costs only the events that use it: they are read floating.
            LOG4CXX_WARN(logger, "Time zone '" << tzid.toStdString() << "' cannot be used: " << e.what());
        }
    }
}

QList<std::shared_ptr<Event>> ICalImportFactory::createEvents(const QList<icalcomponent*>& vevents) {
    // The result is sized to the input, so every event sits at the index of its VEVENT whichever
    // pass built it.
    QList<std::shared_ptr<Event>> result(vevents.size());
    try {
        // Masters must be in recurrenceIdMap_ before any exception of theirs is read in the second
        // pass.
        for (qsizetype i = 0; i < vevents.size(); ++i)
            if (first(vevents[i], ICAL_RRULE_PROPERTY)) result[i] = createEvent(vevents[i]);
        for (qsizetype i = 0; i < vevents.size(); ++i)
            if (!first(vevents[i], ICAL_RRULE_PROPERTY)) result[i] = createEvent(vevents[i]);
    } catch (...) {
        // Clearing the map keeps a later batch from tying its exceptions to masters of this one.
        recurrenceIdMap_.clear();
        throw;
    }
    recurrenceIdMap_.clear();
    return result;
}

std::shared_ptr<Event> ICalImportFactory::createEvent(icalcomponent* vevent) {
    auto event = std::make_shared<Event>();
    // The order matters: addDates runs before addEventSource, which copies the last-modified date
    // into the link. addSummary runs before the steps that put the event's name into messages.
    // Links exist before the exception handling reads them.
    addStatus(vevent, *event);
    addAttendees(vevent, *event);
    addAuthor(vevent, *event);
    addDates(vevent, *event);
    addDescription(vevent, *event);
    addLocation(vevent, *event);
    addSummary(vevent, *event);
    addTags(vevent, *event);
    addPrePostActions(vevent, *event);
    addExtendedProperties(vevent, *event);
    addSequence(vevent, *event);
    addEventSource(vevent, *event);
    addReminder(vevent, *event);
    addUuid(vevent, *event);
    // Only VEVENTs with an RRULE are registered as masters. Others get a time span and, if they
    // carry RECURRENCE-ID, are treated as exceptions.
    if (first(vevent, ICAL_RRULE_PROPERTY)) {
        addRecurrence(vevent, *event);
        if (icalproperty* uid = first(vevent, ICAL_UID_PROPERTY)) recurrenceIdMap_.insert(text(icalproperty_get_uid(uid)), event);
    } else {
        addTimeSpace(vevent, *event);
        if (first(vevent, ICAL_RECURRENCEID_PROPERTY)) handleRecurrenceException(vevent, *event);
    }
    // A cancelled event is marked deleted only when getOriginalPK() is positive. Otherwise it
    // stays with CANCELED status.
    if (event->getStatus() == EventStatus::CANCELED && event->getOriginalPK() > 0) event->markDeleted();
    return event;
}

// Used only for the organizer; attendees are always built as RvPerson.
std::shared_ptr<AbstractPerson> ICalImportFactory::createPerson() { return std::make_shared<RvPerson>(); }

QString ICalImportFactory::createOriginSourceId(const QString& itemId) const { return BEvent::createOriginSourceId(itemId); }

qint64 ICalImportFactory::toMSecs(icalproperty* property, const icaltimetype& value) const {
    // UTC values are converted directly. DATE values and values without a TZID are read as
    // floating time in the default zone.
    if (icaltime_is_utc(value)) return ICalZone::utc().toMSecs(value);
    const QString tzid = property ? tzidOf(property) : QString();
    if (!value.is_date && !tzid.isEmpty()) {
        BrTimeZoneFactory& factory = tzFactory();
        // The mapped id is tried first and the raw TZID second. When only a QTimeZone is known,
        // the value is read as local time in that zone. An unknown zone falls back to the default
        // zone with a debug message.
        const QString mapped = mapTzId(tzid);
        icaltimezone* zone = factory.getIcalTimeZone(mapped);
        if (!zone && mapped != tzid) zone = factory.getIcalTimeZone(tzid);
        if (zone) return ICalZone::fromLibical(mapped, zone).toMSecs(value);
        if (const std::optional<QTimeZone> qzone = factory.getTimeZone(mapped)) {
            return ICalZone::floating(*qzone).toMSecs(value);
        }
        LOG4CXX_DEBUG(logger, "Unknown time zone '" << tzid.toStdString() << "': read as local time");
    }
    return ICalZone::floating(DateUtils::defaultZone()).toMSecs(value);
}

// --- steps ---

void ICalImportFactory::addStatus(icalcomponent* vevent, Event& event) {
    icalproperty* status = first(vevent, ICAL_STATUS_PROPERTY);
    // Only CANCELLED is recognized. A missing STATUS, or TENTATIVE, becomes CONFIRMED.
    event.setStatus(status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED ? EventStatus::CANCELED
                                                                                       : EventStatus::CONFIRMED);
}

void ICalImportFactory::addAttendees(icalcomponent* vevent, Event& event) {
    QSet<QString> taken;
    for (icalproperty* p = icalcomponent_get_first_property(vevent, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_ATTENDEE_PROPERTY)) {
        // The scheme is removed and the address lowercased before checking, so "MAILTO:A@X" and
        // "mailto:a@x" count as one attendee and the second is skipped.
        const QString address = schemeSpecificPart(text(icalproperty_get_attendee(p))).toLower();
        if (!isEmailAddress(address) || taken.contains(address)) continue;
        taken.insert(address);
        auto person = std::make_shared<RvPerson>();
        person->setEmail(address);
        if (icalparameter* cn = icalproperty_get_first_parameter(p, ICAL_CN_PARAMETER)) {
            const QString name = text(icalparameter_get_cn(cn));
            if (!name.trimmed().isEmpty()) person->setName(name);
        }
        EventAttendee attendee(person);
        // Defaults are an optional individual participant with status needs-action and RSVP on,
        // and PARTSTAT and ROLE override them. Values not handled below keep the defaults.
        attendee.setAttendeeRole(AttendeeRole::OPT_PARTICIPANT);
        attendee.setAttendeeType(AttendeeType::INDIVIDUAL);
        attendee.setAttendeeStatus(EventStatus::NEEDS_ACTION);
        attendee.setRsvp(true);
        if (icalparameter* partstat = icalproperty_get_first_parameter(p, ICAL_PARTSTAT_PARAMETER)) {
            switch (icalparameter_get_partstat(partstat)) {
            case ICAL_PARTSTAT_TENTATIVE: attendee.setAttendeeStatus(EventStatus::TENTATIVE); break;
            case ICAL_PARTSTAT_ACCEPTED: attendee.setAttendeeStatus(EventStatus::ACCEPTED); break;
            case ICAL_PARTSTAT_DECLINED: attendee.setAttendeeStatus(EventStatus::DECLINED); break;
            default: break;
            }
        }
        if (icalparameter* role = icalproperty_get_first_parameter(p, ICAL_ROLE_PARAMETER)) {
            switch (icalparameter_get_role(role)) {
            case ICAL_ROLE_NONPARTICIPANT: attendee.setAttendeeRole(AttendeeRole::NON_PARTICIPANT); break;
            case ICAL_ROLE_REQPARTICIPANT: attendee.setAttendeeRole(AttendeeRole::REQ_PARTICIPANT); break;
            case ICAL_ROLE_CHAIR: attendee.setAttendeeRole(AttendeeRole::CHAIR); break;
            default: break;
            }
        }
        attendee.setEvent(&event);
        event.attendees().append(attendee);
    }
}

// Unlike attendees, the organizer's address keeps its case. The name is set even when blank. An
// address that is not a valid email adds no author.
void ICalImportFactory::addAuthor(icalcomponent* vevent, Event& event) {
    icalproperty* organizer = first(vevent, ICAL_ORGANIZER_PROPERTY);
    if (!organizer) return;
    std::shared_ptr<AbstractPerson> person = createPerson();
    const QString address = schemeSpecificPart(text(icalproperty_get_organizer(organizer)));
    if (!isEmailAddress(address)) return;
    person->setEmail(address);
    if (icalparameter* cn = icalproperty_get_first_parameter(organizer, ICAL_CN_PARAMETER)) {
        person->setName(text(icalparameter_get_cn(cn)));
    }
    // The person both becomes the creator and is appended to any authors already present.
    event.setCreatedBy(person);
    QList<std::shared_ptr<AbstractPerson>> authors = event.getAuthors();
    authors.append(person);
    event.setAuthors(authors);
}

void ICalImportFactory::addDates(icalcomponent* vevent, Event& event) {
    if (icalproperty* created = first(vevent, ICAL_CREATED_PROPERTY)) {
        // The timestamps go through toMSecs, so a TZID on them is honored.
        event.setPublishedDate(instant(toMSecs(created, icalproperty_get_created(created))));
    }
    if (icalproperty* modified = first(vevent, ICAL_LASTMODIFIED_PROPERTY)) {
        event.setLastModifiedDate(instant(toMSecs(modified, icalproperty_get_lastmodified(modified))));
    }
}

void ICalImportFactory::addDescription(icalcomponent* vevent, Event& event) {
    if (icalproperty* p = first(vevent, ICAL_DESCRIPTION_PROPERTY)) event.setDescription(text(icalproperty_get_description(p)));
}

void ICalImportFactory::addSummary(icalcomponent* vevent, Event& event) {
    if (icalproperty* p = first(vevent, ICAL_SUMMARY_PROPERTY)) event.setName(text(icalproperty_get_summary(p)));
}

void ICalImportFactory::addUrl(icalcomponent* vevent, Event& event) {
    if (icalproperty* p = first(vevent, ICAL_URL_PROPERTY)) event.setUrl(text(icalproperty_get_url(p)));
}

void ICalImportFactory::addUuid(icalcomponent* vevent, Event& event) {
    if (icalproperty* p = first(vevent, ICAL_UID_PROPERTY)) event.setUuid(text(icalproperty_get_uid(p)));
    // The URL is read here, in the same step as the UID.
    addUrl(vevent, event);
}

void ICalImportFactory::addLocation(icalcomponent* vevent, Event& event) {
    icalproperty* p = first(vevent, ICAL_LOCATION_PROPERTY);
    if (!p) return;
    // A blank location is ignored.
    const QString location = text(icalproperty_get_location(p)).trimmed();
    if (!location.isEmpty()) event.setLocation(std::make_shared<Location>(location));
}

void ICalImportFactory::addTags(icalcomponent* vevent, Event& event) {
    // libical splits a category list into one property per category.
    icalproperty* p = first(vevent, ICAL_CATEGORIES_PROPERTY);
    if (!p) return;
    QList<Tag> tags;
    for (; p; p = icalcomponent_get_next_property(vevent, ICAL_CATEGORIES_PROPERTY)) {
        for (const QString& part : text(icalproperty_get_categories(p)).split(QLatin1Char(','))) {
            const QString name = part.trimmed();
            if (name.isEmpty() || name.startsWith(QLatin1String(GOOGLE_CATEGORY_SCHEME))) continue;
            Tag tag(name);
            bool known = false;
            for (const Tag& t : tags) known = known || t.equals(tag);
            if (!known) tags.append(tag);
        }
    }
    event.setTags(tags);
}

void ICalImportFactory::addPrePostActions(icalcomponent* vevent, Event& event) {
    struct Action {
        const char* property;
        const char* parameter;
        const char* invalidText;
        bool pre;
    };
    static const Action actions[] = {
        {ICalProperties::PRE_ACTION, ICalProperties::PARAM_PRE_TIME, "Invalid pre-action time found: ignored", true},
        {ICalProperties::POST_ACTION, ICalProperties::PARAM_POST_TIME, "Invalid post-action time found: ignored", false},
    };
    // Only the first property of each kind counts. An action is taken only when its time parameter
    // parses to a positive whole number, for example " 15 " gives 15. A missing time, 0 or text
    // leaves the action unset.
    for (const Action& action : actions) {
        const QList<icalproperty*> found = xProperties(vevent, action.property);
        if (found.isEmpty()) continue;
        const std::optional<QString> time = xParameter(found.first(), action.parameter);
        if (!time) continue;
        bool ok = false;
        const int minutes = time->trimmed().toInt(&ok);
        if (!ok) {
            LOG4CXX_DEBUG(logger, action.invalidText);
            continue;
        }
        if (minutes <= 0) continue;
        if (action.pre) {
            event.setPreTime(minutes);
            event.setPreDescription(xValue(found.first()));
        } else {
            event.setPostTime(minutes);
            event.setPostDescription(xValue(found.first()));
        }
    }
}

void ICalImportFactory::addExtendedProperties(icalcomponent* vevent, Event& event) {
    for (icalproperty* p : xProperties(vevent, ICalProperties::XPROPERTY)) {
        // The X-property value is the name and the parameter is the value. A missing parameter
        // gives an empty value.
        XProperty property(xValue(p), xParameter(p, ICalProperties::PARAM_XPROPERTY_VALUE).value_or(QString()));
        property.setEvent(&event);
        event.xproperties().append(property);
    }
}

void ICalImportFactory::addSequence(icalcomponent* vevent, Event& event) {
    icalproperty* p = first(vevent, ICAL_SEQUENCE_PROPERTY);
    // A missing SEQUENCE gives 0, matching the export side, which leaves 0 out.
    event.setSequence(p ? icalproperty_get_sequence(p) : 0);
}

// The link starts as opaque, default visibility, neither origin nor invitation. CLASS and TRANSP
// override these only for the values handled below.
void ICalImportFactory::addEventSource(icalcomponent* vevent, Event& event) {
    EventSource link(syncSource_);
    link.setTransparency(Transparency::OPAQUE);
    link.setVisibility(Visibility::DEFAULT);
    link.setOrigin(false);
    link.setInvitation(false);
    QString itemId;
    const QList<icalproperty*> sources = xProperties(vevent, ICalProperties::EVENT_SOURCE);
    // The item id comes from EVENT_SOURCE, then from the UID, then from the URL.
    if (!sources.isEmpty()) itemId = xValue(sources.first());
    else if (icalproperty* uid = first(vevent, ICAL_UID_PROPERTY)) itemId = text(icalproperty_get_uid(uid));
    else if (icalproperty* url = first(vevent, ICAL_URL_PROPERTY)) itemId = text(icalproperty_get_url(url));
    link.setSourceString(itemId);
    if (icalproperty* c = first(vevent, ICAL_CLASS_PROPERTY)) {
        switch (icalproperty_get_class(c)) {
        case ICAL_CLASS_PUBLIC: link.setVisibility(Visibility::PUBLIC); break;
        case ICAL_CLASS_PRIVATE: link.setVisibility(Visibility::PRIVATE); break;
        case ICAL_CLASS_CONFIDENTIAL: link.setVisibility(Visibility::CONFIDENTIAL); break;
        default: break;
        }
    }
    if (icalproperty* t = first(vevent, ICAL_TRANSP_PROPERTY)) {
        switch (icalproperty_get_transp(t)) {
        case ICAL_TRANSP_OPAQUE: link.setTransparency(Transparency::OPAQUE); break;
        case ICAL_TRANSP_TRANSPARENT: link.setTransparency(Transparency::TRANSPARENT); break;
        default: break;
        }
    }
    const QList<icalproperty*> original = xProperties(vevent, ICalProperties::ORIGINAL_SOURCE);
    if (!original.isEmpty()) event.setOriginalSourceString(xValue(original.first()));
    const QList<icalproperty*> origin = xProperties(vevent, ICalProperties::ORIGIN_ID);
    // Without ORIGIN_ID the origin id is derived from the item id. With neither, it stays unset.
    if (!origin.isEmpty()) event.setOriginSourceId(xValue(origin.first()));
    else if (!itemId.isEmpty()) event.setOriginSourceId(createOriginSourceId(itemId));
    // This relies on addDates having run first.
    link.setEventLastSynchronized(event.getLastModifiedDate());
    link.setEvent(&event);
    event.addEventSource(link);
}

void ICalImportFactory::addReminder(icalcomponent* vevent, Event& event) {
    const QList<icalproperty*> typed = xProperties(vevent, ICalProperties::REMINDER);
    // VALARMs are read only when there are no typed reminder properties. The export side writes
    // both for pop-ups, so this keeps one reminder per entry.
    if (typed.isEmpty()) {
        addAlarms(vevent, event);
        return;
    }
    for (icalproperty* p : typed) {
        const QString typeName = xValue(p).trimmed();
        const std::optional<ReminderType> type = reminderTypeFromName(typeName);
        if (!type) {
            LOG4CXX_WARN(logger, "Unknown reminder type '" << typeName.toStdString() << "': reminder dropped");
            continue;
        }
        Reminder reminder(*type);
        bool ok = false;
        // A relative trigger wins when both parameters exist. A property with neither is skipped
        // without a message, and one whose number does not parse is logged and dropped.
        if (const auto relative = xParameter(p, ICalProperties::PARAM_REMINDER_RELATIVE_TRIGGER)) {
            const qint32 millis = relative->trimmed().toInt(&ok);
            if (ok) reminder.setRelativeTrigger(millis);
        } else if (const auto absolute = xParameter(p, ICalProperties::PARAM_REMINDER_ABSOLUTE_TRIGGER)) {
            const qint64 millis = absolute->trimmed().toLongLong(&ok);
            if (ok) reminder.setAbsoluteTrigger(instant(millis));
        } else {
            continue;
        }
        if (!ok) {
            LOG4CXX_WARN(logger, "Unreadable trigger of a reminder of event '" << event.getName().toStdString()
                                                                              << "': reminder dropped");
            continue;
        }
        reminder.setEvent(&event);
        event.reminders().append(reminder);
    }
}

void ICalImportFactory::addAlarms(icalcomponent* vevent, Event& event) {
    for (icalcomponent* alarm = icalcomponent_get_first_component(vevent, ICAL_VALARM_COMPONENT); alarm;
         alarm = icalcomponent_get_next_component(vevent, ICAL_VALARM_COMPONENT)) {
        icalproperty* action = first(alarm, ICAL_ACTION_PROPERTY);
        const icalproperty_action kind = action ? icalproperty_get_action(action) : ICAL_ACTION_NONE;
        std::optional<ReminderType> type;
        // DISPLAY and AUDIO become pop-ups and EMAIL becomes email. Every other action is ignored.
        if (kind == ICAL_ACTION_DISPLAY || kind == ICAL_ACTION_AUDIO) type = ReminderType::POP_UP;
        else if (kind == ICAL_ACTION_EMAIL) type = ReminderType::EMAIL;
        if (!type) {
            LOG4CXX_DEBUG(logger, "Alarm without a known action in event '" << event.getName().toStdString() << "': ignored");
            continue;
        }
        icalproperty* trigger = first(alarm, ICAL_TRIGGER_PROPERTY);
        const icaltriggertype value = trigger ? icalproperty_get_trigger(trigger) : icaltriggertype{};
        // A trigger with a valid non-null time is absolute. Otherwise it is relative if its
        // duration is usable. Relative triggers tied to the event's end are dropped, because only
        // triggers before the start are stored.
        const bool absolute = trigger && !icaltime_is_null_time(value.time) && icaltime_is_valid_time(value.time);
        const bool relative = trigger && !absolute && !icaldurationtype_is_bad_duration(value.duration);
        icalparameter* related = trigger ? icalproperty_get_first_parameter(trigger, ICAL_RELATED_PARAMETER) : nullptr;
        if (!trigger || (!absolute && !relative) || (relative && related && icalparameter_get_related(related) == ICAL_RELATED_END)) {
            LOG4CXX_WARN(logger, "Unreadable alarm trigger in event '" << event.getName().toStdString() << "': reminder dropped");
            continue;
        }
        Reminder reminder(*type);
        if (absolute) {
            reminder.setAbsoluteTrigger(instant(toMSecs(trigger, value.time)));
        } else {
            // A trigger of -PT15M is -900 s, which gives 900000 ms before the start. A trigger
            // after the start comes out negative and is clamped to 0, and very large values are
            // clamped to the qint32 maximum.
            const qint64 before = -static_cast<qint64>(icaldurationtype_as_int(value.duration)) * 1000;
            reminder.setRelativeTrigger(static_cast<qint32>(std::clamp<qint64>(before, 0, std::numeric_limits<qint32>::max())));
        }
        reminder.setEvent(&event);
        event.reminders().append(reminder);
    }
}

void ICalImportFactory::addTimeSpace(icalcomponent* vevent, Event& event) {
    icalproperty* dtstart = first(vevent, ICAL_DTSTART_PROPERTY);
    // A VEVENT without DTSTART throws. Its name appears in the message only because addSummary ran
    // before.
    if (!dtstart) throw std::invalid_argument("VEVENT without DTSTART: " + event.getName().toStdString());
    const icaltimetype start = icalproperty_get_dtstart(dtstart);
    const QString tzid = tzidOf(dtstart);
    event.setUtc(icaltime_is_utc(start));
    // DATE values and values without a TZID get an empty zone id. Other TZIDs are stored under
    // their mapped name.
    event.setTzId(start.is_date || tzid.isEmpty() ? QString() : mapTzId(tzid));

    const qint64 startMs = toMSecs(dtstart, start);
    bool allDay = false;
    QDateTime end;

    // An all-day end at local midnight is exclusive: the span ends on the day before.
    auto allDayEnd = [&](qint64 endMs) {
        // With DTSTART on day D, a DTEND of D+1 at midnight ends at 23:59:59.999 on D. A DTEND
        // equal to the start would end before the start, so it becomes the end of its own day. An
        // end not at midnight is kept as it is.
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(endMs, DateUtils::defaultZone());
        if (local.time().hour() != 0 || local.time().minute() != 0) return instant(endMs);
        QDateTime result = endOfLocalDay(local.date().addDays(-1));
        if (result.toMSecsSinceEpoch() < startMs) result = endOfLocalDay(local.date());
        return result;
    };

    // DURATION is used before DTEND. Its end is computed from DTSTART and read with DTSTART's
    // TZID.
    if (icalproperty* duration = first(vevent, ICAL_DURATION_PROPERTY)) {
        const icaltimetype endValue = icaltime_add(start, icalproperty_get_duration(duration));
        const qint64 endMs = toMSecs(dtstart, endValue);
        if (start.is_date) {
            allDay = true;
            end = allDayEnd(endMs);
        } else {
            end = instant(endMs);
        }
    } else if (icalproperty* dtend = first(vevent, ICAL_DTEND_PROPERTY)) {
        const qint64 endMs = toMSecs(dtend, icalproperty_get_dtend(dtend));
        if (start.is_date) {
            allDay = true;
            end = allDayEnd(endMs);
        } else {
            end = instant(endMs);
        }
    } else if (start.is_date) {
        allDay = true;
        end = endOfLocalDay(QDateTime::fromMSecsSinceEpoch(startMs, DateUtils::defaultZone()).date());
    } else {
        // A moment, not a day: it ends where it starts.
        end = instant(startMs);
    }

    auto span = std::make_shared<TimeSpace>(&event);
    span->setAllDay(allDay);
    span->setStartDate(instant(startMs));
    span->setEndDate(end);
    event.setTimeSpace(span);
}

void ICalImportFactory::addRecurrence(icalcomponent* vevent, Event& event) {
    // The rule's own VEVENT: the rule properties only, a DURATION turned into a DTEND.
    icalcomponent* rule = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    IcalComponentPtr owner = makeIcalComponentPtr(rule);
    for (icalproperty* p = icalcomponent_get_first_property(vevent, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(vevent, ICAL_ANY_PROPERTY)) {
        // Only DTSTART, DTEND, RRULE, RDATE, EXDATE and EXRULE are cloned, so the stored rule text
        // holds nothing else from the VEVENT.
        if (isRuleProperty(icalproperty_isa(p))) icalcomponent_add_property(rule, icalproperty_new_clone(p));
    }
    icalproperty* dtstart = first(rule, ICAL_DTSTART_PROPERTY);
    if (!dtstart) throw std::invalid_argument("Recurring VEVENT without DTSTART: " + event.getName().toStdString());
    const icaltimetype start = icalproperty_get_dtstart(dtstart);
    icalproperty* duration = first(vevent, ICAL_DURATION_PROPERTY);
    // A DURATION becomes a DTEND only when there is no DTEND. The DTEND takes DTSTART's TZID
    // parameter so both times are read in the same zone.
    if (!first(rule, ICAL_DTEND_PROPERTY) && duration) {
        icaltimetype end = icaltime_add(start, icalproperty_get_duration(duration));
        icalproperty* dtend = icalproperty_new_dtend(end);
        if (icalparameter* tz = icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER)) {
            icalproperty_add_parameter(dtend, icalparameter_new_clone(tz));
        }
        icalcomponent_add_property(rule, dtend);
    }

    char* raw = icalcomponent_as_ical_string_r(rule);
    QString body = ICalText::prepare(text(raw));
    free(raw);
    for (auto it = altTzIdMap_.cbegin(); it != altTzIdMap_.cend(); ++it) {
        // Only the whole TZID: "Eastern" must not touch "Eastern Standard".
        const QRegularExpression pattern(QStringLiteral("(TZID=\"?)") + QRegularExpression::escape(it.key())
                                         + QStringLiteral("(\"?)(?=[:;,])"));
        // Each mapped TZID in the rule text is replaced by its location name. The lookahead needs
        // ':', ';' or ',' after the optional quote, so only whole ids match. Backslashes in the
        // location name are doubled because QString::replace reads backslash sequences in the
        // replacement as back-references.
        body.replace(pattern, QStringLiteral("\\1") + QString(it.value()).replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
                                  + QStringLiteral("\\2"));
    }
    while (body.endsWith(QLatin1Char('\n')) || body.endsWith(QLatin1Char('\r'))) body.chop(1);

    auto recurrence = std::make_shared<Recurrence>();
    recurrence->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\n") + body + QStringLiteral("\r\nEND:VCALENDAR"));
    // prepare() parses the text, and an unreadable rule throws. Exception dates are merged before
    // the missing end is filled in and commit() writes the changes back.
    recurrence->prepare();
    if (recurrence->isUnreadable()) {
        throw std::invalid_argument("Unreadable recurrence rule of event '" + event.getName().toStdString() + "'");
    }
    recurrence->mergeExDates();
    if (!recurrence->getDtEnd().isValid()) {
        // An all-day series without an end lasts its start day, and resetDateParams is applied
        // after setAllDay.
        if (start.is_date) {
            recurrence->setAllDay(true);
            recurrence->setDtEnd(recurrence->getDtStart());
            recurrence->resetDateParams();
        } else {
            // A timed series without an end keeps its time: each occurrence ends where it starts.
            recurrence->setDtEnd(recurrence->getDtStart());
        }
    }
    recurrence->commit();

    const QString tzid = recurrence->getTzid();
    // An empty id is stored as a null QString. The zone and the UTC flag come from the rule, not
    // from DTSTART.
    event.setTzId(tzid.isEmpty() ? QString() : tzid);
    event.setUtc(recurrence->isUtc());
    event.setRecurrence(recurrence);
}

void ICalImportFactory::handleRecurrenceException(icalcomponent* vevent, Event& event) {
    icalproperty* uidProperty = first(vevent, ICAL_UID_PROPERTY);
    // An exception without a UID, or without a master from this batch that has a rule, keeps its
    // own data and gets no link to a series.
    if (!uidProperty) return;
    icalproperty* recurrenceId = first(vevent, ICAL_RECURRENCEID_PROPERTY);
    // The original start is read with RECURRENCE-ID's own TZID and compared by exact millisecond,
    // so the same exception date is never added twice.
    const QDateTime originalStart = instant(toMSecs(recurrenceId, icalproperty_get_recurrenceid(recurrenceId)));
    const std::shared_ptr<Event> master = recurrenceIdMap_.value(text(icalproperty_get_uid(uidProperty)));
    if (!master || !master->getRecurrence()) return;

    Recurrence& rule = *master->getRecurrence();
    rule.prepare();
    bool listed = false;
    for (const QDateTime& date : rule.getExDates())
        listed = listed || date.toMSecsSinceEpoch() == originalStart.toMSecsSinceEpoch();
    if (!listed) {
        rule.addExDate(originalStart);
        rule.commit();
    }

    event.setOriginalStartDate(originalStart);
    EventSource* masterLink = linkTo(*master, syncSource_);
    const QString masterId = masterLink ? masterLink->getSourceString() : QString();
    event.setOriginalSourceString(masterId);
    EventSource* ownLink = linkTo(event, syncSource_);
    // When the exception's link has the same item id as the master, it is renamed to the master id
    // plus "_" and the original start's day as yyyyMMdd in the default zone. For example "abc"
    // becomes "abc_" followed by the eight digits, and the origin id is derived from that new id.
    if (ownLink && masterLink && !masterId.isEmpty() && ownLink->getSourceString() == masterId) {
        const QString day = originalStart.toTimeZone(DateUtils::defaultZone()).toString(QStringLiteral("yyyyMMdd"));
        const QString itemId = masterId + QLatin1Char('_') + day;
        ownLink->setSourceString(itemId);
        event.setOriginSourceId(createOriginSourceId(itemId));
    }
    addMissingProperties(event, *master);
}

// Only fields the exception lacks are filled. People and the location are copied or cloned, so the
// exception never shares those objects with the master.
void ICalImportFactory::addMissingProperties(Event& exception, const Event& master) {
    if (exception.getAttendees().isEmpty()) {
        for (const EventAttendee& attendee : master.getAttendees()) {
            EventAttendee copy = EventAttendee::copyOf(attendee);
            if (attendee.getPerson()) copy.setPerson(attendee.getPerson()->clone());
            copy.setEvent(&exception);
            exception.attendees().append(copy);
        }
    }
    if (exception.getAuthors().isEmpty()) {
        QList<std::shared_ptr<AbstractPerson>> authors;
        for (const auto& author : master.getAuthors())
            if (author) authors.append(author->clone());
        exception.setAuthors(authors);
    }
    if (exception.getDescription().isEmpty()) exception.setDescription(master.getDescription());
    if (!exception.getLocation() && master.getLocation()) {
        exception.setLocation(std::make_shared<Location>(Location::copyOf(*master.getLocation())));
    }
    if (exception.getName().isEmpty()) exception.setName(master.getName());
    if (exception.getTags().isEmpty()) exception.setTags(master.getTags());
    // A pre or post time of 0 counts as unset, and only a null description counts as missing, so
    // an empty description is kept.
    if (exception.getPreTime() == 0) exception.setPreTime(master.getPreTime());
    if (exception.getPreDescription().isNull()) exception.setPreDescription(master.getPreDescription());
    if (exception.getPostTime() == 0) exception.setPostTime(master.getPostTime());
    if (exception.getPostDescription().isNull()) exception.setPostDescription(master.getPostDescription());
    for (const XProperty& property : master.getXProperties()) {
        // X-properties are matched by name. A copied one gets primary key 0 and points to the
        // exception.
        if (exception.getXProperty(property.getName())) continue;
        XProperty copy = XProperty::copyOf(property);
        copy.setPrimaryKey(0);
        copy.setEvent(&exception);
        exception.xproperties().append(copy);
    }
}

} // namespace brelvo
