/*
 * Holds a recurrence as iCalendar text and parses it into a VCALENDAR tree plus a libical
 * recurrence struct that the setters edit. setRecurrenceString stores the text, and prepare parses
 * it; when parsing fails it falls back to a daily rule and marks the text unreadable. Setters
 * change recur_ and the tree, storeRecur rewrites the RRULE, and commit turns the tree back into
 * recurrenceString_ unless the text was unreadable. Accessors that go through requirePrepared or
 * vEvent throw std::logic_error until prepare has run. Expansion runs from periods to
 * getOccurrences to getTimeSpaces and isInRange, turning libical's iteration into UTC millisecond
 * spans.
 */
#include "core/model/event/Recurrence.h"

#include "core/business/BrTimeZoneFactory.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/ICalText.h"

#include <QSet>
#include <algorithm>
#include <cstdlib>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("Recurrence");

const QString DTSTART = QStringLiteral("DTSTART");
const QString DTEND = QStringLiteral("DTEND");
const QString RRULE = QStringLiteral("RRULE");
const QString EXDATE = QStringLiteral("EXDATE");
const QString DURATION = QStringLiteral("DURATION");
const QString VALUE = QStringLiteral("VALUE");
const QString TZID = QStringLiteral("TZID");
const QString VEVENT = QStringLiteral("VEVENT");
const QString VCALENDAR = QStringLiteral("VCALENDAR");
// Milliseconds in 24 hours; used to widen search windows and to size all-day spans.
constexpr qint64 DAY_MS = 86400000;

QTimeZone applicationZone() { return DateUtils::applicationZone(); }

QTimeZone defaultZone() { return DateUtils::defaultZone(); }

// The registry's offset of the event's zone minus the application zone's, in ms; 0 for an
// unknown zone (a span of such an event is shown unshifted).
qint64 eventShift(const QString& tzId, const QTimeZone& appZone, qint64 msecs) {
    // No event zone means no shift.
    if (tzId.isEmpty()) return 0;
    const std::optional<int> offset = BrTimeZoneFactory::getInstance(false).offsetFromUtc(tzId, msecs);
    if (!offset) return 0;
    // Worked example: the event zone at +7200 s and the application zone at +3600 s give (7200 −
    // 3600) × 1000 = 3 600 000 ms.
    const int app = appZone.isValid() ? appZone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)) : 0;
    return static_cast<qint64>(*offset - app) * 1000;
}

// An invalid zone counts as offset 0.
int applicationOffsetSeconds(const QTimeZone& zone, qint64 msecs) {
    if (!zone.isValid()) return 0;
    return zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC));
}

QDateTime instant(qint64 msecs) { return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC); }

// Rounds toward negative infinity, so 1500 ms gives 1 and −1500 ms gives −2; instants inside the
// same second then compare equal.
qint64 toSeconds(qint64 msecs) { return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000); }

// Month times 100 plus day, in the default zone; for example, month 12 day 5 gives 1205. This is
// not a day of the year.
int dayNumber(const QDateTime& d) {
    const QDate date = d.toTimeZone(defaultZone()).date();
    return 100 * date.month() + date.day();
}

qint64 localMidnight(const QDate& date, const QTimeZone& zone = defaultZone()) {
    return QDateTime(date, QTime(0, 0), zone).toMSecsSinceEpoch();
}

// Adds calendar days in the default zone, so wall-clock time is kept across a DST change and the
// step may be 23 or 25 hours.
qint64 addLocalDays(qint64 msecs, int days) {
    return QDateTime::fromMSecsSinceEpoch(msecs, defaultZone()).addDays(days).toMSecsSinceEpoch();
}

// A value counts as a date when VALUE=DATE is set (any case) or when the value has exactly 8
// characters, the yyyyMMdd form.
bool isDateValue(const ICalTextProperty& property, const QString& value) {
    const auto kind = property.parameter(VALUE);
    if (kind && kind->compare(QStringLiteral("DATE"), Qt::CaseInsensitive) == 0) return true;
    return value.size() == 8;
}

// Only the first 8 characters are parsed; bad text gives an invalid QDate.
QDate dateOf(const QString& value) { return QDate::fromString(value.left(8), QStringLiteral("yyyyMMdd")); }

// Gives "yyyyMMdd", or "yyyyMMddTHHmmss" when asDate is false. There is never a zone suffix;
// callers append "Z" when needed.
QString digits(const icaltimetype& t, bool asDate) {
    QString s = QStringLiteral("%1%2%3").arg(t.year, 4, 10, QChar(u'0')).arg(t.month, 2, 10, QChar(u'0')).arg(t.day, 2, 10, QChar(u'0'));
    if (!asDate)
        s += QStringLiteral("T%1%2%3").arg(t.hour, 2, 10, QChar(u'0')).arg(t.minute, 2, 10, QChar(u'0')).arg(t.second, 2, 10, QChar(u'0'));
    return s;
}

// Splits a multi-value property such as EXDATE at commas and drops blank items.
QStringList valuesOf(const ICalTextProperty& property) {
    QStringList values;
    for (const QString& v : property.value().split(u',', Qt::SkipEmptyParts)) {
        const QString t = v.trimmed();
        if (!t.isEmpty()) values << t;
    }
    return values;
}

// A libical list ends at the first ICAL_RECURRENCE_ARRAY_MAX sentinel or at the end of the array.
template <size_t N> QList<int> readList(const short (&values)[N]) {
    QList<int> list;
    for (size_t i = 0; i < N && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) list << values[i];
    return list;
}

// Writes at most N entries and silently drops the rest; the sentinel is written only when there is
// room for it.
template <size_t N> void writeList(short (&values)[N], const QList<int>& list) {
    size_t i = 0;
    for (; i < N && i < static_cast<size_t>(list.size()); ++i) values[i] = static_cast<short>(list[i]);
    if (i < N) values[i] = ICAL_RECURRENCE_ARRAY_MAX;
}

// Packs a weekday and its position as position × 8 + weekday, with the sign of the position; for
// example, weekday 2 at position −1 gives −10, and at position 0 it gives 2.
short encodeDay(int weekday, int position) {
    return static_cast<short>(position < 0 ? -((-position) * 8 + weekday) : position * 8 + weekday);
}

// Gives "MO" for a plain day and "-1FR" or "2TU" when a position is set.
QString dayText(short day) {
    const int position = icalrecurrencetype_day_position(day);
    const QString name = QString::fromLatin1(icalrecur_weekday_to_string(icalrecurrencetype_day_day_of_week(day)));
    return position == 0 ? name : QString::number(position) + name;
}

QString joinNumbers(const QList<int>& list) {
    QStringList parts;
    for (int v : list) parts << QString::number(v);
    return parts.join(u',');
}

// Throws when libical left the rule without a frequency, as with ICAL_NO_RECURRENCE.
Frequency toFrequency(icalrecurrencetype_frequency f) {
    switch (f) {
    case ICAL_SECONDLY_RECURRENCE: return Frequency::SECONDLY;
    case ICAL_MINUTELY_RECURRENCE: return Frequency::MINUTELY;
    case ICAL_HOURLY_RECURRENCE: return Frequency::HOURLY;
    case ICAL_DAILY_RECURRENCE: return Frequency::DAILY;
    case ICAL_WEEKLY_RECURRENCE: return Frequency::WEEKLY;
    case ICAL_MONTHLY_RECURRENCE: return Frequency::MONTHLY;
    case ICAL_YEARLY_RECURRENCE: return Frequency::YEARLY;
    default: break;
    }
    throw std::logic_error("The rule has no frequency");
}

