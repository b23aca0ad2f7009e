#pragma once

#include <QByteArray>
#include <QString>

namespace brelvo {

// A new calendar for an account's own-calendars feed: what the set-up pages send to
// Google when they create a calendar (title, summary, colour, visibility and place).
class CalendarEntry {
public:
    QString title;
    QString summary;
    bool hidden = false;
    QString color = QStringLiteral("#2952A3");
    QString location;

    // The Atom entry, title and summary as plain text.
    QByteArray toXml() const;
};

} // namespace brelvo
