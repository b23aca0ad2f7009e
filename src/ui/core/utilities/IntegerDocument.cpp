/*
 * Validates a number field. An empty text is accepted, and any character outside 0 to 9 makes it
 * Invalid, so no sign is allowed. A value above maxValue_ or beyond qint64 is also Invalid, never
 * Intermediate.
 */
#include "ui/core/utilities/IntegerDocument.h"

namespace brelvo {

IntegerDocument::IntegerDocument(qint64 maxValue, QObject* parent) : QValidator(parent), maxValue_(maxValue) {}

QValidator::State IntegerDocument::validate(QString& input, int&) const {
    if (input.isEmpty()) return Acceptable;
    for (const QChar c : input)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
    bool ok = false;
    const qint64 value = input.toLongLong(&ok);
    // toLongLong fails past qint64, so ok is false for, say, twenty nines.
    return ok && value <= maxValue_ ? Acceptable : Invalid;
}

} // namespace brelvo
