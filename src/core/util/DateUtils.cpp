/*
 * Date arithmetic over two zones. The default zone, the system zone unless a test overrides it, is
 * where calendars are built and read. The application zone comes from the configuration when a
 * context exists. adjustTime and unadjustTime move an instant by the difference between a zone's
 * offset and the application zone's offset, in opposite directions. The day and month boundaries
 * are set on the wall clock of the value's own zone through wallClock, and their const-reference
 * forms work on a copy in the default zone. Parsing tries lenient formats in order and returns the
 * first match at midnight.
 */
#include "core/util/DateUtils.h"

#include "core/business/BConfiguration.h"
#include "core/dao/util/AppContextManager.h"
#include "core/util/Clock.h"

#include <QMutex>
#include <QMutexLocker>
#include <QTime>
#include <cstdlib>
#include <stdexcept>

namespace brelvo {
namespace {

QMutex zoneMutex;
std::optional<QTimeZone> defaultZoneOverride;
std::optional<QTimeZone> applicationZoneOverride;

// The zone's offset at that instant in milliseconds; an invalid zone counts as offset 0.
qint64 offsetMillis(const QTimeZone& zone, qint64 instant) {
    if (!zone.isValid()) return 0;
    return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(instant, QTimeZone::utc()))) * 1000;
}

// The moment `zone`'s clock shows day and time. A reading that the clock skips (a
// daylight-saving gap) is read with the offset from before the gap, so it lands the
// length of the gap later, as a lenient calendar does.
QDateTime wallClock(const QTimeZone& zone, QDate day, QTime time) {
    QDateTime result(day, time, zone);
    if (result.isValid()) return result;
    const qint64 wall = QDateTime(day, time, QTimeZone::utc()).toMSecsSinceEpoch();
    // The offset is read one day before the reading. Example: where 02:00 jumps to 03:00 at +1h,
    // 02:30 read at +1h is 01:30 UTC, which the zone shows as 03:30.
    const qint64 before = qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wall - 86400000, QTimeZone::utc())));
    return QDateTime::fromMSecsSinceEpoch(wall - before * 1000, zone);
}

// The calendar keeps its zone; only its wall-clock day and time change.
void setWallClock(QDateTime& calendar, QDate day, QTime time) { calendar = wallClock(calendar.timeZone(), day, time); }

// A null pointer and an invalid value both throw std::invalid_argument.
QDateTime& require(QDateTime* calendar) {
    if (!calendar || !calendar->isValid()) throw std::invalid_argument("No calendar given");
    return *calendar;
}

void requireDate(const QDateTime& date) {
    if (!date.isValid()) throw std::invalid_argument("No date given");
}

// `date` in the default zone with `adjust` applied; the given date is left as it is.
QDateTime adjustedCopy(const QDateTime& date, QDateTime& (*adjust)(QDateTime*)) {
    requireDate(date);
    QDateTime c = DateUtils::createCalendar(date);
    return adjust(&c);
}

// Both offsets are read at the value's own instant; direction 1 adds zone minus appZone and -1
// subtracts it. Example: with zone UTC and appZone at +2h, adjusting moves the instant 2 hours
// earlier and unadjusting moves it 2 hours later.
QDateTime shift(QDateTime* date, const QTimeZone& zone, const QTimeZone& appZone, int direction) {
    QDateTime& d = require(date);
    const qint64 t = d.toMSecsSinceEpoch();
    const qint64 delta = offsetMillis(zone, t) - offsetMillis(appZone, t);
    if (delta != 0) d = d.addMSecs(direction * delta);
    return d;
}

} // namespace

// The override is copied under the lock, and the system lookup runs outside it.
QTimeZone DateUtils::defaultZone() {
    {
        QMutexLocker lock(&zoneMutex);
        if (defaultZoneOverride) return *defaultZoneOverride;
    }
    return QTimeZone::systemTimeZone();
}