// ICAL_NO_RECURRENCE is reached only for a value outside the enum.
icalrecurrencetype_frequency fromFrequency(Frequency f) {
    switch (f) {
    case Frequency::SECONDLY: return ICAL_SECONDLY_RECURRENCE;
    case Frequency::MINUTELY: return ICAL_MINUTELY_RECURRENCE;
    case Frequency::HOURLY: return ICAL_HOURLY_RECURRENCE;
    case Frequency::DAILY: return ICAL_DAILY_RECURRENCE;
    case Frequency::WEEKLY: return ICAL_WEEKLY_RECURRENCE;
    case Frequency::MONTHLY: return ICAL_MONTHLY_RECURRENCE;
    case Frequency::YEARLY: return ICAL_YEARLY_RECURRENCE;
    }
    return ICAL_NO_RECURRENCE;
}

// Sub-daily rules are found by the store as daily ones; their text keeps the true FREQ.
Frequency queryFrequency(icalrecurrencetype_frequency f) {
    switch (f) {
    case ICAL_WEEKLY_RECURRENCE: return Frequency::WEEKLY;
    case ICAL_MONTHLY_RECURRENCE: return Frequency::MONTHLY;
    case ICAL_YEARLY_RECURRENCE: return Frequency::YEARLY;
    default: return Frequency::DAILY;
    }
}


// Accepts 1..7, the range that encodeDay pairs with libical weekday numbers.
void checkWeekday(int day) {
    if (day < 1 || day > 7) throw std::invalid_argument("Value has to represent a valid weekday.");
}

// Both lists hold the same members (each contains all of the other's).
template <typename T> bool sameMembers(const QList<T>& a, const QList<T>& b) {
    // Order and duplicates are ignored, so [1,1,2] matches [2,1].
    for (const auto& x : a)
        if (!b.contains(x)) return false;
    for (const auto& x : b)
        if (!a.contains(x)) return false;
    return true;
}

// Only zero versus non-zero is reliable here: when exactly one side is invalid the result is −1,
// whichever side that is.
int compareInstants(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() && !b.isValid()) return 0;
    if (!a.isValid() || !b.isValid()) return -1;
    const qint64 d = a.toMSecsSinceEpoch() - b.toMSecsSinceEpoch();
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

} // namespace

// A rule built from scratch carries the application zone's id; an invalid zone leaves tzid_ empty.
Recurrence::Recurrence() {
    icalrecurrencetype_clear(&recur_);
    const QTimeZone zone = applicationZone();
    if (zone.isValid()) tzid_ = QString::fromUtf8(zone.id());
}

// Caches the event's key for log lines; a null event gives key 0.
void Recurrence::setEvent(Event* event) {
    event_ = event;
    primaryKey_ = event ? event->getPrimaryKey() : 0;
}

namespace {

// A span holding exactly the values the expansion computed: the dates are stored before
// the all-day flag, so the span's converting setters leave them as they are.
std::shared_ptr<TimeSpace> toTimeSpace(const OccurrenceSpan& occurrence, Event* event) {
    auto span = std::make_shared<TimeSpace>(event);
    span->setStoredStartDate(occurrence.startDate);
    span->setStoredEndDate(occurrence.endDate);
    span->setOriginalStartDate(occurrence.originalStartDate);
    span->setAllDay(occurrence.allDay);
    return span;
}

} // namespace

// One TimeSpace per occurrence in the window. A null event expands with no event zone, so all-day
// spans are not shifted.
QList<std::shared_ptr<TimeSpace>> Recurrence::getTimeSpaces(const QDateTime& from, const QDateTime& to, Event* event) {
    QList<std::shared_ptr<TimeSpace>> spans;
    for (const OccurrenceSpan& occurrence : getOccurrences(from, to, event ? event->getTzId() : QString()))
        spans << toTimeSpace(occurrence, event);
    return spans;
}

// Expands the event's own recurrence, not this one: the next occurrence followed by all past ones.
QList<std::shared_ptr<TimeSpace>> Recurrence::getTimeSpaces(Event* event) {
    QList<std::shared_ptr<TimeSpace>> spans;
    if (!event || !event->getRecurrence()) return spans;
    for (const OccurrenceSpan& occurrence : event->getRecurrence()->getNextAndPastOccurrences(event->getTzId()))
        spans << toTimeSpace(occurrence, event);
    return spans;
}

bool Recurrence::isInRange(const QTimeZone& zone, const QDateTime& from, const QDateTime& to) {
    return isInRange(zone, from, to, event_ ? event_->getTzId() : QString());
}

// A null text is ignored and the current state is kept. Any other text, empty included, drops the
// parsed state and the zone, so prepare must run again before the accessors.
void Recurrence::setRecurrenceString(const QString& text) {
    if (text.isNull()) return;
    recurrenceString_ = text;
    prepared_ = false;
    unreadable_ = false;
    vCalendar_.reset();
    vEventIndex_ = -1;
    icalrecurrencetype_clear(&recur_);
    zoneCache_.clear();
    tzid_.clear();
    tz_ = ICalZone();
    brelvoDtEnd_ = QDateTime();
    allDay_ = false;
}

void Recurrence::requirePrepared() const {
    if (!prepared_) throw std::logic_error("The recurrence rule has not been read (call prepare first)");
}

// Returns a reference into vCalendar_; prepare and setRecurrenceString replace that tree, and
// references held across those calls no longer point into it.
ICalTextComponent& Recurrence::vEvent() {
    requirePrepared();
    return vCalendar_->components()[vEventIndex_];
}

const ICalTextComponent& Recurrence::vEvent() const {
    requirePrepared();
    return vCalendar_->components()[vEventIndex_];
}

// A calendar with a single VEVENT holding a daily RRULE and no DTSTART; used for empty or
// unreadable text.
void Recurrence::buildDefault() {
    ICalTextComponent calendar(VCALENDAR);
    ICalTextComponent event(VEVENT);
    event.properties().append(ICalTextProperty(RRULE, QStringLiteral("FREQ=DAILY;INTERVAL=1")));
    calendar.components().append(event);
    vCalendar_ = std::move(calendar);
    vEventIndex_ = 0;
    parseRecur(QStringLiteral("FREQ=DAILY;INTERVAL=1"));
}

