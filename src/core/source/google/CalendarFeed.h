#pragma once

#include "core/source/google/AtomXml.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// A Google calendar feed: the list of an account's calendars, or the description of one
// calendar (who owns it, who may write to it).
class CalendarFeed {
public:
    // One calendar of the list.
    struct Entry {
        QString id;
        std::optional<QString> title;
        std::optional<QString> summary;
        std::optional<GoogleDateTime> published;
        std::optional<GoogleDateTime> updated;
        QList<AtomLink> links;
        QString accessLevel; // gCal:accesslevel value ("owner", "read" ...)
        QString color;       // gCal:color value ("#2952A3")

        std::optional<AtomLink> link(const QString& rel, const QString& type = {}) const;
    };

    QList<Entry> entries;
    QList<AtomPerson> authors;
    QList<AtomPerson> contributors;
    QList<AtomLink> links;

    // The feed offers a link to post new entries to.
    bool getCanPost() const;

    // Throws ServiceException when `body` is not a feed.
    static CalendarFeed parse(const QByteArray& body, int status = 200);
    // One calendar entry as its own document; throws ServiceException when it is none.
    static Entry parseEntry(const QByteArray& body, int status = 200);
};

} // namespace brelvo
