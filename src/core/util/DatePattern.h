#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QVector>

namespace brelvo {

// A date pattern split into its parts: runs of one pattern letter ("yyyy", "MMM") and
// literal text ('text' quoted, '' for one quote, other characters as they stand).
class DatePattern {
public:
    struct Token {
        QChar letter;  // null for a literal
        int count = 0;
        QString literal;
    };

    explicit DatePattern(const QString& pattern);

    const QVector<Token>& tokens() const { return tokens_; }
    // A quote opened and never closed.
    bool hasOpenQuote() const { return openQuote_; }
    // Whether every pattern letter is one of `letters`.
    bool usesOnly(QStringView letters) const;

private:
    QVector<Token> tokens_;
    bool openQuote_ = false;
};

} // namespace brelvo