// Normalises the RRULE before libical reads it: names are upper-cased, X- parts dropped, and an
// INTERVAL or COUNT below 1 dropped. It records whether INTERVAL and WKST were given, and the raw
// UNTIL text, so recurToString can write them back as they were. Example:
// "freq=weekly;interval=0;x-a=b" becomes "FREQ=WEEKLY". It returns false for a part without "=",
// for non-numeric INTERVAL or COUNT, or when libical finds no FREQ.
bool Recurrence::parseRecur(const QString& text) {
    intervalSet_ = false;
    weekStartSet_ = false;
    untilText_.clear();
    QStringList clean;
    for (const QString& rawPart : text.split(u';', Qt::SkipEmptyParts)) {
        const QString part = rawPart.trimmed();
        if (part.isEmpty()) continue;
        const qsizetype eq = part.indexOf(u'=');
        // −1 means no "=", and 0 means an empty name.
        if (eq <= 0) return false;
        const QString name = part.left(eq).trimmed().toUpper();
        const QString value = part.mid(eq + 1).trimmed();
        if (name.startsWith(QStringLiteral("X-"))) continue;
        if (name == QStringLiteral("INTERVAL") || name == QStringLiteral("COUNT")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok) return false;
            if (n < 1) continue; // reads as unset: INTERVAL 1, no COUNT
            if (name == QStringLiteral("INTERVAL")) intervalSet_ = true;
        }
        if (name == QStringLiteral("WKST")) weekStartSet_ = true;
        if (name == QStringLiteral("UNTIL")) untilText_ = value;
        clean << name + u'=' + value;
    }
    const QByteArray bytes = clean.join(u';').toUtf8();
    icalerror_clear_errno();
    recur_ = icalrecurrencetype_from_string(bytes.constData());
    // Releases the RSCALE text libical allocated and drops it, so recur_ can be copied by value,
    // as periods does, without sharing a pointer.
    if (recur_.rscale) {
        free(recur_.rscale);
        recur_.rscale = nullptr;
    }
    return recur_.freq != ICAL_NO_RECURRENCE;
}

// Writes the parts in a fixed order: FREQ, UNTIL, COUNT, INTERVAL, the BY lists, then WKST. UNTIL
// keeps its raw text when known; INTERVAL and WKST appear only when given or set. Example: weekly,
// interval 2 set, BYDAY MO and WE gives "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE".
QString Recurrence::recurToString() const {
    QStringList parts;
    parts << QStringLiteral("FREQ=") + QString::fromLatin1(icalrecur_freq_to_string(recur_.freq));
    if (!icaltime_is_null_time(recur_.until)) {
        if (!untilText_.isEmpty()) parts << QStringLiteral("UNTIL=") + untilText_;
        else parts << QStringLiteral("UNTIL=") + digits(recur_.until, recur_.until.is_date);
    }
    if (recur_.count > 0) parts << QStringLiteral("COUNT=") + QString::number(recur_.count);
    if (intervalSet_) parts << QStringLiteral("INTERVAL=") + QString::number(std::max<int>(1, recur_.interval));
    auto add = [&](const char* name, const QList<int>& list) {
        if (!list.isEmpty()) parts << QString::fromLatin1(name) + u'=' + joinNumbers(list);
    };
    add("BYSECOND", readList(recur_.by_second));
    add("BYMINUTE", readList(recur_.by_minute));
    add("BYHOUR", readList(recur_.by_hour));
    const QStringList days = getBackDayList();
    if (!days.isEmpty()) parts << QStringLiteral("BYDAY=") + days.join(u',');
    add("BYMONTHDAY", readList(recur_.by_month_day));
    add("BYMONTH", readList(recur_.by_month));
    add("BYSETPOS", readList(recur_.by_set_pos));
    add("BYWEEKNO", readList(recur_.by_week_no));
    add("BYYEARDAY", readList(recur_.by_year_day));
    if (weekStartSet_) parts << QStringLiteral("WKST=") + QString::fromLatin1(icalrecur_weekday_to_string(recur_.week_start));
    return parts.join(u';');
}

// A VEVENT without an RRULE gets no rule text; the change lives only in recur_.
void Recurrence::storeRecur() {
    if (ICalTextProperty* rrule = vEvent().property(RRULE)) rrule->setValue(recurToString());
}

// Once this flag is set, commit refuses to write, so the stored text survives unchanged.
void Recurrence::markUnreadable(const QString& reason) {
    unreadable_ = true;
    LOG4CXX_WARN(logger, "Recurrence rule of event " << primaryKey_ << " cannot be read (" << reason.toStdString()
                                                        << "); its text is kept unchanged");
}

// Throws away all previous state, unsaved edits included, and reparses recurrenceString_. There
// are four failure paths: a parse error or no VCALENDAR, and no VEVENT, both build the default
// calendar; a missing or unreadable RRULE keeps the tree but uses a daily rule. In every case
// prepared_ ends true, so the accessors work on a usable rule.
void Recurrence::prepare() {
    prepared_ = false;
    unreadable_ = false;
    vCalendar_.reset();
    vEventIndex_ = -1;
    zoneCache_.clear();
    icalrecurrencetype_clear(&recur_);

    if (recurrenceString_.trimmed().isEmpty()) {
        buildDefault();
    } else {
        QString error;
        auto calendar = ICalTextComponent::parse(ICalText::prepare(recurrenceString_), &error);
        // A root that is not VCALENDAR is treated like a parse failure.
        if (calendar && !calendar->hasName(VCALENDAR)) {
            calendar.reset();
            error = QStringLiteral("no VCALENDAR");
        }
        const qsizetype eventIndex = calendar ? calendar->indexOfComponent(VEVENT) : -1;
        if (!calendar) {
            markUnreadable(error);
            buildDefault();
        } else if (eventIndex < 0) {
            markUnreadable(QStringLiteral("no VEVENT"));
            buildDefault();
        } else {
            vCalendar_ = std::move(calendar);
            vEventIndex_ = eventIndex;
            const ICalTextProperty* rrule = vCalendar_->components()[eventIndex].property(RRULE);
            if (!rrule) {
                markUnreadable(QStringLiteral("no RRULE"));
                // recur_ becomes daily for the accessors, but because the rule is unreadable,
                // periods yields at most the DTSTART occurrence.
                parseRecur(QStringLiteral("FREQ=DAILY;INTERVAL=1"));
            } else if (!parseRecur(rrule->value())) {
                markUnreadable(QStringLiteral("RRULE ") + rrule->value().left(200));
                parseRecur(QStringLiteral("FREQ=DAILY;INTERVAL=1"));
            }
        }
    }
    prepared_ = true;

    // WKST survives only for a weekly rule with an interval above 1 and a BYDAY list, or a yearly
    // rule with BYWEEKNO. Otherwise it is dropped, reset to Monday, and the RRULE is rewritten;
    // the text changes only after commit.
    if (!unreadable_ && weekStartSet_) {
        const bool weeklyWithDays = recur_.freq == ICAL_WEEKLY_RECURRENCE && recur_.interval > 1
                                    && !readList(recur_.by_day).isEmpty();
        const bool yearlyByWeek = recur_.freq == ICAL_YEARLY_RECURRENCE && !readList(recur_.by_week_no).isEmpty();
        if (!weeklyWithDays && !yearlyByWeek) {
            weekStartSet_ = false;
            recur_.week_start = ICAL_MONDAY_WEEKDAY;
            storeRecur();
        }
    }
    // Sub-daily frequencies are stored for queries as DAILY.
    frequencyForQueries_ = queryFrequency(recur_.freq);
    refreshDerived();
}

