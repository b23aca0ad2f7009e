/*
 * Reads one page of a calendar event feed: each entry child becomes a CalendarEventEntry, and the
 * paging figures come from the feed's totalResults, startIndex and itemsPerPage children, with
 * defaults when these are missing or unreadable.
 */
#include "core/source/google/CalendarEventFeed.h"

namespace brelvo {
namespace {

// Reads a whole-number child of the feed; a missing child, or text that is not an integer such as
// "12a", gives none, so the caller's default applies.
std::optional<int> number(const pugi::xml_node& feed, const char* name) {
    const pugi::xml_node node = AtomXml::child(feed, name);
    if (!node) return std::nullopt;
    bool ok = false;
    const int value = AtomXml::text(node).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

CalendarEventFeed CalendarEventFeed::parse(const QByteArray& body, int status) {
    pugi::xml_document document;
    AtomXml::load(document, body, "feed", status);
    const pugi::xml_node root = document.document_element();
    CalendarEventFeed feed;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && AtomXml::localName(c) == QLatin1String("entry")) feed.entries.append(CalendarEventEntry::fromXml(c));
    }
    feed.totalResults = number(root, "totalResults").value_or(static_cast<int>(feed.entries.size()));
    feed.startIndex = number(root, "startIndex").value_or(1);
    feed.itemsPerPage = number(root, "itemsPerPage").value_or(static_cast<int>(feed.entries.size()));
    return feed;
}

} // namespace brelvo
