#pragma once

#include "core/source/google/AtomXml.h"
#include "core/source/google/GoogleDateTime.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace brelvo {

// One event entry of a Google calendar event feed (Atom with the Google data elements).
// Value constants (status, visibility, attendee values) are kept as the text after "#"
// ("event.canceled"). Elements the program does not map are kept as they came and written
// back unchanged, so an update never drops what another client stored on the entry.
class CalendarEventEntry {
public:
    struct Reminder {
        QString method; // "alert", "email", "sms" (empty: the service's default)
        std::optional<int> minutes;
        std::optional<GoogleDateTime> absoluteTime;
    };
    struct When {
        std::optional<GoogleDateTime> startTime;
        std::optional<GoogleDateTime> endTime;
        QList<Reminder> reminders;
    };
    struct Where {
        QString valueString;
    };
    struct Who {
        QString email;
        QString valueString;
        QString rel;            // "event.attendee", "event.organizer" ...
        QString attendeeStatus; // "event.accepted" ...
        QString attendeeType;   // "event.required", "event.optional"
    };
    struct OriginalEvent {
        QString id;
        QString href;
        std::optional<GoogleDateTime> startTime;
    };
    struct ExtendedProperty {
        QString name;
        QString value;
    };

    QString id;
    QString etag;
    std::optional<QString> title;
    std::optional<QString> content;
    QString contentType; // "text" when absent
    std::optional<GoogleDateTime> published;
    std::optional<GoogleDateTime> updated;
    QList<AtomLink> links;
    QList<AtomPerson> authors;
    QString eventStatus;
    QString visibility;
    QString transparency;
    QList<Who> whos;
    QList<Where> wheres;
    QList<When> whens;
    // Reminders of the entry itself (those of a single event may also sit in its when).
    std::optional<QList<Reminder>> reminders;
    std::optional<QString> recurrence;
    std::optional<OriginalEvent> originalEvent;
    QList<ExtendedProperty> extendedProperties;
    std::optional<bool> sendEventNotifications;
    // Elements not mapped above, as XML text, and the namespaces they were read with.
    QStringList otherElements;
    AtomXml::Namespaces namespaces;

    // The first link with that relation (and type, when given), or none.
    std::optional<AtomLink> link(const QString& rel, const QString& type = {}) const;
    // The address of the "edit" link; empty when the entry has none.
    QString editLink() const;

    static CalendarEventEntry fromXml(const pugi::xml_node& node);
    // A document whose root is one entry; throws ServiceException when it is not.
    static CalendarEventEntry parse(const QByteArray& body, int status = 200);
    QByteArray toXml() const;
    void appendTo(pugi::xml_node& entry) const;
};

} // namespace brelvo
