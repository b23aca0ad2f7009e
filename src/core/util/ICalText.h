#pragma once

#include <QByteArray>
#include <QString>

struct icalcomponent_impl;
typedef struct icalcomponent_impl icalcomponent;

namespace brelvo {

// The one preparation of iCalendar text that every reader of calendars applies before
// parsing (the recurrence rules and the iCalendar connector), so both read the same text.
class ICalText {
public:
    // Renames the property LAST-UPDATED (at the start of a line) to LAST-MODIFIED, then
    // removes every CR LF followed by a space or a tab, then every LF followed by a space
    // or a tab (unfolding).
    static QString prepare(const QString& text);

    // prepare(), encoded as UTF-8.
    static QByteArray prepareUtf8(const QString& text);

    // Parses the prepared text with libical's parser. The caller owns the result (free it
    // with icalcomponent_free). Fails with ICalParseException when the text holds no
    // calendar component.
    static icalcomponent* build(const QString& text);
};

} // namespace brelvo