QTimeZone DateUtils::applicationZone() {
    {
        QMutexLocker lock(&zoneMutex);
        if (applicationZoneOverride) return *applicationZoneOverride;
    }
    // Without an application context the configuration is not read, and the default zone is used
    // instead.
    if (AppContextManager::getContext()) return BConfiguration::getInstance().getTimeZone();
    return defaultZone();
}

void DateUtils::setDefaultZoneForTesting(std::optional<QTimeZone> zone) {
    QMutexLocker lock(&zoneMutex);
    defaultZoneOverride = std::move(zone);
}

void DateUtils::setApplicationZoneForTesting(std::optional<QTimeZone> zone) {
    QMutexLocker lock(&zoneMutex);
    applicationZoneOverride = std::move(zone);
}

void DateUtils::resetForTesting() {
    QMutexLocker lock(&zoneMutex);
    defaultZoneOverride.reset();
    applicationZoneOverride.reset();
}

// An invalid zone leaves the date untouched and skips the application-zone lookup.
QDateTime* DateUtils::adjustTime(QDateTime* date, const QTimeZone& zone) {
    if (!zone.isValid()) return date;
    return adjustTime(date, zone, applicationZone());
}

QDateTime* DateUtils::adjustTime(QDateTime* date, const QTimeZone& zone, const QTimeZone& appZone) {
    if (!zone.isValid()) return date;
    shift(date, zone, appZone, 1);
    return date;
}

// With UTC as the source zone, the shift is the application zone's offset negated.
QDateTime* DateUtils::adjustTime(QDateTime* date) { return adjustTime(date, QTimeZone::utc()); }

QDateTime* DateUtils::unadjustTime(QDateTime* date, const QTimeZone& zone) {
    if (!zone.isValid()) return date;
    return unadjustTime(date, zone, applicationZone());
}

QDateTime* DateUtils::unadjustTime(QDateTime* date, const QTimeZone& zone, const QTimeZone& appZone) {
    if (!zone.isValid()) return date;
    shift(date, zone, appZone, -1);
    return date;
}

QDateTime* DateUtils::unadjustTime(QDateTime* date) { return unadjustTime(date, QTimeZone::utc()); }

QDateTime DateUtils::createCalendar(qint64 millis) { return QDateTime::fromMSecsSinceEpoch(millis, defaultZone()); }

// An invalid input stays invalid instead of throwing.
QDateTime DateUtils::createCalendar(const QDateTime& date) {
    if (!date.isValid()) return QDateTime();
    return date.toTimeZone(defaultZone());
}

// Sets midnight on the calendar's own date in its own zone; a midnight that falls in a gap moves
// later through wallClock.
void DateUtils::dateOnly(QDateTime* calendar) {
    QDateTime& c = require(calendar);
    setWallClock(c, c.date(), QTime(0, 0));
}

QDateTime& DateUtils::startOfDay(QDateTime* calendar) {
    dateOnly(calendar);
    return *calendar;
}

QDateTime& DateUtils::endOfDay(QDateTime* calendar) {
    QDateTime& c = require(calendar);
    setWallClock(c, c.date(), QTime(23, 59, 59, 999));
    return c;
}

// A fixed day that timeOnly and mergeDateTime use when only a time is known.
QDate DateUtils::timeOnlyDate() { return QDate(-2, 12, 31); }

void DateUtils::timeOnly(QDateTime* calendar) {
    QDateTime& c = require(calendar);
    setWallClock(c, timeOnlyDate(), c.time());
}

QDateTime& DateUtils::startOfMonth(QDateTime* calendar) {
    QDateTime& c = require(calendar);
    const QDate d = c.date();
    setWallClock(c, QDate(d.year(), d.month(), 1), QTime(0, 0));
    return c;
}

