#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

namespace brelvo {

// A date-time value of the Google data feeds: either a day ("2009-05-04") or a moment with
// its offset ("2009-05-04T10:00:00.000-07:00", "...Z").
class GoogleDateTime {
public:
    GoogleDateTime() = default;

    // None when the text is neither form.
    static std::optional<GoogleDateTime> parse(const QString& text);
    static GoogleDateTime ofDate(const QDate& date);
    // The moment written with the wall clock and offset of `zone` at that moment.
    static GoogleDateTime ofInstant(const QDateTime& instant, const QTimeZone& zone);

    bool isDateOnly() const { return dateOnly_; }
    // Milliseconds since 1970 UTC; a day counts from its midnight UTC.
    qint64 toMillis() const { return millis_; }
    QDate date() const { return date_; }
    // The program's reading of the value: a moment as is, a day as midnight of that day on
    // the application zone's clock.
    QDateTime toDate() const;
    QString toString() const;

private:
    bool dateOnly_ = false;
    qint64 millis_ = 0;
    QDate date_;
    int offsetSeconds_ = 0;
};

} // namespace brelvo
