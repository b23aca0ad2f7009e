#pragma once

#include "core/util/LenientDateFormat.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace brelvo {

// Moves between the three readings of a moment the program uses: an instant, a
// wall-clock reading in the application time zone, and a calendar day.
//
// A "calendar" is a QDateTime whose own zone gives the fields; the operations that take
// one by pointer change it in place (and return it), in its own zone. The forms that
// take a date by const reference work on a calendar of the process's default zone and
// return a new value in that zone. An invalid QDateTime stands for "no date".
//
// A foreign zone's wall-clock reading is carried as the instant at which the
// application zone's clock shows the same digits: adjustTime makes the carrier,
// unadjustTime turns it back.
class DateUtils {
public:
    // The zone of every default calendar: the process's default zone (the user's zone
    // once the settings service has applied it).
    static QTimeZone defaultZone();
    // The application time zone of the settings service; the default zone while no
    // store context exists.
    static QTimeZone applicationZone();

    // date += offset(zone) - offset(appZone), both taken at the date's instant. No zone:
    // the date (even nullptr) is returned untouched. An invalid appZone counts as 0.
    static QDateTime* adjustTime(QDateTime* date, const QTimeZone& zone);
    static QDateTime* adjustTime(QDateTime* date, const QTimeZone& zone, const QTimeZone& appZone);
    static QDateTime* adjustTime(QDateTime* date);  // zone UTC
    static QDateTime* unadjustTime(QDateTime* date, const QTimeZone& zone);
    static QDateTime* unadjustTime(QDateTime* date, const QTimeZone& zone, const QTimeZone& appZone);
    static QDateTime* unadjustTime(QDateTime* date);  // zone UTC

    static QDateTime createCalendar(qint64 millis);
    // An invalid date gives an invalid calendar.
    static QDateTime createCalendar(const QDateTime& date);

    // In place, in the calendar's own zone.
    static void dateOnly(QDateTime* calendar);
    static QDateTime& startOfDay(QDateTime* calendar);
    static QDateTime& endOfDay(QDateTime* calendar);  // 23:59:59.999
    // Keeps the time of day; the date becomes the fixed placeholder timeOnlyDate().
    static void timeOnly(QDateTime* calendar);
    static QDateTime& startOfMonth(QDateTime* calendar);
    static QDateTime& endOfMonth(QDateTime* calendar);  // last day, 23:59:59.999

    // New values, computed on default calendars.
    static QDateTime startOfDay(const QDateTime& date);
    static QDateTime endOfDay(const QDateTime& date);
    static QDateTime startOfMonth(const QDateTime& date);
    static QDateTime endOfMonth(const QDateTime& date);
    static QDateTime noMillis(const QDateTime& date);
    // A new default calendar with the time of day of `time` and the day of `date`; a
    // missing half is skipped (no time: 00:00:00.000; no date: timeOnlyDate()).
    static QDateTime mergeDateTime(const QDateTime& date, const QDateTime& time);

    // Calendar days between the two moments in the default zone; times of day play no
    // part. With `absolute` false and both in one year the count is the earlier day of
    // year minus the later one (zero or negative); across years always positive.
    static int getDayDifference(const QDateTime& a, const QDateTime& b, bool absolute = true);

    // The later of the two; b when a is none, a when b is none or both are equal.
    static QDateTime greater(const QDateTime& a, const QDateTime& b);
    // On the default calendar: 00:00:00.000 / hour 0 and minute 0 / hour 23 and minute 59.
    static bool isDate(const QDateTime& date);
    static bool isStartOfDay(const QDateTime& date);
    static bool isEndOfDay(const QDateTime& date);

    // The date that the first of the twenty typed-date formats reads from the trimmed
    // text, at 00:00 in the default zone; none when none reads it.
    static std::optional<QDateTime> string2Date(const QString& text);
    static std::optional<QDateTime> string2Date(const QString& text, const QList<LenientDateFormat>& formats,
                                                const QTimeZone& zone);
    // The twenty formats: the locale's short, medium and long styles, the seven fixed
    // patterns, then each of those ten behind "EEE, ". Two-digit years fall into the
    // hundred years beginning 80 years before `now`.
    static QList<LenientDateFormat> createDateFormats(const QLocale& locale, const QDateTime& now);
    static const QStringList& dateFormatStrings();

    // The time of day in the default locale's short time style.
    static QString dateToTimeOfDay(const QDateTime& date);

    // The instant of a date-time of the Google data feeds: none gives 1970-01-01T00:00Z;
    // a date-only value (midnight UTC of its day) becomes midnight of that day on the
    // application zone's clock.
    static QDateTime toDate(std::optional<qint64> millis, bool dateOnly);
    static QDateTime toDate(std::optional<qint64> millis, bool dateOnly, const QTimeZone& appZone);

    // The settings service's answer: "time_format_24" of "true"/"false", else the
    // default locale's choice.
    static bool isTimeIn24HourFormat();
    // True when the locale's short date-and-time pattern has no AM/PM marker.
    static bool localeUses24HourClock(const QLocale& locale);

    // The date that timeOnly leaves: year 0, month 0, day 0 read leniently (31 Dec 2 BC).
    static QDate timeOnlyDate();

    // Tests: fix the default zone and the application zone (none: back to normal).
    static void setDefaultZoneForTesting(std::optional<QTimeZone> zone);
    static void setApplicationZoneForTesting(std::optional<QTimeZone> zone);
    static void resetForTesting();
};

} // namespace brelvo
