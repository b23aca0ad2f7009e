/*
 * Builds the bodies a fake Hub returns in tests: an iCalendar text with one VEVENT per item, a
 * calendar-info XML document for one calendar, and an XML list of event-operation results. Values
 * are placed into each text with QString::arg.
 */
#pragma once

#include <QList>
#include <QString>

// Texts a fake Brelvo Hub answers with.
namespace brelvo::test::hub {

struct HubItem {
    QString address; // the item address on the Hub
    QString summary;
    QString start;   // DTSTART value in UTC, e.g. "20260312T180000Z"
    QString status = QStringLiteral("CONFIRMED");
    QString original = QString(); // the master's item address of an exception
};

inline QString calendarText(const QList<HubItem>& items) {
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Fake Hub//EN\r\n");
    for (const HubItem& item : items) {
        // The item address fills both UID and X-BRELVO-EVENT-SOURCE, because the multi-argument
        // arg replaces every %1. Each event lasts one hour.
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nX-BRELVO-EVENT-SOURCE:%1\r\nSUMMARY:%2\r\nDTSTART:%3\r\nDURATION:PT1H\r\nSTATUS:%4\r\n")
                    .arg(item.address, item.summary, item.start, item.status);
        // Only an exception, meaning an item with an original address, gets the
        // X-BRELVO-ORIGINAL-SOURCE line.
        if (!item.original.isEmpty()) text += QStringLiteral("X-BRELVO-ORIGINAL-SOURCE:") + item.original + QStringLiteral("\r\n");
        text += QStringLiteral("END:VEVENT\r\n");
    }
    return text + QStringLiteral("END:VCALENDAR\r\n");
}

// The name defaults to the calendar name the fixtures save.
inline QByteArray calendarInfo(const QString& address, const QString& level, const QString& name = QStringLiteral("Team")) {
    return QStringLiteral("<?xml version=\"1.0\"?><root><calendar><calendarName>%1</calendarName><calendarSource>%2</calendarSource>"
                          "<calendarAccessLevel>%3</calendarAccessLevel></calendar></root>")
        .arg(name, address, level)
        .toUtf8();
}

struct HubResult {
    QString address;
    int status;
    qint64 lastModified;
};

inline QByteArray results(const QList<HubResult>& list) {
    QString text = QStringLiteral("<root>");
    for (const HubResult& r : list) {
        // Each HubResult becomes one eventOperation element, and an empty list gives an empty
        // root.
        text += QStringLiteral("<eventOperation><sourceString>%1</sourceString><statusCode>%2</statusCode><lastModified>%3</lastModified></eventOperation>")
                    .arg(r.address)
                    .arg(r.status)
                    .arg(r.lastModified);
    }
    return (text + QStringLiteral("</root>")).toUtf8();
}

} // namespace brelvo::test::hub
