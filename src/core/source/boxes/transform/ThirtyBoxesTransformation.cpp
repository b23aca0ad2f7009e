/*
 * Translates between 30Boxes event records and the program's Event model in both directions.
 * toZrnEvent builds an Event with either a recurrence read from the record's iCal text or a plain
 * time span, and links it to the sync source. toThirtyBoxesEvent fills a record from an Event's
 * time span or recurrence, tags, location and visibility. Timed values are shifted between the
 * user's 30Boxes zone and the application zone; all-day values pass unshifted. Location travels in
 * the notes inside the first square brackets, and blanks in tag names become underscores for
 * 30Boxes.
 */
#include "core/source/boxes/transform/ThirtyBoxesTransformation.h"

#include "core/business/BEvent.h"
#include "core/model/Tag.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/EventSource.h"
#include "core/model/event/Location.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/boxes/ThirtyBoxesEvent.h"
#include "core/util/DateUtils.h"

#include <QHash>
#include <cstdlib>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ThirtyBoxesTransformation");

// Tag added once to every event that 30Boxes marks as an invitation.
const QString INVITATION_TAG = QStringLiteral("30bInvite");

qint64 offsetMillis(const QTimeZone& zone, const QDateTime& date) {
    // An invalid zone counts as offset 0.
    if (!zone.isValid()) return 0;
    return qint64(zone.offsetFromUtc(date)) * 1000;
}

// The repeat type sent for each frequency that 30Boxes knows.
const QHash<int, QString>& repeatTypes() {
    // Frequencies not in this table are sent as "no" in toThirtyBoxesEvent.
    static const QHash<int, QString> table = {{static_cast<int>(Frequency::DAILY), QStringLiteral("daily")},
                                              {static_cast<int>(Frequency::WEEKLY), QStringLiteral("weekly")},
                                              {static_cast<int>(Frequency::MONTHLY), QStringLiteral("monthly")},
                                              {static_cast<int>(Frequency::YEARLY), QStringLiteral("yearly")}};
    return table;
}

Tag plainTag(const QString& name) {
    Tag tag(name);
    tag.setEnabled(true);
    tag.setCalendarTag(false);
    tag.setFacebookTag(false);
    return tag;
}

// Drops the first six characters, the length of "RRULE:", and keeps the rest of the first line.
// "RRULE:FREQ=WEEKLY;INTERVAL=2\n..." gives "FREQ=WEEKLY;INTERVAL=2".
QString ruleBody(const QString& repeatICal) {
    const QString trimmed = repeatICal.trimmed();
    const qsizetype lineEnd = trimmed.indexOf(QLatin1Char('\n'));
    QString rule = trimmed.mid(6, lineEnd < 0 ? -1 : lineEnd - 6);
    return rule.trimmed();
}

// The rule read from the record's repetition text; none when no rule can be made from it.
// The service's own repeat type stands in then, so an unreadable text never becomes an
// invented daily series.
std::shared_ptr<Recurrence> readRule(const ThirtyBoxesEvent& record) {
    const QString body = ruleBody(record.getRepeatICal());
    auto rule = std::make_shared<Recurrence>();
    // The rule text is wrapped in a minimal calendar so that Recurrence can read it as one event's
    // rule.
    rule->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nRRULE:") + body + QStringLiteral("\r\nEND:VEVENT\r\nEND:VCALENDAR"));
    rule->prepare();
    if (!rule->isUnreadable()) return rule;
    LOG4CXX_WARN(logger, "RRString=" << body.toStdString() << " of 30Boxes event " << record.getEventId() << " cannot be read");
    // The fallback is built from the repeat type alone, so interval, days and similar detail of
    // the original text are lost.
    const QString type = record.getRepeatType().toUpper();
    if (type != QLatin1String("DAILY") && type != QLatin1String("WEEKLY") && type != QLatin1String("MONTHLY") && type != QLatin1String("YEARLY")) {
        return nullptr;
    }
    rule = std::make_shared<Recurrence>();
    rule->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nRRULE:FREQ=") + type + QStringLiteral("\r\nEND:VEVENT\r\nEND:VCALENDAR"));
    rule->prepare();
    return rule->isUnreadable() ? nullptr : rule;
}

