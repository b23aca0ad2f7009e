/*
 * Reads calendar feeds: a whole feed with its links, authors, contributors and calendar entries,
 * or one calendar entry as its own document. Both paths load the body through AtomXml with the
 * expected root element name and share one entry reader. Entry::link and getCanPost then search
 * the links read here.
 */
#include "core/source/google/CalendarFeed.h"

namespace brelvo {
namespace {

// Children are matched by local name only, so any namespace prefix is accepted. Unknown children
// are ignored, and a repeated single-valued child such as title keeps the last one read. Only id
// is trimmed.
CalendarFeed::Entry readEntry(const pugi::xml_node& node) {
    CalendarFeed::Entry entry;
    for (pugi::xml_node e = node.first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        const QString field = AtomXml::localName(e);
        if (field == QLatin1String("id")) entry.id = AtomXml::text(e).trimmed();
        else if (field == QLatin1String("title")) entry.title = AtomXml::text(e);
        else if (field == QLatin1String("summary")) entry.summary = AtomXml::text(e);
        else if (field == QLatin1String("published")) entry.published = GoogleDateTime::parse(AtomXml::text(e));
        else if (field == QLatin1String("updated")) entry.updated = GoogleDateTime::parse(AtomXml::text(e));
        else if (field == QLatin1String("link")) entry.links.append(AtomXml::readLink(e));
        else if (field == QLatin1String("accesslevel")) entry.accessLevel = AtomXml::attribute(e, "value");
        else if (field == QLatin1String("color")) entry.color = AtomXml::attribute(e, "value");
    }
    return entry;
}

} // namespace

// Returns the first match in document order; an empty type matches any type.
std::optional<AtomLink> CalendarFeed::Entry::link(const QString& rel, const QString& type) const {
    for (const AtomLink& l : links) {
        if (l.rel == rel && (type.isEmpty() || l.type == type)) return l;
    }
    return std::nullopt;
}

// True when any feed link's relation is exactly the Google data value prefix followed by "post".
bool CalendarFeed::getCanPost() const {
    const QString post = QLatin1String(AtomXml::GD_VALUE_PREFIX) + QStringLiteral("post");
    return std::any_of(links.cbegin(), links.cend(), [&post](const AtomLink& l) { return l.rel == post; });
}

// Text, comments and other non-element children are skipped. Elements other than link, author,
// contributor and entry are dropped.
CalendarFeed CalendarFeed::parse(const QByteArray& body, int status) {
    pugi::xml_document document;
    AtomXml::load(document, body, "feed", status);
    const pugi::xml_node root = document.document_element();
    CalendarFeed feed;
    for (pugi::xml_node c = root.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        const QString name = AtomXml::localName(c);
        if (name == QLatin1String("link")) {
            feed.links.append(AtomXml::readLink(c));
        } else if (name == QLatin1String("author")) {
            feed.authors.append(AtomXml::readPerson(c));
        } else if (name == QLatin1String("contributor")) {
            feed.contributors.append(AtomXml::readPerson(c));
        } else if (name == QLatin1String("entry")) {
            const Entry entry = readEntry(c);
            feed.entries.append(entry);
        }
    }
    return feed;
}

CalendarFeed::Entry CalendarFeed::parseEntry(const QByteArray& body, int status) {
    pugi::xml_document document;
    AtomXml::load(document, body, "entry", status);
    return readEntry(document.document_element());
}

} // namespace brelvo
