/*
 * Converts between Google calendar feed entries and the program's events and calendars, and builds
 * and checks Google feed addresses. toZrnEvent reads an entry in numbered steps into a new Event
 * with one link to the source. toGoogleEventEntry writes an Event into an existing entry in place,
 * so an entry fetched from Google keeps the fields it does not set. Both catch any std::exception
 * and return null, so one bad field drops the whole conversion. Event fields with no Google field
 * travel as extended properties named by the X- constants, and persons are shared through a cache
 * keyed by e-mail.
 */
#include "core/source/google/GoogleTransformation.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/exception/AuthenticationException.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/source/google/CalendarService.h"
#include "core/source/google/ResourceNotFoundException.h"
#include "core/util/CalendarColor.h"
#include "core/util/DateUtils.h"
#include "core/util/Endpoints.h"
#include "core/util/GoogleColor.h"
#include "core/util/StringUtils.h"

#include <QHash>
#include <QRegularExpression>
#include <QTextStream>
#include <log4cxx/logger.h>
#include <iostream>
#include <mutex>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("GoogleTransformation");

// Guards personMap; personFor takes it separately for the lookup and for the insert.
std::mutex personMutex;
// Persons by e-mail address, shared by every converted entry until clearCache.
QHash<QString, std::shared_ptr<AbstractPerson>> personMap;

// Extended-property names read in step 13 of toZrnEvent and written in step 10 of
// toGoogleEventEntry.
const QString PRE_TIME = QStringLiteral("X-BRELVO-PRE-TIME");
const QString POST_TIME = QStringLiteral("X-BRELVO-POST-TIME");
const QString PRE_ACTION = QStringLiteral("X-BRELVO-PRE-ACTION");
const QString POST_ACTION = QStringLiteral("X-BRELVO-POST-ACTION");
const QString ORIGIN_ID = QStringLiteral("X-BRELVO-ORIGIN-ID");
const QString NOEMAIL_ATTENDEES = QStringLiteral("X-BRELVO-NOEMAIL-ATTENDEES");
const QString TAGS = QStringLiteral("X-BRELVO-TAGS");

// Texts longer than MAX_TEXT_LENGTH are cut to that length; shorter ones are kept whole.
QString cut(const QString& text) { return text.size() > GoogleTransformation::MAX_TEXT_LENGTH ? text.left(GoogleTransformation::MAX_TEXT_LENGTH) : text; }

// Attendee answers: the program's status and the Google value, both ways.
struct StatusValue {
    EventStatus status;
    const char* value;
};
// Each table is searched in order and the first match wins; TENTATIVE sits in both because
// attendee and event status share one enum.
constexpr StatusValue ATTENDEE_STATUS[] = {{EventStatus::NEEDS_ACTION, "event.invited"},
                                           {EventStatus::TENTATIVE, "event.tentative"},
                                           {EventStatus::ACCEPTED, "event.accepted"},
                                           {EventStatus::DECLINED, "event.declined"}};
// Statuses missing here, such as NEEDS_ACTION, map to no value, and addGoogleEventStatus then
// leaves the entry's status as it was.
constexpr StatusValue EVENT_STATUS[] = {{EventStatus::CANCELED, "event.canceled"},
                                        {EventStatus::CONFIRMED, "event.confirmed"},
                                        {EventStatus::TENTATIVE, "event.tentative"}};

// nullopt for a value in no row, so the caller keeps the current status.
std::optional<EventStatus> statusOf(const QString& value, const auto& table) {
    for (const StatusValue& row : table) {
        if (value == QLatin1String(row.value)) return row.status;
    }
    return std::nullopt;
}

// An empty string for a status in no row; toGoogleEventEntry logs that case for attendees.
QString valueOf(EventStatus status, const auto& table) {
    for (const StatusValue& row : table) {
        if (row.status == status) return QLatin1String(row.value);
    }
    return {};
}

// The same rule serves both directions, so visibilityOf and transparencyOf find a value by
// building each candidate and comparing.
QString visibilityValue(Visibility v) { return QStringLiteral("event.") + getName(v).toLower(); }
QString transparencyValue(Transparency t) { return QStringLiteral("event.") + getName(t).toLower(); }

Visibility visibilityOf(const QString& value) {
    for (Visibility v : {Visibility::CONFIDENTIAL, Visibility::DEFAULT, Visibility::PRIVATE, Visibility::PUBLIC}) {
        if (value == visibilityValue(v)) return v;
    }
    // An unknown or empty value becomes DEFAULT rather than failing.
    return Visibility::DEFAULT;
}

std::optional<Transparency> transparencyOf(const QString& value) {
    for (Transparency t : {Transparency::OPAQUE, Transparency::TRANSPARENT}) {
        if (value == transparencyValue(t)) return t;
    }
    // nullopt on an unknown value, and toZrnEvent then keeps the link's own transparency.
    return std::nullopt;
}

QTimeZone userZone() { return DateUtils::applicationZone(); }