// daysInMonth counts leap years, so the end of February 2024 is the 29th at 23:59:59.999.
QDateTime& DateUtils::endOfMonth(QDateTime* calendar) {
    QDateTime& c = require(calendar);
    const QDate d = c.date();
    setWallClock(c, QDate(d.year(), d.month(), d.daysInMonth()), QTime(23, 59, 59, 999));
    return c;
}

QDateTime DateUtils::startOfDay(const QDateTime& date) { return adjustedCopy(date, &DateUtils::startOfDay); }

QDateTime DateUtils::endOfDay(const QDateTime& date) { return adjustedCopy(date, &DateUtils::endOfDay); }

QDateTime DateUtils::startOfMonth(const QDateTime& date) { return adjustedCopy(date, &DateUtils::startOfMonth); }

QDateTime DateUtils::endOfMonth(const QDateTime& date) { return adjustedCopy(date, &DateUtils::endOfMonth); }

// Subtracts the milliseconds rather than setting the time, so 12:00:00.750 becomes 12:00:00.000 in
// the default zone.
QDateTime DateUtils::noMillis(const QDateTime& date) {
    requireDate(date);
    QDateTime c = createCalendar(date);
    const QTime t = c.time();
    return c.addMSecs(-t.msec());
}

// Day and time are read in the default zone. With no time, the result is midnight on the date;
// with only a time, it is that time on the time-only day; with neither, it is 1970-01-01 at
// midnight.
QDateTime DateUtils::mergeDateTime(const QDateTime& date, const QDateTime& time) {
    QDate day(1970, 1, 1);
    QTime timeOfDay(0, 0);
    if (time.isValid()) {
        timeOfDay = createCalendar(time).time();
        day = timeOnlyDate();
    }
    if (date.isValid()) day = createCalendar(date).date();
    return wallClock(defaultZone(), day, timeOfDay);
}

// Calendar days are compared in the default zone, the earlier value first. Within one year the
// result is the early day-of-year minus the late one. Across years it adds the rest of the early
// year, each whole year between and the late day-of-year: 2023-12-30 to 2024-01-02 gives 1 + 2 =
// 3.
int DateUtils::getDayDifference(const QDateTime& a, const QDateTime& b, bool absolute) {
    requireDate(a);
    requireDate(b);
    const bool aBefore = a < b;
    const QDate early = createCalendar(aBefore ? a : b).date();
    const QDate late = createCalendar(aBefore ? b : a).date();
    if (early.year() < late.year()) {
        int days = early.daysInYear() - early.dayOfYear();
        for (int year = early.year() + 1; year < late.year(); ++year) days += QDate(year, 1, 1).daysInYear();
        return days + late.dayOfYear();
    }
    const int difference = early.dayOfYear() - late.dayOfYear();
    return absolute ? std::abs(difference) : difference;
}

// An invalid side yields the other side, and a tie returns a.
QDateTime DateUtils::greater(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid()) return b;
    if (!b.isValid()) return a;
    return b > a ? b : a;
}

// True only at exactly 00:00:00.000 in the default zone.
bool DateUtils::isDate(const QDateTime& date) {
    requireDate(date);
    return createCalendar(date).time() == QTime(0, 0);
}

// Seconds and milliseconds are ignored, so 00:00:45 counts as the start of the day.
bool DateUtils::isStartOfDay(const QDateTime& date) {
    requireDate(date);
    const QTime t = createCalendar(date).time();
    return t.hour() == 0 && t.minute() == 0;
}

// Any time from 23:59:00 to 23:59:59.999 counts.
bool DateUtils::isEndOfDay(const QDateTime& date) {
    requireDate(date);
    const QTime t = createCalendar(date).time();
    return t.hour() == 23 && t.minute() == 59;
}

const QStringList& DateUtils::dateFormatStrings() {
    static const QStringList patterns = {
        QStringLiteral("yyyy-M-d"), QStringLiteral("dd MMM yyyy"), QStringLiteral("MMM dd yyyy"),
        QStringLiteral("MM dd yyyy"), QStringLiteral("dd MM yyyy"), QStringLiteral("MM dd yy"),
        QStringLiteral("dd MM yy")};
    return patterns;
}

