/*
 * Missing-calendar failure that keeps the requested addresses and appends them to the fixed text
 * when the message is built.
 */
#include "core/exception/CalendarNotFoundException.h"

namespace brelvo {

namespace {
const char* kMessage = "Calendar(s) requested not found on server side:";
}

// A single address becomes a one-element list, so both constructors share the same code paths.
CalendarNotFoundException::CalendarNotFoundException(const QString& calendarUri) : _calendarUris{calendarUri} {
    ERROR_MESSAGE = QString::fromLatin1(kMessage);
}

CalendarNotFoundException::CalendarNotFoundException(const QStringList& calendarUris) : _calendarUris(calendarUris) {
    ERROR_MESSAGE = QString::fromLatin1(kMessage);
}

QString CalendarNotFoundException::getMessage() const {
    // For addresses "a" and "b" the result is the fixed text, CR LF, "a", CR LF, "b", CR LF; an
    // empty list gives the fixed text and one CR LF.
    QString message = ERROR_MESSAGE + QStringLiteral("\r\n");
    for (const QString& uri : _calendarUris) message += uri + QStringLiteral("\r\n");
    return message;
}

// An empty list gives a null text instead of failing.
QString CalendarNotFoundException::getCalendarUri() const { return _calendarUris.isEmpty() ? QString() : _calendarUris.first(); }

} // namespace brelvo