int parseDecimal(const QString& name, const QString& value) {
    bool ok = false;
    // Surrounding spaces are allowed, so " 15 " gives 15, while "15m" throws
    // std::invalid_argument, which makes toZrnEvent drop the whole entry.
    const int number = value.trimmed().toInt(&ok, 10);
    if (!ok) throw std::invalid_argument(name.toStdString() + " is not a number: " + value.toStdString());
    return number;
}

void readDescriptionAndTags(const QString& text, Event& event, QList<Tag>& tags) {
    // Tags sit in the first '{' to the first '}', split on ';' or ','. "Lunch {work;food}" gives
    // the tags work and food and the description Lunch, and "A {x} B" gives the description "A B".
    // Without an ordered pair, the whole text is the description.
    const qsizetype open = text.indexOf(QLatin1Char('{'));
    const qsizetype close = text.indexOf(QLatin1Char('}'));
    if (open < 0 || close < 0 || open >= close) {
        event.setDescription(cut(text));
        return;
    }
    static const QRegularExpression separators(QStringLiteral("[;,]"));
    QStringList pieces = text.mid(open + 1, close - open - 1).split(separators);
    while (pieces.size() > 1 && pieces.last().isEmpty()) pieces.removeLast();
    for (const QString& piece : pieces) tags.append(Tag(piece));
    QString description = text.left(open).trimmed();
    // Text after the closing brace is appended untrimmed.
    if (close != text.size() - 1) description += text.mid(close + 1);
    event.setDescription(cut(description));
}

Reminder toReminder(const CalendarEventEntry::Reminder& r) {
    // Methods are matched without case; anything but email or sms becomes a pop-up.
    const QString method = r.method.toLower();
    Reminder reminder(method == QLatin1String("email") ? ReminderType::EMAIL
                      : method == QLatin1String("sms") ? ReminderType::SMS
                                                         : ReminderType::POP_UP);
    if (r.absoluteTime) {
        reminder.setAbsoluteTrigger(r.absoluteTime->toDate());
    } else {
        // Minutes become milliseconds, so 15 gives 900000; a reminder with neither time gets a
        // zero offset.
        reminder.setRelativeTrigger(r.minutes.value_or(0) * 60000);
    }
    return reminder;
}