// Three locale patterns come first, then the fixed ones, then the same list again with "EEE, " in
// front for text that starts with a weekday: 20 formats in all. Each format gets a century start
// 80 years before now.
QList<LenientDateFormat> DateUtils::createDateFormats(const QLocale& locale, const QDateTime& now) {
    const QDateTime centuryStart = now.addYears(-80);
    QStringList patterns = {LenientDateFormat::shortDatePattern(locale), LenientDateFormat::mediumDatePattern(locale),
                            LenientDateFormat::longDatePattern(locale)};
    patterns += dateFormatStrings();
    const qsizetype plain = patterns.size();
    for (qsizetype i = 0; i < plain; ++i) patterns << QStringLiteral("EEE, ") + patterns.at(i);
    QList<LenientDateFormat> formats;
    for (const QString& pattern : patterns) formats.push_back(LenientDateFormat(pattern, locale, centuryStart));
    return formats;
}

std::optional<QDateTime> DateUtils::string2Date(const QString& text) {
    // Built once: a date field checks its text on every keystroke.
    static const QList<LenientDateFormat> formats = createDateFormats(QLocale(), Clock::now());
    // The locale and the time are fixed at the first call for the rest of the process.
    return string2Date(text, formats, defaultZone());
}

std::optional<QDateTime> DateUtils::string2Date(const QString& text, const QList<LenientDateFormat>& formats,
                                                const QTimeZone& zone) {
    // Trims only characters at or below U+0020, not other Unicode whitespace.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20) ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20) --end;
    const QString trimmed = text.mid(begin, end - begin);
    for (const LenientDateFormat& format : formats) {
        // The first format that matches wins. Among the fixed patterns "MM dd yyyy" comes before
        // "dd MM yyyy", so text that fits both is read month first.
        if (const std::optional<QDate> date = format.parse(trimmed)) return wallClock(zone, *date, QTime(0, 0));
    }
    return std::nullopt;
}

QString DateUtils::dateToTimeOfDay(const QDateTime& date) {
    requireDate(date);
    return QLocale().toString(createCalendar(date).time(), QLocale::ShortFormat);
}

// With no value, the result is the epoch in UTC. When dateOnly is false, UTC is passed and its
// offset is not used.
QDateTime DateUtils::toDate(std::optional<qint64> millis, bool dateOnly) {
    if (!millis) return QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    return toDate(millis, dateOnly, dateOnly ? applicationZone() : QTimeZone::utc());
}

QDateTime DateUtils::toDate(std::optional<qint64> millis, bool dateOnly, const QTimeZone& appZone) {
    if (!millis) return QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
    if (!dateOnly) return QDateTime::fromMSecsSinceEpoch(*millis, QTimeZone::utc());
    // The offset is subtracted so that a UTC-midnight value lands on the application zone's
    // midnight: at +2h, 00:00 UTC becomes 22:00 UTC on the day before.
    return QDateTime::fromMSecsSinceEpoch(*millis - offsetMillis(appZone, *millis), QTimeZone::utc());
}

bool DateUtils::isTimeIn24HourFormat() { return BConfiguration::getInstance().isTimeIn24HourFormat(); }

// Scans the short date-time format for an AM/PM letter outside quotes; any a or A means a 12-hour
// clock. Each quote toggles the quoted state, so letters inside quoted text do not count.
bool DateUtils::localeUses24HourClock(const QLocale& locale) {
    const QString pattern = locale.dateTimeFormat(QLocale::ShortFormat);
    bool quoted = false;
    for (QChar c : pattern) {
        if (c == u'\'') quoted = !quoted;
        else if (!quoted && (c == u'a' || c == u'A')) return false;
    }
    return true;
}

} // namespace brelvo
