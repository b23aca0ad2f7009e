/*
 * RecordXml holds one 30Boxes event as strings, and eventXml splices those strings unescaped into
 * an event element in a fixed order, which is how invitees can carry raw XML. eventsAnswer,
 * deletionsAnswer and userAnswer wrap content in an ok rsp element for the fake server to return.
 * Zones sets the default and application zones for a scope and clears both when it ends.
 */
#pragma once

#include "core/util/DateUtils.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTimeZone>

// Answers of the 30Boxes web API as the tests' fake service writes them.
namespace brelvo::test::boxes {

// The defaults describe a 90-minute timed event from 09:00 on 5 March 2008 that does not repeat;
// tests change only the fields they need.
struct RecordXml {
    QString id = QStringLiteral("17");
    QString summary = QStringLiteral("Lunch");
    QString notes = QStringLiteral("Notes");
    QString start = QStringLiteral("2008-03-05 09:00:00");
    QString end = QStringLiteral("2008-03-05 10:30:00");
    QString allDay = QStringLiteral("0");
    QString lastUpdate = QStringLiteral("2008-03-05 12:00:00");
    QString repeatType = QStringLiteral("no");
    QString repeatEnd = QStringLiteral("0000-00-00");
    QString skipDates;
    QString repeatICal;
    QString reminder = QStringLiteral("-1");
    QString tags;
    QString privacy;
    QString isInvitation = QStringLiteral("0");
    QString invitees; // raw XML of the invitee elements
};

// The elements always come in this order, each one present even when its value is empty.
inline QByteArray eventXml(const RecordXml& r) {
    return (QStringLiteral("<event><id>") + r.id + QStringLiteral("</id><summary>") + r.summary + QStringLiteral("</summary><notes>") + r.notes +
            QStringLiteral("</notes><start>") + r.start + QStringLiteral("</start><end>") + r.end + QStringLiteral("</end><allDayEvent>") + r.allDay +
            QStringLiteral("</allDayEvent><lastUpdate>") + r.lastUpdate + QStringLiteral("</lastUpdate><repeatType>") + r.repeatType +
            QStringLiteral("</repeatType><repeatEndDate>") + r.repeatEnd + QStringLiteral("</repeatEndDate><repeatSkipDates>") + r.skipDates +
            QStringLiteral("</repeatSkipDates><repeatICal>") + r.repeatICal + QStringLiteral("</repeatICal><reminder>") + r.reminder +
            QStringLiteral("</reminder><tags>") + r.tags + QStringLiteral("</tags><privacy>") + r.privacy + QStringLiteral("</privacy><isInvitation>") +
            r.isInvitation + QStringLiteral("</isInvitation><invitees>") + r.invitees + QStringLiteral("</invitees></event>"))
        .toUtf8();
}

// With no records the answer holds an empty eventList; only this answer starts with an XML
// declaration.
inline QByteArray eventsAnswer(const QList<RecordXml>& records) {
    QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsp stat=\"ok\"><eventList>";
    for (const RecordXml& r : records) body += eventXml(r);
    return body + "</eventList></rsp>";
}

// Each id becomes one eventId element; an empty list gives an empty deletedEvents.
inline QByteArray deletionsAnswer(const QList<int>& ids) {
    QByteArray body = "<rsp stat=\"ok\"><deletedEvents>";
    for (int id : ids) body += "<eventId>" + QByteArray::number(id) + "</eventId>";
    return body + "</deletedEvents></rsp>";
}

// The user id is always 4711; the zone and the single email address have defaults.
inline QByteArray userAnswer(const QString& first, const QString& last, const QString& zone = QStringLiteral("America/New_York"),
                             const QString& email = QStringLiteral("ann@example.org")) {
    return (QStringLiteral("<rsp stat=\"ok\"><user><id>4711</id><firstName>") + first + QStringLiteral("</firstName><lastName>") + last +
            QStringLiteral("</lastName><timeZone>") + zone + QStringLiteral("</timeZone><emails><email><address>") + email +
            QStringLiteral("</address></email></emails></user></rsp>"))
        .toUtf8();
}

// Runs the test with the process's default zone and the application zone set (and TZ for
// the C library); both go back when it ends.
class Zones {
public:
    Zones(const QByteArray& defaultZone, const QByteArray& appZone) {
        DateUtils::setDefaultZoneForTesting(QTimeZone(defaultZone));
        DateUtils::setApplicationZoneForTesting(QTimeZone(appZone));
    }
    // Sets both overrides to none rather than to any earlier value.
    ~Zones() {
        DateUtils::setDefaultZoneForTesting(std::nullopt);
        DateUtils::setApplicationZoneForTesting(std::nullopt);
    }
    // Not copyable, so the overrides are cleared once, by the one object that set them.
    Zones(const Zones&) = delete;
    Zones& operator=(const Zones&) = delete;
};

} // namespace brelvo::test::boxes