QDateTime allDayEnd(const ThirtyBoxesEvent& record) {
    // An all-day record without an end covers its start day.
    return DateUtils::endOfDay(record.getEventEnd().isValid() ? record.getEventEnd() : record.getEventStart());
}

void addRecurrence(Event& event, const ThirtyBoxesEvent& record, std::shared_ptr<Recurrence> rule, const QTimeZone& userZone) {
    const bool allDay = record.getIsAllDayEvent();
    // All-day values are used as read from the record; timed values are moved into the application
    // zone.
    if (allDay) rule->setAllDay(true);
    const QDateTime start = allDay ? record.getEventStart() : ThirtyBoxesTransformation::toApplicationDate(record.getEventStart(), userZone);
    const QDateTime end = allDay ? allDayEnd(record) : ThirtyBoxesTransformation::toApplicationDate(record.getEventEnd(), userZone);
    rule->setDtStart(start);
    // A timed record without an end gives an invalid end, which is then not set.
    if (end.isValid()) rule->setDtEnd(end);
    if (record.getRepeatEnd().isValid()) {
        rule->setUntil(allDay ? record.getRepeatEnd() : ThirtyBoxesTransformation::toApplicationDate(record.getRepeatEnd(), userZone));
    }
    if (record.getSkipDates() && !record.getSkipDates()->isEmpty()) {
        QList<QDateTime> dates;
        for (const QDateTime& date : *record.getSkipDates()) dates.append(allDay ? date : ThirtyBoxesTransformation::toApplicationDate(date, userZone));
        rule->addExDate(dates, false);
    }
    // Run after all dates are set and before commit.
    if (allDay) {
        rule->resetStartDateParams();
        rule->resetEndDateParams();
        rule->resetExDateParams();
    }
    // Committed before being attached, so the event receives the finished rule.
    rule->commit();
    event.setRecurrence(rule);
}

void addTimeSpace(Event& event, const ThirtyBoxesEvent& record, const QTimeZone& userZone) {
    auto span = std::make_shared<TimeSpace>(&event);
    if (record.getIsAllDayEvent()) {
        span->setAllDay(true);
        span->setStartDate(record.getEventStart());
        span->setEndDate(allDayEnd(record));
    } else {
        span->setStartDate(ThirtyBoxesTransformation::toApplicationDate(record.getEventStart(), userZone));
        span->setEndDate(ThirtyBoxesTransformation::toApplicationDate(record.getEventEnd(), userZone));
    }
    event.setTimeSpace(span);
}

// libical's _r function returns a heap string owned by the caller, freed here after copying.
QString ruleText(const Recurrence& rule) {
    icalrecurrencetype recur = rule.getRecur();
    char* raw = icalrecurrencetype_as_string_r(&recur);
    const QString text = raw ? QString::fromUtf8(raw) : QString();
    std::free(raw);
    return text;
}

} // namespace

// Adds the application zone's offset minus the user zone's, both taken at `date`. With a user zone
// at -5h and an application zone at +1h, the value moves 6 hours later. Invalid input gives an
// invalid result, and an invalid user zone leaves the value unchanged.
QDateTime ThirtyBoxesTransformation::toApplicationDate(const QDateTime& date, const QTimeZone& userZone) {
    if (!date.isValid()) return {};
    if (!userZone.isValid()) return date;
    return date.addMSecs(offsetMillis(DateUtils::applicationZone(), date) - offsetMillis(userZone, date));
}

// Inverse of toApplicationDate: subtracts the same difference, so 6 hours earlier in that example.
QDateTime ThirtyBoxesTransformation::toBoxesDate(const QDateTime& date, const QTimeZone& userZone) {
    if (!date.isValid()) return {};
    if (!userZone.isValid()) return date;
    return date.addMSecs(offsetMillis(userZone, date) - offsetMillis(DateUtils::applicationZone(), date));
}

