/*
 * Converts the Google feed date forms to and from a value that holds three things: milliseconds
 * since 1970, the calendar date on the value's own clock and the offset from UTC. A value may
 * instead be marked as a day without a time.
 */
#include "core/source/google/GoogleDateTime.h"

#include "core/util/DateUtils.h"

#include <QRegularExpression>

namespace brelvo {

std::optional<GoogleDateTime> GoogleDateTime::parse(const QString& raw) {
    const QString text = raw.trimmed();
    static const QRegularExpression dayForm(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    // Text shaped like a day that is no real date, such as "2009-02-30", gives none and is not
    // tried as a moment.
    if (dayForm.match(text).hasMatch()) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid()) return std::nullopt;
        return ofDate(date);
    }
    static const QRegularExpression momentForm(
        QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d{1,9})?)?)(Z|[+-]\\d{2}:?\\d{2})?$"));
    const QRegularExpressionMatch match = momentForm.match(text);
    if (!match.hasMatch()) return std::nullopt;
    QString local = match.captured(1);
    // Qt reads at most milliseconds.
    const qsizetype dot = local.indexOf(QLatin1Char('.'));
    // More than three fraction digits are cut to three: "10:00:00.123456" becomes "10:00:00.123".
    // The extra digits are dropped, not rounded.
    if (dot >= 0 && local.size() - dot > 4) local.truncate(dot + 4);
    // A moment written without an offset is read as UTC.
    const QString designator = match.captured(2).isEmpty() ? QStringLiteral("Z") : match.captured(2);
    const QDateTime value = QDateTime::fromString(local + designator, Qt::ISODateWithMs);
    if (!value.isValid()) return std::nullopt;
    GoogleDateTime result;
    result.millis_ = value.toMSecsSinceEpoch();
    // The offset and date are those written in the text, so "2009-05-04T23:00:00-07:00" keeps the
    // date 2009-05-04 although it is 2009-05-05 in UTC.
    result.offsetSeconds_ = value.offsetFromUtc();
    result.date_ = value.date();
    return result;
}

GoogleDateTime GoogleDateTime::ofDate(const QDate& date) {
    GoogleDateTime result;
    result.dateOnly_ = true;
    result.date_ = date;
    result.millis_ = QDateTime(date, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    return result;
}

GoogleDateTime GoogleDateTime::ofInstant(const QDateTime& instant, const QTimeZone& zone) {
    GoogleDateTime result;
    result.millis_ = instant.toMSecsSinceEpoch();
    // An invalid zone falls back to UTC, giving offset 0 and the UTC date.
    const QDateTime local = zone.isValid() ? instant.toTimeZone(zone) : instant.toUTC();
    result.offsetSeconds_ = local.offsetFromUtc();
    result.date_ = local.date();
    return result;
}

QDateTime GoogleDateTime::toDate() const { return DateUtils::toDate(millis_, dateOnly_); }

QString GoogleDateTime::toString() const {
    if (dateOnly_) return date_.toString(QStringLiteral("yyyy-MM-dd"));
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis_, QTimeZone(offsetSeconds_));
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    // An offset of -25200 seconds gives 420 minutes and is written "-07:00"; an offset of zero is
    // written "Z".
    if (offsetSeconds_ == 0) return text + QLatin1Char('Z');
    const int minutes = std::abs(offsetSeconds_) / 60;
    text += offsetSeconds_ < 0 ? QLatin1Char('-') : QLatin1Char('+');
    text += QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace brelvo