// Recomputes the cached values from DTSTART and DTEND: the all-day flag, the zone, the UTC form,
// the shown end, the day numbers, dtStart_ and until_. An all-day DTEND is exclusive, so the shown
// end is one local day earlier. For example, DTSTART on day D with DTEND on day D+1 gives
// brelvoDtEnd_ at midnight of D.
void Recurrence::refreshDerived() {
    const ICalTextComponent& event = vEvent();
    const ICalTextProperty* start = event.property(DTSTART);
    if (!start) {
        tzid_.clear();
        tz_ = ICalZone();
        brelvoDtEnd_ = QDateTime();
        allDay_ = false;
    } else {
        const QString value = start->value().trimmed();
        allDay_ = isDateValue(*start, value);
        // An all-day start leaves tzid_ as it was, and tz_ below is still derived from it.
        if (!allDay_) tzid_ = start->parameter(TZID).value_or(QString()).trimmed();
        utc_ = !allDay_ && value.endsWith(u'Z', Qt::CaseInsensitive);
        tz_ = tzid_.isEmpty() ? ICalZone() : zoneFor(tzid_);
        const ICalTextProperty* end = event.property(DTEND);
        const auto endValues = end ? valuesOf(*end) : QStringList();
        const auto endMs = endValues.isEmpty() ? std::nullopt : valueInstant(*end, endValues.first());
        if (!endMs) {
            brelvoDtEnd_ = QDateTime();
        } else {
            // The day number comes from the exclusive end, before the one-day step back.
            endDayOfYear_ = dayNumber(instant(*endMs));
            brelvoDtEnd_ = instant(allDay_ ? addLocalDays(*endMs, -1) : *endMs);
        }
    }
    dtStart_ = getDtStart();
    if (dtStart_.isValid()) startDayOfYear_ = dayNumber(dtStart_);
    until_ = getUntil();
}

// Skipped for unreadable text, so recurrenceString_ keeps what was read.
void Recurrence::commit() {
    requirePrepared();
    if (unreadable_) {
        LOG4CXX_WARN(logger, "Recurrence rule of event " << primaryKey_ << " is not written back: its text could not be read");
        return;
    }
    recurrenceString_ = vCalendar_->toString();
}

// Empty, not null: prepare then builds the default rule, whereas a null text would make
// getOccurrences return nothing.
void Recurrence::clear() {
    recurrenceString_ = QStringLiteral(""); // empty, not null
    prepare();
}

// Reparses first, so any edit not yet committed is lost. It drops every DTSTAMP and commits only
// when at least one existed.
void Recurrence::removeDTStamp() {
    prepare();
    if (unreadable_) return;
    if (vEvent().indexOfProperty(QStringLiteral("DTSTAMP")) >= 0) {
        vEvent().removeProperties(QStringLiteral("DTSTAMP"));
        commit();
    }
}

// --- rule parts ---

Frequency Recurrence::getFrequency() const {
    requirePrepared();
    return toFrequency(recur_.freq);
}

// The query frequency is updated even when the frequency is unchanged; the RRULE is rewritten only
// on a change.
void Recurrence::setFrequency(Frequency frequency) {
    requirePrepared();
    frequencyForQueries_ = queryFrequency(fromFrequency(frequency));
    if (recur_.freq == fromFrequency(frequency)) return;
    recur_.freq = fromFrequency(frequency);
    storeRecur();
}

// Values below 1 read as 1.
int Recurrence::getInterval() const {
    requirePrepared();
    return recur_.interval < 1 ? 1 : recur_.interval;
}

// The stored interval is at least 1. An argument of 0 or less clears intervalSet_, so
// setInterval(0) stores 1 and leaves INTERVAL out of the text.
void Recurrence::setInterval(int interval) {
    requirePrepared();
    recur_.interval = static_cast<short>(std::max(1, interval));
    intervalSet_ = interval >= 1;
    storeRecur();
}

// −1 means the rule has no COUNT.
int Recurrence::getCount() const {
    requirePrepared();
    return recur_.count > 0 ? recur_.count : -1;
}

// A count of 0 or less removes COUNT.
void Recurrence::setCount(int count) {
    requirePrepared();
    recur_.count = count > 0 ? count : 0;
    storeRecur();
}

// A date-only UNTIL becomes local midnight of that day in the default zone. A date-time with "Z",
// or with no raw text, is read as UTC; otherwise it is read in the rule's zone, or in a default
// ICalZone when that zone is floating.
QDateTime Recurrence::getUntil() const {
    requirePrepared();
    if (icaltime_is_null_time(recur_.until)) return {};
    icaltimetype t = recur_.until;
    t.zone = nullptr;
    if (t.is_date) return instant(localMidnight(QDate(t.year, t.month, t.day)));
    const bool utc = untilText_.isEmpty() || untilText_.endsWith(u'Z', Qt::CaseInsensitive);
    if (utc) return instant(ICalZone::utc().toMSecs(t));
    return instant((tz_.isFloating() ? ICalZone() : tz_).toMSecs(t));
}

// An invalid date clears UNTIL. A valid one is always written as a UTC date-time ending in "Z",
// replacing any date-only form.
void Recurrence::setUntil(const QDateTime& until) {
    requirePrepared();
    if (!until.isValid()) {
        recur_.until = icaltime_null_time();
        untilText_.clear();
        until_ = QDateTime();
    } else {
        recur_.until = ICalZone::utc().fromMSecs(until.toMSecsSinceEpoch());
        untilText_ = digits(recur_.until, false) + u'Z';
        until_ = until;
    }
    storeRecur();
}

QStringList Recurrence::getBackDayList() const {
    requirePrepared();
    QStringList days;
    for (int d : readList(recur_.by_day)) days << dayText(static_cast<short>(d));
    return days;
}

// Unlike getBackDayList, this rewrites the rule. When the first BYDAY entry has a position, BYDAY
// becomes that weekday alone and the position moves to BYSETPOS, so BYDAY=-1FR becomes
// BYDAY=FR;BYSETPOS=-1 and any other BYDAY entries are dropped. Only text of 3 or 4 characters
// counts, so "-10MO" is left as it is.
QStringList Recurrence::getByDayList() {
    QList<int> days = readList(recur_.by_day);
    if (!days.isEmpty()) {
        const QString first = dayText(static_cast<short>(days.first()));
        if (first.size() == 3 || first.size() == 4) {
            const int position = icalrecurrencetype_day_position(static_cast<short>(days.first()));
            const int weekday = icalrecurrencetype_day_day_of_week(static_cast<short>(days.first()));
            writeList(recur_.by_day, {encodeDay(weekday, 0)});
            QList<int> setPos = readList(recur_.by_set_pos);
            setPos << position;
            writeList(recur_.by_set_pos, setPos);
            storeRecur();
        }
    }
    return getBackDayList();
}

void Recurrence::clearByDay() {
    requirePrepared();
    writeList(recur_.by_day, {});
    storeRecur();
}

// These five getters read recur_ without requirePrepared, so before prepare they show whatever
// recur_ holds.
QList<int> Recurrence::getByMonthDayList() const { return readList(recur_.by_month_day); }
QList<int> Recurrence::getByMonthList() const { return readList(recur_.by_month); }
QList<int> Recurrence::getBySetPosList() const { return readList(recur_.by_set_pos); }
QList<int> Recurrence::getByWeekNoList() const { return readList(recur_.by_week_no); }
QList<int> Recurrence::getByYearDayList() const { return readList(recur_.by_year_day); }

