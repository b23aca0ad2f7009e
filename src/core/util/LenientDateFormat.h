#pragma once

#include "core/util/DatePattern.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace brelvo {

// Reads dates typed by the user with a date pattern (letters y, M, d, E; quoted
// literals), forgivingly: text after the date is ignored, blanks before a field are
// skipped, month and weekday names match either length ignoring case, and a day or
// month beyond its range rolls over into the next month or year. A two-digit year
// falls into the hundred years that begin at the century start.
class LenientDateFormat {
public:
    LenientDateFormat(const QString& pattern, const QLocale& locale, const QDateTime& centuryStart);

    // The date read from the start of `text`, or none when the text does not fit.
    std::optional<QDate> parse(const QString& text) const;
    QString pattern() const { return pattern_; }

    // The locale's date styles in pattern letters. Long and medium leave out the
    // weekday; medium uses abbreviated month names.
    static QString shortDatePattern(const QLocale& locale);
    static QString mediumDatePattern(const QLocale& locale);
    static QString longDatePattern(const QLocale& locale);

private:
    using Token = DatePattern::Token;

    QString pattern_;
    QLocale locale_;
    QDateTime centuryStart_;
    QVector<Token> tokens_;
    QStringList longMonths_, shortMonths_, longDays_, shortDays_;
    bool valid_ = true;
};

} // namespace brelvo