std::shared_ptr<Event> ThirtyBoxesTransformation::toZrnEvent(const ThirtyBoxesEvent& record, const std::shared_ptr<SyncSource>& source,
                                                             const QTimeZone& userZone) {
    auto event = std::make_shared<Event>();
    // The store files a changed event under this field: it must name the source's calendar.
    if (source->getCalendar()) event->setCalendarField(source->getCalendar());
    if (!record.getSummary().isNull()) event->setName(record.getSummary());
    if (record.getLastUpdated().isValid()) event->setLastModifiedDate(record.getLastUpdated());
    if (!record.getNotes().isNull()) {
        event->setDescription(record.getNotes());
        // The text between the first '[' and the first ']' of the notes becomes the location; the
        // notes themselves keep the brackets.
        const QString location = getLocationFromDescription(record.getNotes());
        if (!location.isNull()) event->setLocation(std::make_shared<Location>(location));
    }
    if (record.getTags()) {
        QList<Tag> tags;
        // Underscores become blanks; toThirtyBoxesEvent turns blanks back into underscores.
        for (QString name : *record.getTags()) tags.append(plainTag(name.replace(QLatin1Char('_'), QLatin1Char(' '))));
        event->setTags(tags);
    }

    // A record without repeat text, or whose text and repeat type both fail to read, becomes a
    // single time span.
    std::shared_ptr<Recurrence> rule = record.getRepeatICal().isNull() ? nullptr : readRule(record);
    if (rule) {
        addRecurrence(*event, record, rule, userZone);
    } else {
        addTimeSpace(*event, record, userZone);
    }

    EventSource link(source);
    // The source string is "<source>-<event id>", and the origin id is derived from it.
    link.setSourceString(getThirtyBoxesEventSourceString(*source, record));
    event->setOriginSourceId(BEvent::createOriginSourceId(link.getSourceString()));
    // Any privacy value other than "shared" or "private" leaves the link's visibility as
    // constructed.
    if (record.getPrivacy().isNull()) {
        link.setVisibility(Visibility::DEFAULT);
    } else if (record.getPrivacy() == QLatin1String("shared")) {
        link.setVisibility(Visibility::PUBLIC);
    } else if (record.getPrivacy() == QLatin1String("private")) {
        link.setVisibility(Visibility::PRIVATE);
    }
    // Uses the record's change time, so the link counts as synchronized as of that change.
    link.setEventLastSynchronized(event->getLastModifiedDate());
    if (record.getIsInvitation()) {
        link.setInvitation(true);
        const Tag invite = plainTag(INVITATION_TAG);
        bool present = false;
        // The invitation tag is appended only when no tag already equals it, so a repeated read
        // adds it once.
        for (const Tag& tag : event->getTags()) present = present || tag.equals(invite);
        if (!present) event->tags().append(invite);
    }
    // The link points at the event it is added to.
    link.setEvent(event.get());
    event->addEventSource(link);
    return event;
}