// Appends even when the value is already present; an entry beyond the array's capacity is dropped
// by writeList.
void Recurrence::addByMonthDayList(int day) {
    requirePrepared();
    writeList(recur_.by_month_day, readList(recur_.by_month_day) << day);
    storeRecur();
}

void Recurrence::addByMonthList(int month) {
    requirePrepared();
    writeList(recur_.by_month, readList(recur_.by_month) << month);
    storeRecur();
}

void Recurrence::addBySetPosList(int position) {
    requirePrepared();
    writeList(recur_.by_set_pos, readList(recur_.by_set_pos) << position);
    storeRecur();
}

// Names are trimmed and upper-cased, so "mo" works. An unknown name throws std::invalid_argument
// before anything is written.
void Recurrence::addByDays(const QStringList& weekdays) {
    requirePrepared();
    QList<int> days = readList(recur_.by_day);
    for (const QString& name : weekdays) {
        const QByteArray n = name.trimmed().toUpper().toLatin1();
        const icalrecurrencetype_weekday weekday = icalrecur_string_to_weekday(n.constData());
        if (weekday == ICAL_NO_WEEKDAY) throw std::invalid_argument("Value has to represent a valid weekday.");
        days << encodeDay(weekday, 0);
    }
    writeList(recur_.by_day, days);
    storeRecur();
}

// With EVERYDAY, the position is taken as a day of the month (BYMONTHDAY). Other options add their
// weekdays to BYDAY and the position to BYSETPOS, so position −1 adds BYSETPOS=-1.
void Recurrence::addByDay(int position, DaysOfWeekOption option) {
    requirePrepared();
    if (option == DaysOfWeekOption::EVERYDAY) {
        addByMonthDayList(position);
        return;
    }
    addByDayHelper(option);
    addBySetPosList(position);
}

void Recurrence::addByDayHelper(DaysOfWeekOption option) {
    requirePrepared();
    QList<int> days = readList(recur_.by_day);
    for (icalrecurrencetype_weekday weekday : getDays(option)) days << encodeDay(weekday, 0);
    writeList(recur_.by_day, days);
    storeRecur();
}

// Only plain entries (position 0) count, so "2MO" does not make Monday match.
bool Recurrence::isByWeekDay(int day) const {
    checkWeekday(day);
    requirePrepared();
    return readList(recur_.by_day).contains(encodeDay(day, 0));
}

// Returns without rewriting the RRULE when nothing changes.
void Recurrence::setByWeekDay(int day, bool on) {
    checkWeekday(day);
    requirePrepared();
    QList<int> days = readList(recur_.by_day);
    const int code = encodeDay(day, 0);
    if (on && !days.contains(code)) days << code;
    else if (!on && days.contains(code)) days.removeAll(code);
    else return;
    writeList(recur_.by_day, days);
    storeRecur();
}

// --- values and zones ---

ICalZone Recurrence::zoneFor(const QString& tzid) const {
    auto it = zoneCache_.constFind(tzid);
    if (it != zoneCache_.constEnd()) return *it;
    ICalZone zone = vCalendar_ ? ICalZone::fromCalendar(tzid, *vCalendar_) : ICalZone();
    if (!zone.isValid()) zone = ICalZone::fromLibical(tzid, BrTimeZoneFactory::getInstance(false).getIcalTimeZone(tzid));
    if (!zone.isValid())
        LOG4CXX_WARN(logger, "Unknown time zone '" << tzid.toStdString() << "' in a recurrence rule; its times are read as local times");
    zoneCache_.insert(tzid, zone);
    return zone;
}

// A trailing "Z" means UTC; after that comes the value's own TZID, then the rule's zone for timed
// rules, then a default ICalZone.
ICalZone Recurrence::valueZone(const ICalTextProperty& property, const QString& value) const {
    if (value.endsWith(u'Z', Qt::CaseInsensitive)) return ICalZone::utc();
    if (const auto id = property.parameter(TZID); id && !id->trimmed().isEmpty()) return zoneFor(id->trimmed());
    if (!tzid_.isEmpty() && !allDay_) return tz_;
    return ICalZone();
}

// A date value becomes midnight in the default zone. A date-time is parsed by libical and
// converted in the zone that valueZone picks. Unparsable text gives std::nullopt.
std::optional<qint64> Recurrence::valueInstant(const ICalTextProperty& property, const QString& value) const {
    if (isDateValue(property, value)) {
        const QDate date = dateOf(value);
        if (!date.isValid()) return std::nullopt;
        return localMidnight(date);
    }
    const QByteArray bytes = value.toLatin1();
    icaltimetype t = icaltime_from_string(bytes.constData());
    if (icaltime_is_null_time(t) || !icaltime_is_valid_time(t)) return std::nullopt;
    // The libical zone is cleared so that only the chosen ICalZone does the conversion.
    t.zone = nullptr;
    return valueZone(property, value).toMSecs(t);
}

QList<qint64> Recurrence::propertyInstants(const ICalTextProperty& property) const {
    QList<qint64> instants;
    for (const QString& v : valuesOf(property))
        if (const auto ms = valueInstant(property, v)) instants << *ms;
    return instants;
}

// A date gives "yyyyMMdd". A rule with a zone gives that zone's wall time with no suffix; the UTC
// form adds "Z"; otherwise the default zone's wall time is written.
QString Recurrence::renderValue(qint64 msecs, bool asDate) const {
    if (asDate) return digits(ICalZone().fromMSecs(msecs, true), true);
    if (!tzid_.isEmpty()) return digits(tz_.fromMSecs(msecs), false);
    if (utc_) return digits(ICalZone::utc().fromMSecs(msecs), false) + u'Z';
    return digits(ICalZone().fromMSecs(msecs), false);
}

// All-day values get VALUE=DATE and no TZID; timed values get VALUE=DATE-TIME and the rule's TZID
// when one is set.
void Recurrence::applyDateParams(ICalTextProperty& property) const {
    property.removeParameter(VALUE);
    if (allDay_) {
        property.setParameter(VALUE, QStringLiteral("DATE"), true);
        property.removeParameter(TZID);
    } else {
        property.setParameter(VALUE, QStringLiteral("DATE-TIME"), true);
        if (!tzid_.isEmpty()) property.setParameter(TZID, tzid_);
        else property.removeParameter(TZID);
    }
}

// --- start, end, zone ---

QDateTime Recurrence::getDtStart() const {
    const ICalTextProperty* start = vEvent().property(DTSTART);
    if (!start) return {};
    const auto ms = valueInstant(*start, start->value().trimmed());
    return ms ? instant(*ms) : QDateTime();
}

// Creates DTSTART if it is missing and writes it in the current form; allDay_ is not changed.
void Recurrence::setDtStart(const QDateTime& start) {
    if (!start.isValid()) throw std::invalid_argument("The start of a recurrence rule must be given");
    requirePrepared();
    startDayOfYear_ = dayNumber(start);
    ICalTextComponent& event = vEvent();
    if (event.indexOfProperty(DTSTART) < 0) event.properties().append(ICalTextProperty(DTSTART, QString()));
    ICalTextProperty* property = event.property(DTSTART);
    applyDateParams(*property);
    property->setValue(renderValue(start.toMSecsSinceEpoch(), allDay_));
    dtStart_ = start;
}

