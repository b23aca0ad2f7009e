#pragma once

#include "core/util/LenientDateFormat.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVector>
#include <optional>

namespace brelvo {

// Writes a date with a date pattern (letters y, M, d, E; quoted literals) and
// reads back only text that it would have written itself: no rolled-over days or
// months, nothing after the date. The date fields show their dates with it.
class StrictDateFormat {
public:
    StrictDateFormat(const QString& pattern, const QLocale& locale);

    // False for an empty pattern, an unknown pattern letter or an open quote.
    bool isValid() const { return valid_; }
    const QString& pattern() const { return pattern_; }
    QString format(const QDateTime& value) const;
    std::optional<QDate> parse(const QString& text) const;

private:
    using Token = DatePattern::Token;

    QString pattern_;
    QLocale locale_;
    QVector<Token> tokens_;
    LenientDateFormat reader_;
    bool valid_ = true;
};

} // namespace brelvo