void ThirtyBoxesTransformation::toThirtyBoxesEvent(Event& event, ThirtyBoxesEvent& record, const SyncSource& source, const QTimeZone& userZone) {
    if (!event.getName().isNull()) record.setSummary(event.getName());
    // Notes are always set: an empty string when there is no description.
    QString notes = event.getDescription().isNull() ? QString(QLatin1String("")) : event.getDescription();
    if (event.getLocation() && !event.getLocation()->getLocation().trimmed().isEmpty()) {
        notes = insertLocationToDescription(notes, event.getLocation()->getLocation().trimmed());
    }
    record.setNotes(notes);

    // A time span wins over a recurrence when the event has both.
    if (const std::shared_ptr<TimeSpace> span = event.getTimeSpace()) {
        if (span->isAllDay()) {
            record.setIsAllDayEvent(true);
            record.setEventStart(span->getStartDate());
            record.setEventEnd(span->getEndDate());
        } else {
            record.setEventStart(toBoxesDate(span->getStartDate(), userZone));
            record.setEventEnd(toBoxesDate(span->getEndDate(), userZone));
        }
    } else if (event.isRecurring()) {
        Recurrence& rule = *event.getRecurrence();
        // The rule must be prepared before it is read; an unreadable rule stops the conversion,
        // and the record is left partly filled.
        rule.prepare();
        if (rule.isUnreadable()) {
            throw std::invalid_argument("The repetition rule of '" + event.getName().toStdString() + "' cannot be read; it is not sent to 30Boxes");
        }
        const bool allDay = rule.isAllDay();
        record.setIsAllDayEvent(allDay);
        record.setEventStart(allDay ? rule.getDtStart() : toBoxesDate(rule.getDtStart(), userZone));
        record.setEventEnd(allDay ? rule.getDtEnd() : toBoxesDate(rule.getDtEnd(), userZone));
        const QString text = ruleText(rule);
        LOG4CXX_DEBUG(logger, "original repeat Ical string (before trim and pushed to 30): " << text.toStdString());
        // EXDATE and UNTIL are removed from the rule text because they travel separately as skip
        // dates and repeat end.
        record.setRepeatICal(reconstructRRuleString(text));
        const QDateTime until = rule.getUntil();
        if (until.isValid()) record.setRepeatEnd(until);
        const QList<QDateTime> exDates = rule.getExDates();
        if (!exDates.isEmpty()) {
            QList<QDateTime> skipDates;
            for (const QDateTime& date : exDates) skipDates.append(allDay ? date : toBoxesDate(date, userZone));
            record.setSkipDates(skipDates);
        }
        // Frequencies outside the four that 30Boxes knows are sent as "no".
        record.setRepeatType(repeatTypes().value(static_cast<int>(rule.getFrequency()), QStringLiteral("no")));
    } else {
        LOG4CXX_WARN(logger, event.getName().toStdString() << " has no timespace nor recurrence");
    }

    QStringList tags;
    // Blanks become underscores because the tags field is blank-separated.
    for (const Tag& tag : event.getTags()) tags << QString(tag.getName()).replace(QLatin1Char(' '), QLatin1Char('_'));
    record.setTags(tags);

    if (const EventSource* link = event.getEventSourceOnCalendar(source)) {
        if (link->getVisibility() == Visibility::PUBLIC) record.setPrivacy(QStringLiteral("shared"));
        else if (link->getVisibility() == Visibility::PRIVATE) record.setPrivacy(QStringLiteral("private"));
        // The record's id is set only for an event already linked to this source with a source
        // string; otherwise the record keeps its current id.
        if (!link->getSourceString().isEmpty()) record.setEventId(getThirtyBoxesIdFromEventSource(*link));
    }
}

// Uses the first '[' and the first ']': "Lunch [Cafe] x" gives "Cafe". A null string means no
// bracket pair; "[]" gives an empty but non-null string.
QString ThirtyBoxesTransformation::getLocationFromDescription(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (open < 0 || close < 0 || open > close) return {};
    return text.mid(open + 1, close - open - 1);
}

QString ThirtyBoxesTransformation::insertLocationToDescription(const QString& text, const QString& location) {
    const qsizetype open = text.indexOf(QLatin1Char('['));
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    // Replaces the text between the first bracket pair: "Lunch [Old]" with "Cafe" gives "Lunch
    // [Cafe]". Without a pair, "Lunch" gives "Lunch[Cafe]".
    if (open >= 0 && close >= 0 && open < close) return text.left(open + 1) + location + text.mid(close);
    return text + QLatin1Char('[') + location + QLatin1Char(']');
}

qint32 ThirtyBoxesTransformation::getThirtyBoxesIdFromEventSource(const EventSource& link) {
    // Skips the source name and its '-': with source "boxes", "boxes-123" gives 123. Without a
    // sync source the whole string is parsed.
    const qsizetype prefix = link.getSyncSource() ? link.getSyncSource()->getSource().size() + 1 : 0;
    const QString idText = link.getSourceString().mid(prefix);
    bool ok = false;
    const qint32 id = idText.toInt(&ok, 10);
    if (!ok) throw std::invalid_argument("Not a 30Boxes event id: \"" + idText.toStdString() + "\"");
    return id;
}

QString ThirtyBoxesTransformation::getThirtyBoxesEventSourceString(const SyncSource& source, const ThirtyBoxesEvent& record) {
    return source.getSource() + QLatin1Char('-') + QString::number(record.getEventId());
}

QString ThirtyBoxesTransformation::reconstructRRuleString(const QString& ruleText) {
    QString result = QStringLiteral("RRULE:");
    // Keeps every part except EXDATE and UTIL, each followed by ';'.
    // "FREQ=WEEKLY;UNTIL=20081231T000000;BYDAY=MO" gives "RRULE:FREQ=WEEKLY;BYDAY=MO;".
    for (const QString& part : ruleText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("EXDATE=")) || part.startsWith(QLatin1String("UNTIL="))) continue;
        result += part + QLatin1Char(';');
    }
    return result;
}

} // namespace brelvo
