#pragma once

#include "core/source/google/CalendarEventEntry.h"

#include <QByteArray>
#include <QList>

namespace brelvo {

// One page of a Google calendar event feed: its entries and the paging figures.
class CalendarEventFeed {
public:
    QList<CalendarEventEntry> entries;
    // The number of entries the whole query matches (all pages); the page's entry count
    // when the feed does not say.
    int totalResults = 0;
    int startIndex = 1;
    int itemsPerPage = 0;

    // Throws ServiceException when `body` is not a feed.
    static CalendarEventFeed parse(const QByteArray& body, int status = 200);
};

} // namespace brelvo