// For an all-day rule this is the last included day, not the exclusive DTEND.
QDateTime Recurrence::getDtEnd() const {
    if (vEvent().indexOfProperty(DTEND) < 0) return {};
    return brelvoDtEnd_;
}

// An invalid end removes DTEND. A valid end is given in the shown form, and resetEndDateParams
// adds a day back when it writes: an all-day end on day D is written as D+1.
void Recurrence::setDtEnd(const QDateTime& end) {
    requirePrepared();
    ICalTextComponent& event = vEvent();
    if (!end.isValid()) {
        brelvoDtEnd_ = QDateTime();
        event.removeProperties(DTEND);
        return;
    }
    endDayOfYear_ = dayNumber(end);
    if (event.indexOfProperty(DTEND) < 0) event.properties().append(ICalTextProperty(DTEND, QString()));
    brelvoDtEnd_ = end;
    resetEndDateParams();
}

// Instants stay fixed while their text changes. For example, an instant at 10:00 UTC, after
// switching to a zone at +1 h, is written as 11:00 with that TZID.
void Recurrence::setTzid(const QString& tzid) {
    requirePrepared();
    rewriteDates([&] {
        tzid_ = tzid.trimmed();
        tz_ = tzid_.isEmpty() ? ICalZone() : zoneFor(tzid_);
        if (!tzid_.isEmpty()) utc_ = false;
    });
}

// Even without a change, the parameters and values are normalised.
void Recurrence::setAllDay(bool allDay) {
    requirePrepared();
    if (allDay_ == allDay) {
        resetDateParams();
        return;
    }
    rewriteDates([&] { allDay_ = allDay; });
}

// Reads every instant under the old form, runs changeForm, then writes the instants back, so the
// moments do not move. Reading after the change would reinterpret the old text in the new zone.
// The nth EXDATE gets back the nth saved list.
void Recurrence::rewriteDates(const std::function<void()>& changeForm) {
    // Read the instants under the old zone or form, write them under the new one.
    const QDateTime start = getDtStart();
    QList<QList<qint64>> exDates;
    for (const auto& p : vEvent().properties())
        if (p.hasName(EXDATE)) exDates << propertyInstants(p);
    changeForm();
    if (ICalTextProperty* p = vEvent().property(DTSTART); p && start.isValid()) {
        applyDateParams(*p);
        p->setValue(renderValue(start.toMSecsSinceEpoch(), allDay_));
    }
    resetEndDateParams();
    qsizetype n = 0;
    for (auto& p : vEvent().properties()) {
        if (!p.hasName(EXDATE)) continue;
        QStringList values;
        for (qint64 ms : exDates.value(n++)) values << renderValue(ms, allDay_);
        applyDateParams(p);
        p.setValue(values.join(u','));
    }
}

void Recurrence::resetDateParams() {
    resetStartDateParams();
    resetEndDateParams();
    resetExDateParams();
}

void Recurrence::resetStartDateParams() {
    ICalTextProperty* p = vEvent().property(DTSTART);
    if (!p) return;
    const QDateTime start = getDtStart();
    applyDateParams(*p);
    if (start.isValid()) p->setValue(renderValue(start.toMSecsSinceEpoch(), allDay_));
}

void Recurrence::resetEndDateParams() {
    ICalTextProperty* p = vEvent().property(DTEND);
    if (!p || !brelvoDtEnd_.isValid()) return;
    applyDateParams(*p);
    const qint64 end = brelvoDtEnd_.toMSecsSinceEpoch();
    // An all-day DTEND is written as the exclusive next day.
    p->setValue(allDay_ ? renderValue(addLocalDays(end, 1), true) : renderValue(end, false));
}

void Recurrence::resetExDateParams() {
    for (auto& p : vEvent().properties()) {
        if (!p.hasName(EXDATE)) continue;
        QStringList values;
        for (qint64 ms : propertyInstants(p)) values << renderValue(ms, allDay_);
        applyDateParams(p);
        p.setValue(values.join(u','));
    }
}

// --- exception dates ---

void Recurrence::addExDate(const QDateTime& date) { addExDate(QList<QDateTime>{date}, false); }

// Removing the same instants first prevents duplicates. Values go into the first EXDATE unless
// newProperty is set; invalid dates are skipped, and then every EXDATE is rewritten in the current
// form.
void Recurrence::addExDate(const QList<QDateTime>& dates, bool newProperty) {
    requirePrepared();
    if (dates.isEmpty()) return;
    removeExDate(dates);
    ICalTextComponent& event = vEvent();
    qsizetype index = event.indexOfProperty(EXDATE);
    if (index < 0 || newProperty) {
        ICalTextProperty property(EXDATE, QString());
        applyDateParams(property);
        event.properties().append(property);
        index = event.properties().size() - 1;
    }
    ICalTextProperty& property = event.properties()[index];
    QStringList values = valuesOf(property);
    for (const QDateTime& d : dates)
        if (d.isValid()) values << renderValue(d.toMSecsSinceEpoch(), allDay_);
    property.setValue(values.join(u','));
    resetExDateParams();
}

void Recurrence::removeExDate(const QDateTime& date) { removeExDate(QList<QDateTime>{date}); }

// Matches by whole second (toSeconds), walking backwards so that removeAt does not shift entries
// not yet visited. An EXDATE left empty is removed.
void Recurrence::removeExDate(const QList<QDateTime>& dates) {
    requirePrepared();
    QSet<qint64> seconds;
    for (const QDateTime& d : dates)
        if (d.isValid()) seconds.insert(toSeconds(d.toMSecsSinceEpoch()));
    auto& properties = vEvent().properties();
    for (qsizetype i = properties.size() - 1; i >= 0; --i) {
        ICalTextProperty& p = properties[i];
        if (!p.hasName(EXDATE)) continue;
        QStringList kept;
        for (const QString& v : valuesOf(p)) {
            const auto ms = valueInstant(p, v);
            if (!ms || !seconds.contains(toSeconds(*ms))) kept << v;
        }
        if (kept.isEmpty()) properties.removeAt(i);
        else p.setValue(kept.join(u','));
    }
}

// Values that cannot be parsed are skipped.
QList<QDateTime> Recurrence::getExDates() const {
    QList<QDateTime> dates;
    for (const auto& p : vEvent().properties())
        if (p.hasName(EXDATE))
            for (qint64 ms : propertyInstants(p)) dates << instant(ms);
    return dates;
}

// Keeps only the first EXDATE. addExDate then removes those same instants from it, deleting it
// once it is empty, and writes the full list into a single EXDATE appended at the end.
void Recurrence::mergeExDates() {
    requirePrepared();
    auto& properties = vEvent().properties();
    qsizetype count = 0;
    for (const auto& p : properties) count += p.hasName(EXDATE) ? 1 : 0;
    if (count <= 1) return;
    const QList<QDateTime> dates = getExDates();
    const qsizetype first = vEvent().indexOfProperty(EXDATE);
    for (qsizetype i = properties.size() - 1; i > first; --i)
        if (properties[i].hasName(EXDATE)) properties.removeAt(i);
    addExDate(dates, false);
}