// The rule text of an entry as the recurrence reads it. A VTIMEZONE block stands beside
// the VEVENT, where a calendar keeps it.
QString recurrenceDocument(const QString& rule) {
    // Non-greedy and spanning lines, so each VTIMEZONE block is matched on its own.
    static const QRegularExpression zones(QStringLiteral("BEGIN:VTIMEZONE.*?END:VTIMEZONE\\r?\\n?"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString eventPart = rule;
    QString zonePart;
    QRegularExpressionMatchIterator it = zones.globalMatch(rule);
    while (it.hasNext()) {
        const QString block = it.next().captured(0).trimmed();
        zonePart += block + QLatin1Char('\n');
        eventPart.remove(block);
    }
    eventPart = eventPart.trimmed();
    // The zone blocks go inside VCALENDAR ahead of a VEVENT holding the remaining lines: DTSTART
    // and RRULE lines followed by a zone block come out as VCALENDAR, the zone block, then VEVENT
    // with the DTSTART and RRULE lines.
    return QStringLiteral("BEGIN:VCALENDAR\n") + zonePart + QStringLiteral("BEGIN:VEVENT\n") + eventPart +
           QStringLiteral("\nEND:VEVENT\nEND:VCALENDAR");
}

void readRecurrence(const QString& text, Event& event) {
    // forceRRuleHack adds a one-time rule when the text has none, so the recurrence always has a
    // rule line.
    QString rule = GoogleTransformation::forceRRuleHack(text);
    // An end given as a day means the whole day: its last second in UTC.
    static const QRegularExpression dayUntil(QStringLiteral("UNTIL=(\\d{8})(?![T\\d])"));
    // UNTIL=YYYYMMDD becomes UNTIL=YYYYMMDDT235959Z; a value already followed by T or a digit is
    // left alone.
    rule.replace(dayUntil, QStringLiteral("UNTIL=\\1T235959Z"));
    auto recurrence = std::make_shared<Recurrence>();
    recurrence->setRecurrenceString(recurrenceDocument(rule));
    recurrence->prepare();
    // prepare() runs before isUnreadable and getTzid; an unreadable rule throws, and toZrnEvent
    // then returns null for the entry.
    if (recurrence->isUnreadable()) throw std::invalid_argument("Unreadable recurrence: " + text.toStdString());
    if (!recurrence->getTzid().isEmpty()) event.setTzId(recurrence->getTzid());
    event.setRecurrence(recurrence);
    QDateTime until = recurrence->getUntil();
    // The end of an all-day rule is moved by DateUtils::adjustTime, the counterpart of
    // unadjustTime in step 9 of toGoogleEventEntry.
    if (until.isValid() && recurrence->isAllDay()) {
        DateUtils::adjustTime(&until);
        recurrence->setUntil(until);
    }
    recurrence->commit();
}

void readTimes(const CalendarEventEntry::When& when, Event& event) {
    // An entry with no start gets no TimeSpace.
    if (!when.startTime) return;
    const QDateTime start = when.startTime->toDate();
    // A date-only start or end makes the event all-day.
    const bool allDay = when.startTime->isDateOnly() || (when.endTime && when.endTime->isDateOnly());
    QDateTime end;
    if (when.endTime) {
        end = when.endTime->toDate();
        // A single all-day day D arrives as start D and end D+1 and is stored as D up to the last
        // millisecond of D; a timed end on an all-day event counts as the end of the day before
        // it.
        if (allDay) {
            // Google's all-day end is the day after the last day.
            end = when.endTime->isDateOnly() ? end.addMSecs(-1) : DateUtils::endOfDay(end.addDays(-1));
        }
    } else {
        // With no end, an all-day event lasts to the end of its start day and a timed one has zero
        // length.
        end = allDay ? DateUtils::endOfDay(start) : start;
    }
    auto span = std::make_shared<TimeSpace>(&event);
    span->setAllDay(allDay);
    span->setStartDate(start);
    span->setEndDate(end);
    event.setTimeSpace(span);
}

void setExtendedProperty(CalendarEventEntry& entry, const QString& name, const QString& value) {
    // A property of the same name is removed first, so each name appears once and the last value
    // written wins.
    entry.extendedProperties.removeIf([&name](const CalendarEventEntry::ExtendedProperty& p) { return p.name == name; });
    entry.extendedProperties.append({name, value});
}

bool isAllDay(const Event& event) {
    try {
        // A std::logic_error from isAllday counts as not all-day, so addOriginalEvent then builds
        // the timed instance id.
        return event.isAllday();
    } catch (const std::logic_error&) {
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------------
// Persons

std::shared_ptr<AbstractPerson> GoogleTransformation::personFor(const QString& name, const QString& email) {
    {
        // Looked up by e-mail only, so a later call with the same address and another name gets
        // the first person with its original name.
        std::lock_guard lock(personMutex);
        const auto it = personMap.constFind(email);
        if (it != personMap.constEnd()) return *it;
    }
    // Created outside the lock; the insert replaces any person stored under the same address in
    // the meantime.
    auto person = std::make_shared<RvPerson>(name, email);
    std::lock_guard lock(personMutex);
    personMap.insert(email, person);
    return person;
}

void GoogleTransformation::clearCache() {
    // Persons already handed out stay valid; later lookups build new ones.
    std::lock_guard lock(personMutex);
    personMap.clear();
}

bool GoogleTransformation::containsPerson(const QList<AtomPerson>& persons, const QString& email) {
    // Exact, case-sensitive comparison of the e-mail text.
    return std::any_of(persons.cbegin(), persons.cend(), [&email](const AtomPerson& p) { return p.email == email; });
}

// ---------------------------------------------------------------------------------
// Entry to event

std::shared_ptr<Event> GoogleTransformation::toZrnEvent(const CalendarEventEntry& entry, const std::shared_ptr<SyncSource>& source) {
    // Any std::exception in a step, for instance from parseDecimal or readRecurrence, abandons the
    // entry and returns null; the save task treats null as an illegal answer.
    try {
        auto event = std::make_shared<Event>();
        // 1. Title
        QString title = entry.title ? *entry.title : QStringLiteral("Busy");
        // An entry without a title becomes Busy, and a present but empty title on a private entry
        // gets the localized private title.
        if (entry.title && title.isEmpty() && entry.visibility == QLatin1String("event.private")) {
            title = BConfiguration::getLocaleString(QStringLiteral("event_title.private"));
        }
        event->setName(cut(title));
        // 2. Description and tags
        QList<Tag> tags;
        // Only plain-text content is read; brace tags found there are joined below with those from
        // the TAGS property.
        if (entry.content && entry.contentType == QLatin1String("text")) readDescriptionAndTags(*entry.content, *event, tags);
        // 3. Status
        if (const auto status = statusOf(entry.eventStatus, EVENT_STATUS)) event->setStatus(*status);
        // 4. Authors
        QList<std::shared_ptr<AbstractPerson>> authors;
        for (const AtomPerson& author : entry.authors) {
            // Name and e-mail stand in for each other, so an author with only an e-mail gets it as
            // name and keeps a non-empty cache key.
            const QString name = author.name.isEmpty() ? author.email : author.name;
            const QString email = author.email.isEmpty() ? author.name : author.email;
            authors.append(personFor(name, email));
        }
        event->setAuthors(authors);
        if (!authors.isEmpty()) {
            // The first author counts as both creator and last updater.
            event->setCreatedBy(authors.first());
            event->setLastUpdatedBy(authors.first());
        }
        // 5. Attendees
        QStringList taken;
        QList<EventAttendee> attendees;
        for (const CalendarEventEntry::Who& who : entry.whos) {
            // Skipped: attendees lacking a name or e-mail, repeats of an e-mail already taken,
            // addresses in GROUP_CALENDAR_DOMAIN, and unknown answers.
            if (who.valueString.isEmpty() || who.email.isEmpty() || taken.contains(who.email)) continue;
            if (who.email.contains(QLatin1String(GROUP_CALENDAR_DOMAIN))) continue;
            const auto status = statusOf(who.attendeeStatus, ATTENDEE_STATUS);
            if (!status) continue;
            taken.append(who.email);
            EventAttendee attendee(personFor(who.valueString, who.email));
            attendee.setAttendeeStatus(*status);
            // Types other than optional and required leave the attendee's default role.
            if (who.attendeeType == QLatin1String("event.optional")) attendee.setAttendeeRole(AttendeeRole::OPT_PARTICIPANT);
            else if (who.attendeeType == QLatin1String("event.required")) attendee.setAttendeeRole(AttendeeRole::REQ_PARTICIPANT);
            attendee.setEvent(event.get());
            attendees.append(attendee);
        }
        event->setAttendees(attendees);
        // 6. Location
        for (const CalendarEventEntry::Where& where : entry.wheres) {
            // Only the first non-blank place becomes the location.
            if (where.valueString.trimmed().isEmpty()) continue;
            event->setLocation(std::make_shared<Location>(where.valueString));
            break;
        }
        // 7. Link to the source
        EventSource link(source);
        // The entry id becomes the link's source string, the item id that later updates and
        // deletes fetch.
        link.setSourceString(entry.id);
        if (const auto alternate = entry.link(QStringLiteral("alternate"), QStringLiteral("text/html"))) link.setAlternateSourceString(alternate->href);
        // The sync time is the entry's updated time, passed with its date-only flag.
        link.setEventLastSynchronized(DateUtils::toDate(entry.updated ? std::optional<qint64>(entry.updated->toMillis()) : std::nullopt,
                                                        entry.updated && entry.updated->isDateOnly()));
        link.setVisibility(visibilityOf(entry.visibility));
        if (const auto transparency = transparencyOf(entry.transparency)) link.setTransparency(*transparency);
        link.setEvent(event.get());
        event->addEventSource(link);
        // 8. Exception of a recurring event
        if (entry.originalEvent) {
            // An instance of a recurring event keeps its original start and the address of the
            // recurring entry.
            if (entry.originalEvent->startTime) event->setOriginalStartDate(entry.originalEvent->startTime->toDate());
            event->setOriginalSourceString(entry.originalEvent->href);
        }
        // 9. Reminders
        QList<Reminder> reminders;
        // Entry-level reminders come first, then those of every when.
        if (entry.reminders) {
            for (const auto& r : *entry.reminders) reminders.append(toReminder(r));
        }
        for (const auto& when : entry.whens) {
            for (const auto& r : when.reminders) reminders.append(toReminder(r));
        }
        for (Reminder& r : reminders) r.setEvent(event.get());
        event->setReminders(reminders);
        // 10. Recurrence
        if (entry.recurrence) readRecurrence(*entry.recurrence, *event);
        // 11. Dates
        const auto toDate = [](const std::optional<GoogleDateTime>& value) {
            return DateUtils::toDate(value ? std::optional<qint64>(value->toMillis()) : std::nullopt, value && value->isDateOnly());
        };
        event->setPublishedDate(toDate(entry.published));
        event->setLastModifiedDate(toDate(entry.updated));
        // 12. Times: the last when counts
        if (!entry.whens.isEmpty()) readTimes(entry.whens.last(), *event);
        // 13. Extended properties
        for (const auto& property : entry.extendedProperties) {
            const QString& name = property.name;
            // Property names outside these constants are ignored.
            if (name == ORIGIN_ID) {
                event->setOriginSourceId(property.value);
            } else if (name == PRE_TIME) {
                // A non-numeric PRE_TIME or POST_TIME drops the whole entry.
                event->setPreTime(parseDecimal(name, property.value));
            } else if (name == POST_TIME) {
                event->setPostTime(parseDecimal(name, property.value));
            } else if (name == PRE_ACTION) {
                event->setPreDescription(property.value);
            } else if (name == POST_ACTION) {
                event->setPostDescription(property.value);
            } else if (name == NOEMAIL_ATTENDEES) {
                // Only the first non-empty NOEMAIL value is kept.
                if (!property.value.isEmpty() && !event->getXProperty(name)) {
                    XProperty x(name, property.value);
                    x.setEvent(event.get());
                    event->xproperties().append(x);
                }
            } else if (name == TAGS) {
                // TAGS holds names joined by '|'; empty pieces are dropped.
                for (const QString& piece : property.value.split(QLatin1Char('|'))) {
                    if (!piece.isEmpty()) tags.append(Tag(piece));
                }
            }
        }
        // 14. Defaults
        if (event->getOriginSourceId().isEmpty()) event->setOriginSourceId(BEvent::createOriginSourceId(entry.id));
        // Actions are cleared when their time is zero, matching toGoogleEventEntry, which writes
        // an action only with a positive time.
        if (event->getPreTime() == 0) event->setPreDescription(QString());
        if (event->getPostTime() == 0) event->setPostDescription(QString());
        event->setTags(tags);
        return event;
    } catch (const std::exception& e) {
        std::cerr << "Unable to read Google entry: " << e.what() << std::endl;
        LOG4CXX_DEBUG(logger, "Unable to read Google entry " << entry.id.toStdString() << ": " << e.what());
        return nullptr;
    }
}

// ---------------------------------------------------------------------------------
// Event to entry

CalendarEventEntry* GoogleTransformation::toGoogleEventEntry(Event& event, CalendarEventEntry* entry, const std::shared_ptr<SyncSource>& source,
                                                             const WrittenIds& writtenIds) {
    // Returns the entry it was given, now filled, or null for a null entry or any std::exception,
    // and callers test the result as a bool. The entry is changed in place, so after a failure it
    // holds the steps already done.
    if (!entry) return nullptr;
    try {
        // 1. Title and content
        entry->title = event.getName();
        // A null description is sent as an empty text.
        entry->content = event.getDescription().isNull() ? QString(QLatin1String("")) : event.getDescription();
        entry->contentType = QStringLiteral("text");
        // 2. Location
        entry->wheres.clear();
        // At most one place is written.
        if (event.getLocation()) entry->wheres.append({event.getLocation()->getLocation()});
        // 3. Authors
        entry->authors.clear();
        for (const auto& author : event.getAuthors()) {
            if (!author) continue;
            entry->authors.append(AtomPerson{author->getFirstAndLastName(), author->getPrimaryEmail()});
        }
        // 4. Status
        addGoogleEventStatus(event, *entry);
        // 5. Attendees
        entry->whos.clear();
        // Attendees without an e-mail are left out; an attendee with an empty status is still
        // sent.
        for (const EventAttendee& attendee : event.getAttendees()) {
            const QString email = attendee.getPrimaryEmail();
            if (email.isEmpty()) continue;
            CalendarEventEntry::Who who;
            who.email = email;
            who.valueString = attendee.getFirstAndLastName().isEmpty() ? attendee.getName() : attendee.getFirstAndLastName();
            who.attendeeStatus = valueOf(attendee.getAttendeeStatus(), ATTENDEE_STATUS);
            if (who.attendeeStatus.isEmpty()) LOG4CXX_DEBUG(logger, "No status found for event attendee: " << attendee.getName().toStdString());
            if (attendee.getAttendeeRole() == AttendeeRole::REQ_PARTICIPANT) who.attendeeType = QStringLiteral("event.required");
            else if (attendee.getAttendeeRole() == AttendeeRole::OPT_PARTICIPANT) who.attendeeType = QStringLiteral("event.optional");
            entry->whos.append(who);
        }
        // 6. Times
        entry->whens.clear();
        // Whens are replaced by the single one built from the time span; an event with no span
        // sends none.
        if (const auto span = event.getTimeSpace()) entry->whens.append(zrnTimespaceToGoogleWhen(*span));
        // 7. Reminders
        if (!event.getReminders().isEmpty()) {
            QList<CalendarEventEntry::Reminder> reminders;
            for (const Reminder& r : event.getReminders()) {
                CalendarEventEntry::Reminder reminder;
                const ReminderType type = r.getType().value_or(ReminderType::POP_UP);
                // Pop-ups and a missing type go out as alert.
                reminder.method = type == ReminderType::EMAIL ? QStringLiteral("email") : type == ReminderType::SMS ? QStringLiteral("sms") : QStringLiteral("alert");
                if (r.getAbsoluteTrigger().isValid()) reminder.absoluteTime = GoogleDateTime::ofInstant(r.getAbsoluteTrigger(), userZone());
                else reminder.minutes = r.getRelativeTrigger() / 60000;
                reminders.append(reminder);
            }
            entry->reminders = reminders;
        }
        // 8. Link
        if (const EventSource* link = event.getEventSourceOnCalendar(*source)) {
            entry->id = link->getSourceString();
            entry->visibility = visibilityValue(link->getVisibility());
            entry->transparency = transparencyValue(link->getTransparency());
        }
        // 9. Recurrence, without the service's own lines around it
        if (event.isRecurring()) {
            // The event's rule is prepared but only a copy is changed, so the event keeps its
            // DTSTAMP and its adjusted end.
            event.getRecurrence()->prepare();
            Recurrence copy(*event.getRecurrence());
            copy.removeDTStamp();
            QDateTime until = copy.getUntil();
            if (until.isValid() && copy.isAllDay()) {
                // Undoes, for all-day rules, the adjustTime applied in readRecurrence.
                DateUtils::unadjustTime(&until);
                copy.setUntil(until);
            }
            copy.commit();
            QString text = copy.getRecurrenceString();
            // Only the lines inside the VEVENT wrapper are sent; recurrenceDocument wraps them
            // again when they are read back.
            static const QRegularExpression head(QStringLiteral("BEGIN:VCALENDAR\\s*BEGIN:VEVENT\\s*"));
            static const QRegularExpression tail(QStringLiteral("\\s*END:VEVENT\\s*END:VCALENDAR"));
            text.remove(head);
            text.remove(tail);
            entry->recurrence = text;
        }
        // 10. Extended properties
        if (!event.getOriginSourceId().isEmpty()) setExtendedProperty(*entry, ORIGIN_ID, event.getOriginSourceId());
        if (!event.getTags().isEmpty()) {
            QStringList names;
            for (const Tag& tag : event.getTags()) names.append(tag.getName());
            setExtendedProperty(*entry, TAGS, names.join(QLatin1Char('|')));
        }
        // Action texts travel only together with a positive time.
        if (event.getPreTime() > 0) {
            setExtendedProperty(*entry, PRE_TIME, QString::number(event.getPreTime()));
            if (!event.getPreDescription().isNull()) setExtendedProperty(*entry, PRE_ACTION, event.getPreDescription());
        }
        if (event.getPostTime() > 0) {
            setExtendedProperty(*entry, POST_TIME, QString::number(event.getPostTime()));
            if (!event.getPostDescription().isNull()) setExtendedProperty(*entry, POST_ACTION, event.getPostDescription());
        }
        // X-properties go out under their own names and can replace a property written above that
        // has the same name.
        for (const XProperty& x : event.getXProperties()) setExtendedProperty(*entry, x.getName(), x.getValue());
        // 11. Notifications
        entry->sendEventNotifications = event.isNotifyOnSync();
        // 12. Exception of a recurring event
        if (event.getOriginalPK() != -1) addOriginalEvent(event, *entry, *source, writtenIds);
        return entry;
    } catch (const std::exception& e) {
        std::cerr << "Exception Error: " << e.what() << std::endl;
        LOG4CXX_DEBUG(logger, "Exception Error: " << e.what());
        return nullptr;
    }
}

Event& GoogleTransformation::fixEventSourceAfterExceptionError(Event& event, const CalendarEventEntry& entry, const SyncSource& source) {
    // Used when an insert answer cannot be read back: the link gets the answer's id, and its
    // update time when present.
    if (EventSource* link = event.getEventSourceOnCalendar(source)) {
        link->setSourceString(entry.id);
        if (entry.updated) link->setEventLastSynchronized(entry.updated->toDate());
    }
    return event;
}

void GoogleTransformation::addOriginalEvent(const Event& event, CalendarEventEntry& entry, const SyncSource& source, const WrittenIds& writtenIds) {
    const std::shared_ptr<Event> master = BEvent::getInstance().loadEventOnPK(event.getOriginalPK());
    // Throws std::runtime_error when the recurring event is not stored or has no link on this
    // source.
    if (!master) throw std::runtime_error("Recurring event " + std::to_string(event.getOriginalPK()) + " not found");
    const EventSource* masterLink = master->getEventSourceOnCalendar(source);
    if (!masterLink) throw std::runtime_error("Recurring event " + std::to_string(event.getOriginalPK()) + " has no Google link");
    QString masterId = masterLink->getSourceString();
    // When the link holds no id yet, the id this task received when inserting that event is used,
    // if there is one.
    if (masterId.isEmpty()) masterId = writtenIds.value(event.getOriginalPK());
    CalendarEventEntry::OriginalEvent original;
    if (!masterId.isEmpty()) {
        original.href = masterId;
        // The id is the text after the last '/', or the whole href when it has no '/'.
        original.id = masterId.mid(masterId.lastIndexOf(QLatin1Char('/')) + 1);
    }
    const QDateTime start = event.getOriginalStartDate();
    QString rendered;
    if (start.isValid()) {
        const QDateTime local = start.toTimeZone(userZone());
        if (isAllDay(event)) {
            // All-day: the local date as yyyyMMdd.
            rendered = local.date().toString(QStringLiteral("yyyyMMdd"));
            original.startTime = GoogleDateTime::ofDate(local.date());
        } else {
            // The id Google gives an instance: the master's id, "_" and the UTC start.
            rendered = start.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
            original.startTime = GoogleDateTime::ofInstant(start, userZone());
        }
    }
    entry.originalEvent = original;
    // For a recurring entry ".../abc", the instance id reads ".../abc_YYYYMMDDTHHMMSSZ" for a
    // timed start and ".../abc_YYYYMMDD" for an all-day one; with no valid start it ends in '_'.
    entry.id = masterId + QLatin1Char('_') + rendered;
    // Applied again after the original event is set; an unmapped status leaves the entry's value.
    addGoogleEventStatus(event, entry);
}

void GoogleTransformation::addGoogleEventStatus(const Event& event, CalendarEventEntry& entry) {
    const QString value = valueOf(event.getStatus(), EVENT_STATUS);
    if (!value.isEmpty()) entry.eventStatus = value;
}

QString GoogleTransformation::forceRRuleHack(const QString& recurrence) {
    // Returns the text unchanged as soon as a line's key, the part before the first ';', starts
    // with RRULE. Otherwise RRULE:FREQ=DAILY;COUNT=1 is placed before the first BEGIN line, or
    // appended at the end, and lines are rejoined with '\n' without their '\r'.
    const QStringList lines = recurrence.split(QLatin1Char('\n'));
    QString result;
    bool inserted = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        // A trailing newline leaves an empty last piece, which is not copied.
        if (i == lines.size() - 1 && line.isEmpty()) break;
        const QString key = line.section(QLatin1Char(';'), 0, 0).trimmed();
        if (key.startsWith(QLatin1String("RRULE"))) return recurrence;
        if (!inserted && key.startsWith(QLatin1String("BEGIN"))) {
            result += QStringLiteral("RRULE:FREQ=DAILY;COUNT=1\n");
            inserted = true;
        }
        result += line + QLatin1Char('\n');
    }
    // Dates only and no zone block: the rule goes last.
    if (!inserted) result += QStringLiteral("RRULE:FREQ=DAILY;COUNT=1\n");
    return result;
}

CalendarEventEntry::When GoogleTransformation::zrnTimespaceToGoogleWhen(const TimeSpace& span) {
    // Times are written in the application's zone.
    const QTimeZone zone = userZone();
    CalendarEventEntry::When when;
    const QDateTime start = span.getStartDate();
    const QDateTime end = span.getEndDate();
    // All-day spans send dates with an end one day past the last day: a span on the single day D
    // becomes D to D+1, the form readTimes reads back.
    if (span.isAllDay()) {
        const QDate first = start.toTimeZone(zone).date();
        const QDate last = end.isValid() ? end.toTimeZone(zone).date() : first;
        when.startTime = GoogleDateTime::ofDate(first);
        when.endTime = GoogleDateTime::ofDate(last.addDays(1));
    } else {
        when.startTime = GoogleDateTime::ofInstant(start, zone);
        if (end.isValid()) {
            when.endTime = GoogleDateTime::ofInstant(end, zone);
        } else {
            const QDateTime local = start.toTimeZone(zone);
            // With no end, the span ends at the last millisecond of the start's local day.
            when.endTime = GoogleDateTime::ofInstant(QDateTime(local.date(), QTime(23, 59, 59, 999), zone), zone);
        }
    }
    return when;
}

// ---------------------------------------------------------------------------------
// Addresses

QString GoogleTransformation::feedsBaseWithoutScheme() {
    // Host and path come from Endpoints; testURL and validateURL look for this text inside an
    // address, whatever its scheme.
    return Endpoints::get(QStringLiteral("google.calendar.host")) + QStringLiteral("/calendar/feeds/");
}

QString GoogleTransformation::feedsBase() {
    return Endpoints::get(QStringLiteral("google.calendar.scheme")) + QStringLiteral("://") + feedsBaseWithoutScheme();
}

QString GoogleTransformation::parseUrl(const QString& address, const QString& id) {
    QString result = address;
    // An empty address becomes the user's private full feed.
    if (result.isEmpty()) result = feedsBase() + id + QStringLiteral("/private/full");
    // The first "basic" anywhere cuts off the rest, so ".../private/basic" and
    // ".../private/basic?x=1" both become ".../private/full".
    const qsizetype basic = result.indexOf(QLatin1String("basic"));
    if (basic >= 0) result = result.left(basic) + QStringLiteral("full");
    return result;
}

QUrl GoogleTransformation::toUrl(const QString& address, const QString& id) {
    const QString text = parseUrl(address, id);
    const QUrl url(text, QUrl::StrictMode);
    // Needs a strict parse, an http or https scheme and a host; otherwise std::invalid_argument
    // carries at most 200 characters of the text.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) || url.host().isEmpty()) {
        throw std::invalid_argument("Not a Google address: " + StringUtils::trim(text).left(200).toStdString());
    }
    return url;
}

bool GoogleTransformation::testURL(const QUrl& address) {
    return address.toString().contains(feedsBaseWithoutScheme());
}

std::optional<AccessLevel> GoogleTransformation::validateURL(const QString& address, const QString& userName, const QString& password) {
    try {
        const QUrl url(address, QUrl::StrictMode);
        // A failed strict parse or a missing scheme throws here and ends as nullopt in the catch
        // below.
        if (!url.isValid() || url.scheme().isEmpty()) throw std::invalid_argument("Not an address");
        // Addresses outside the feeds path give nullopt without contacting Google.
        if (!url.toString().contains(feedsBaseWithoutScheme())) return std::nullopt;
        return validateURL(url, userName, password);
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Invalid Google URL " << e.what());
        return std::nullopt;
    }
}

std::optional<AccessLevel> GoogleTransformation::validateURL(const QUrl& address, const QString& userName, const QString& password) {
    if (address.isEmpty() || !testURL(address)) return std::nullopt;
    try {
        CalendarService service(QStringLiteral("AccessLevelCalendar"));
        // Signs in whenever a user name is given, even with an empty password; otherwise the feed
        // is read anonymously.
        if (!userName.isEmpty()) service.setUserCredentials(userName, password);
        const CalendarFeed feed = service.getCalendarFeed(address.toString(QUrl::FullyEncoded));
        // With posting rights: OWNER when the user is an author; with contributors listed,
        // CONTRIBUTOR only for a listed user and EDITOR otherwise; with none listed, EDITOR.
        if (feed.getCanPost()) {
            if (containsPerson(feed.authors, userName)) return AccessLevel::OWNER;
            if (feed.contributors.isEmpty()) return AccessLevel::EDITOR;
            return containsPerson(feed.contributors, userName) ? AccessLevel::CONTRIBUTOR : AccessLevel::EDITOR;
        }
        // Without posting rights, free-busy addresses give FREEBUSY and all others READ.
        return address.toString().contains(QLatin1String("/free-busy")) ? AccessLevel::FREEBUSY : AccessLevel::READ;
    } catch (const ResourceNotFoundException& e) {
        LOG4CXX_DEBUG(logger, "Cannot access the calendar you requested " << e.what());
        return AccessLevel::NONE;
    } catch (const ServiceException& e) {
        LOG4CXX_DEBUG(logger, "Service Not Available at this time " << e.what());
        return std::nullopt;
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Unable to Vuzivad to Google " << e.what());
        return std::nullopt;
    }
}

std::shared_ptr<BrCalendar> GoogleTransformation::toCalendar(const CalendarFeed::Entry& entry, const std::shared_ptr<Account>& account) {
    // Builds an enabled, syncing calendar that holds one new GOOGLE source for the account.
    auto source = std::make_shared<SyncSource>();
    source->setCalendarType(CalendarType::GOOGLE);
    source->setSyncType(SyncType::SYNC);
    source->setCalSyncState(CalSyncState::ACTIVE);
    source->setHashValue(0);
    source->setShared(false);
    source->setAccount(account);
    source->setName(StringUtils::removeHTMLFromString(entry.title.value_or(QString(QLatin1String("")))));
    const auto feedLink = entry.link(QStringLiteral("alternate"), QStringLiteral("application/atom+xml"));
    // Without an atom alternate link, the address is built from the login.
    source->setSource(parseUrl(feedLink ? feedLink->href : QString(), account ? account->getLogin() : QString()));
    source->checkIfGoogleDefault();
    std::optional<AccessLevel> level;
    // The level is matched by enum name against the upper-cased text, and the loop keeps the last
    // match.
    for (AccessLevel candidate : accessLevelValues()) {
        if (getName(candidate) == entry.accessLevel.toUpper()) level = candidate;
    }
    // An unknown level throws ServiceException, which reaches the caller of listCalendars.
    if (!level) throw ServiceException(200, QStringLiteral("Unknown access level of a Google calendar: ") + entry.accessLevel);
    source->setAccessLevel(*level);
    if (entry.summary) source->setDescription(StringUtils::removeHTMLFromString(*entry.summary));
    if (entry.published) source->setPublishedDate(entry.published->toDate());
    if (entry.updated) source->setLastUpdated(entry.updated->toDate());

    auto calendar = std::make_shared<BrCalendar>(source->getName());
    calendar->setEnabled(true);
    calendar->setSyncEnabled(true);
    calendar->setModifiedSinceLastSync(false);
    calendar->setFacebookEnabled(false);
    calendar->setIsFeatured(false);
    calendar->setDefault(false);
    calendar->setTags({});
    calendar->setSyncSources({source});
    // The source points back to the calendar that holds it.
    source->setCalendar(calendar);

    static const QRegularExpression hexColour(QStringLiteral("^#([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = hexColour.match(entry.color.trimmed());
    if (match.hasMatch()) {
        // "#RRGGBB" becomes the opaque 0xFFRRGGBB; any other text, the empty one included, gives
        // the default colour.
        const quint32 rgb = match.captured(1).toUInt(nullptr, 16);
        calendar->setColor(getBrelvoColor(RgbColor::fromArgb(0xFF000000u | rgb)));
    } else {
        calendar->setColor(color(CalendarColor::DEFAULT));
    }
    return calendar;
}

RgbColor GoogleTransformation::getBrelvoColor(const RgbColor& value) {
    // The first Google colour with an equal value decides: its same-named calendar colour is used
    // when one exists, otherwise the default; a value matching no Google colour also gives the
    // default.
    for (GoogleColor google : googleColorValues()) {
        if (color(google) == value) {
            if (const auto match = calendarColorFromName(getName(google))) return color(*match);
            break;
        }
    }
    return color(CalendarColor::DEFAULT);
}

} // namespace brelvo
