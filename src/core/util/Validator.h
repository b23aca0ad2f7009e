#pragma once

#include "core/util/TokenType.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace brelvo {

// Static checks of user-typed or imported tokens (e-mail addresses, phone numbers,
// minutes, proxy host names, URLs ...). The connectors use them to tell an attendee's
// e-mail address from a URL; the contact comparisons use isValidStrings.
class Validator {
public:
    Validator() = delete;

    // The kind's expression must match the whole text; EMAIL first needs "@" and ".",
    // URL is checked by parsing. An absent (null) text is never valid.
    static bool isValid(const QString& text, TokenType kind);
    // MINUTES only: 0 to 59.
    static bool isValid(int value, TokenType kind);
    // HOURS only: 0 to 12, or 13 to 24 on a 24-hour clock.
    static bool isValid(int value, TokenType kind, bool twentyFourHours);
    // True when end lies strictly after start.
    static bool isValid(const QDateTime& start, const QDateTime& end);
    // True when no text is absent (null); an empty list is valid.
    static bool isValidStrings(const QList<QString>& texts);
};

} // namespace brelvo