// All dates go into one new EXDATE appended to the VEVENT.
void Recurrence::unmergeExDates() {
    requirePrepared();
    const QList<QDateTime> dates = getExDates();
    vEvent().removeProperties(EXDATE);
    addExDate(dates, true);
}

// Formats the default-zone wall time and appends "Z".
QString Recurrence::toExDateString(const QDateTime& date) {
    return date.toTimeZone(defaultZone()).toString(QStringLiteral("yyyyMMdd'T'HHmmss")) + u'Z';
}

// --- change test ---

int Recurrence::compareTo(Recurrence& other) {
    prepare();
    other.prepare();
    if (getCount() != other.getCount()) return getCount() - other.getCount();
    if (getInterval() != other.getInterval()) return getInterval() - other.getInterval();
    if (recur_.freq != other.recur_.freq) return static_cast<int>(getFrequency()) - static_cast<int>(other.getFrequency());
    const QDateTime u1 = getUntil(), u2 = other.getUntil();
    // One side with UNTIL and the other without gives −1.
    if (u1.isValid() != u2.isValid()) return -1;
    if (u1.isValid()) {
        const qint64 days = u2.toTimeZone(defaultZone()).date().daysTo(u1.toTimeZone(defaultZone()).date());
        if (days > 0) return 1;
        if (days < 0) return -1;
    }
    if (!sameMembers(getByDayList(), other.getByDayList())) return -1;
    if (!sameMembers(getByMonthDayList(), other.getByMonthDayList())) return -1;
    if (!sameMembers(getBySetPosList(), other.getBySetPosList())) return -1;
    if (!sameMembers(getByWeekNoList(), other.getByWeekNoList())) return -1;
    if (!sameMembers(getByMonthList(), other.getByMonthList())) return -1;
    if (!sameMembers(getByYearDayList(), other.getByYearDayList())) return -1;
    if (int c = compareInstants(getDtStart(), other.getDtStart())) return c;
    if (int c = compareInstants(getDtEnd(), other.getDtEnd())) return c;
    if (!sameMembers(getExDates(), other.getExDates())) return -1;
    return 0;
}

// --- occurrences ---

QList<Recurrence::Period> Recurrence::periods(qint64 fromMs, qint64 toMs, bool useIteratorStart) const {
    QList<Period> result;
    const ICalTextComponent& event = vEvent();
    const ICalTextProperty* startProperty = event.property(DTSTART);
    if (!startProperty) return result;
    const QString startValue = startProperty->value().trimmed();
    const auto startMs = valueInstant(*startProperty, startValue);
    if (!startMs) return result;

    const QTimeZone localZone = defaultZone();
    ICalZone zone = allDay_ ? ICalZone() : valueZone(*startProperty, startValue);
    // Floating or unknown zones iterate in the default zone's wall time.
    if (zone.isFloating() || !zone.isValid()) zone = ICalZone::floating(localZone);
    icaltimetype startLocal;
    if (allDay_) {
        const QByteArray bytes = startValue.left(8).toLatin1();
        startLocal = icaltime_from_string(bytes.constData());
        startLocal.zone = nullptr;
    } else {
        const QByteArray bytes = startValue.toLatin1();
        startLocal = icaltime_from_string(bytes.constData());
        startLocal.zone = nullptr;
    }

    // Length of one occurrence: whole days for all-day rules, milliseconds otherwise.
    int lengthDays = allDay_ ? 1 : 0;
    qint64 lengthMs = 0;
    const ICalTextProperty* endProperty = event.property(DTEND);
    const ICalTextProperty* durationProperty = event.property(DURATION);
    const QStringList endValues = endProperty ? valuesOf(*endProperty) : QStringList();
    if (!endValues.isEmpty()) {
        // A whole-day difference: DTSTART on day D and DTEND on D+1 give 1.
        if (allDay_) lengthDays = static_cast<int>(dateOf(startValue).daysTo(dateOf(endValues.first())));
        else if (const auto endMs = valueInstant(*endProperty, endValues.first())) lengthMs = *endMs - *startMs;
    } else if (durationProperty) {
        const QByteArray bytes = durationProperty->value().trimmed().toLatin1();
        const icaldurationtype d = icaldurationtype_from_string(bytes.constData());
        if (!icaldurationtype_is_bad_duration(d)) {
            const int seconds = icaldurationtype_as_int(d);
            // Only whole days count: P1D gives 1, PT12H gives 0.
            if (allDay_) lengthDays = seconds / 86400;
            else lengthMs = static_cast<qint64>(seconds) * 1000;
        }
    }
    lengthDays = std::max(0, lengthDays);
    lengthMs = std::max<qint64>(0, lengthMs);
    // A one-day all-day event gives 2 days; this is used only as a margin when starting late.
    const qint64 spanMs = allDay_ ? static_cast<qint64>(lengthDays + 1) * DAY_MS : lengthMs;
    auto endOf = [&](qint64 s, const icaltimetype& local) -> qint64 {
        if (!allDay_) return s + lengthMs;
        // Example: lengthDays 1 ends at midnight after the occurrence's day.
        return localMidnight(QDate(local.year, local.month, local.day).addDays(lengthDays), localZone);
    };

    // Date EXDATEs exclude a whole local day; date-time EXDATEs exclude an exact second.
    QSet<qint64> excluded;
    QSet<QDate> excludedDays;
    for (const auto& p : event.properties()) {
        if (!p.hasName(EXDATE)) continue;
        for (const QString& v : valuesOf(p)) {
            if (isDateValue(p, v)) {
                excludedDays.insert(dateOf(v));
            } else if (const auto ms = valueInstant(p, v)) {
                excluded.insert(toSeconds(*ms));
            }
        }
    }
    auto isExcluded = [&](qint64 s, const icaltimetype& local) {
        return excluded.contains(toSeconds(s)) || excludedDays.contains(QDate(local.year, local.month, local.day));
    };

    const bool startOverlaps = *startMs <= toMs && endOf(*startMs, startLocal) >= fromMs;
    bool startSeen = false;
    if (!unreadable_) {
        icalrecurrencetype rule = recur_;
        // UNTIL is rebuilt from until_ in the iteration zone, as a date for all-day rules, so
        // libical compares it in the same wall time as DTSTART.
        if (!icaltime_is_null_time(rule.until) && until_.isValid()) {
            rule.until = zone.fromMSecs(until_.toMSecsSinceEpoch(), allDay_ != 0);
            if (allDay_) rule.until.is_date = 1;
        }
        icalrecur_iterator* iterator = icalrecur_iterator_new(rule, startLocal);
        // Series without COUNT can start at the window; counted ones are walked from DTSTART.
        const qint64 firstNeeded = fromMs - spanMs - DAY_MS;
        if (iterator && useIteratorStart && rule.count == 0 && firstNeeded > *startMs) {
            icaltimetype from = zone.fromMSecs(firstNeeded, allDay_);
            if (!icalrecur_iterator_set_start(iterator, from)) {
                icalrecur_iterator_free(iterator);
                iterator = icalrecur_iterator_new(rule, startLocal);
            }
        }
        if (iterator) {
            icaltimetype previous = icaltime_null_time();
            for (icaltimetype t = icalrecur_iterator_next(iterator); !icaltime_is_null_time(t);
                 t = icalrecur_iterator_next(iterator)) {
                t.zone = nullptr;
                // A series must move forward; stop rather than loop on a stuck iterator.
                if (!icaltime_is_null_time(previous) && icaltime_compare(t, previous) <= 0) {
                    LOG4CXX_WARN(logger, "Recurrence iterator stopped moving for the rule of event " << primaryKey_);
                    break;
                }
                previous = t;
                // An all-day occurrence starts at local midnight of its date.
                const qint64 s = allDay_ ? localMidnight(QDate(t.year, t.month, t.day), localZone) : zone.toMSecs(t);
                // Occurrences arrive in increasing order, so the first one past the window ends
                // the walk.
                if (s > toMs) break;
                // Set only when the rule itself produced DTSTART exactly, so the insertion below
                // cannot add a duplicate.
                if (s == *startMs) startSeen = true;
                if (isExcluded(s, t)) continue;
                const qint64 e = endOf(s, t);
                if (e < fromMs) continue;
                result.append({s, e});
            }
            icalrecur_iterator_free(iterator);
        } else {
            LOG4CXX_DEBUG(logger, "libical yields no occurrences for the rule of event " << primaryKey_);
        }
    }
    // The first occurrence is DTSTART even where the rule itself would not produce it.
    if (!startSeen && startOverlaps && !isExcluded(*startMs, startLocal)) {
        const Period first{*startMs, endOf(*startMs, startLocal)};
        // Prepended, because the iterator begins at DTSTART.
        result.insert(result.begin(), first);
    }
    return result;
}

// A null text yields nothing, and the rule is prepared on first use. Each period becomes a span.
// For all-day rules the end becomes 23:59:59.999 of the last shown day, the window test uses the
// values shown in the application zone, and the span's values are converted back to stored form.
QList<OccurrenceSpan> Recurrence::getOccurrences(const QDateTime& from, const QDateTime& to, const QString& eventTzId) {
    QList<OccurrenceSpan> spans;
    if (recurrenceString_.isNull()) return spans;
    if (!prepared_) prepare();
    const qint64 fromMs = from.toMSecsSinceEpoch();
    const qint64 toMs = to.toMSecsSinceEpoch();

    // An all-day span of an event with a zone shows its stored instants in the user's zone.
    const QTimeZone appZone = applicationZone();
    const QTimeZone localZone = defaultZone();
    auto shown = [&](qint64 stored, bool allDay) { return allDay ? stored + eventShift(eventTzId, appZone, stored) : stored; };
    auto toStore = [&](qint64 visible, bool allDay) { return allDay ? visible - eventShift(eventTzId, appZone, visible) : visible; };

    for (const Period& period : periods(fromMs, toMs)) {
        qint64 start = period.start;
        qint64 end = period.end;
        // A timed occurrence of zero length, with no DTEND or DURATION, also counts as all-day.
        bool allDay = start == end;
        const qint64 originalStart = start;
        if (allDay_) {
            allDay = true;
            const QDateTime visibleEnd = QDateTime::fromMSecsSinceEpoch(shown(end, true), localZone);
            // A period ending at midnight after day D gets 23:59:59.999 of day D as its shown end,
            // which is then converted back to stored form.
            const qint64 lastMs = QDateTime(visibleEnd.date().addDays(-1), QTime(23, 59, 59, 999), localZone).toMSecsSinceEpoch();
            if (lastMs > shown(start, true)) end = toStore(lastMs, true);
        }
        if (shown(start, allDay) > toMs) continue;
        if (shown(end, allDay) < fromMs) continue;
        if (allDay && !eventTzId.isEmpty() && tz_.isFloating()) {
            const qint64 visibleStart = shown(start, true);
            const qint64 visibleEnd = shown(end, true);
            // With a constant shift d, the stored start s moves to (s + d − d) − d = s − d; the
            // end moves the same way.
            start = toStore(visibleStart - eventShift(eventTzId, appZone, visibleStart), true);
            end = toStore(visibleEnd - eventShift(eventTzId, appZone, visibleEnd), true);
        }
        OccurrenceSpan span;
        span.startDate = instant(start);
        span.endDate = instant(end);
        span.allDay = allDay;
        span.originalStartDate = instant(originalStart);
        spans.append(span);
    }
    return spans;
}

// Reparses, so unsaved edits are lost. The next occurrence after now is searched in windows that
// each double the previous, from DATE_RANGE_RECURRING up to MAX_SEARCH_DAYS days. All occurrences
// from DTSTART up to now are then appended after it.
QList<OccurrenceSpan> Recurrence::getNextAndPastOccurrences(const QString& eventTzId) {
    prepare();
    QList<OccurrenceSpan> result;
    const QDateTime now = Clock::now().toUTC();
    for (int days = DATE_RANGE_RECURRING; days <= MAX_SEARCH_DAYS; days *= 2) {
        const QList<OccurrenceSpan> next = getOccurrences(now, now.addDays(days), eventTzId);
        if (!next.isEmpty()) {
            result.append(next.first());
            break;
        }
    }
    const QDateTime start = getDtStart();
    if (start.isValid()) result.append(getOccurrences(start, now, eventTzId));
    return result;
}

// For all-day rules, the window is first moved by the offset of the given zone minus the
// application zone's. Expansion then covers one day more before the window and two days more after
// it.
bool Recurrence::isInRange(const QTimeZone& zone, const QDateTime& from, const QDateTime& to, const QString& eventTzId) {
    if (!prepared_) prepare();
    qint64 fromMs = from.toMSecsSinceEpoch();
    qint64 toMs = to.toMSecsSinceEpoch();
    if (allDay_ && zone.isValid()) {
        const QTimeZone appZone = applicationZone();
        auto adjust = [&](qint64 ms) {
            const int zoneOffset = zone.offsetFromUtc(instant(ms));
            // Example: a zone at +2 h and an application zone at +1 h move each bound 3 600 000 ms
            // later.
            return ms + static_cast<qint64>(zoneOffset - applicationOffsetSeconds(appZone, ms)) * 1000;
        };
        fromMs = adjust(fromMs);
        toMs = adjust(toMs);
    }
    const QDateTime wideFrom = QDateTime::fromMSecsSinceEpoch(fromMs, defaultZone()).addDays(-1);
    const QDateTime wideTo = QDateTime::fromMSecsSinceEpoch(toMs, defaultZone()).addDays(2);
    const QTimeZone appZone = applicationZone();
    auto shown = [&](const QDateTime& stored, bool allDay) {
        const qint64 ms = stored.toMSecsSinceEpoch();
        return allDay ? ms + eventShift(eventTzId, appZone, ms) : ms;
    };
    for (const OccurrenceSpan& span : getOccurrences(wideFrom, wideTo, eventTzId)) {
        const qint64 s = shown(span.startDate, span.allDay);
        const qint64 e = shown(span.endDate, span.allDay);
        // An occurrence qualifies when it starts inside the window, ends after fromMs and within
        // it, or covers it entirely; one ending exactly at fromMs does not.
        if ((fromMs <= s && s <= toMs) || (fromMs < e && e <= toMs) || (s < fromMs && e > toMs)) return true;
    }
    return false;
}

} // namespace brelvo
