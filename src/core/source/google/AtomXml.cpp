/*
 * Reads and writes the Atom documents of the Google data feeds on top of pugixml. `load` parses a
 * reply body and checks the root element, throwing ServiceException with the status and body on
 * failure. The readers then match children by local name, so any prefix the server chooses works,
 * and they return empty strings for missing names, values and text. The writers append elements,
 * attributes and text as UTF-8, and `toBytes` serializes the whole document without indentation.
 * `namespacesInScope`, `outerXml` and `appendXml` let a caller keep elements it does not
 * understand, together with their namespace declarations, and write them back unchanged.
 */
#include "core/source/google/AtomXml.h"

#include "core/source/google/ServiceException.h"

#include <sstream>

namespace brelvo {

namespace {
// Maps a null pointer to "", so a missing name or value becomes an empty QString instead of a null
// read.
QString fromUtf8(const char* text) { return QString::fromUtf8(text ? text : ""); }
} // namespace

void AtomXml::load(pugi::xml_document& document, const QByteArray& body, const char* rootName, int status) {
    // The default options with the doctype flag cleared, so no DOCTYPE node is built from the
    // reply.
    const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
    const pugi::xml_parse_result parsed = document.load_buffer(body.constData(), static_cast<size_t>(body.size()), options);
    // A body that is not well-formed XML fails here, and pugixml's description of the error is
    // added to the message.
    if (!parsed) {
        throw ServiceException(status, QStringLiteral("Malformed answer from Google: ") + QString::fromUtf8(parsed.description()), body);
    }
    const pugi::xml_node root = document.document_element();
    // Compared by local name, so both "atom:entry" and "entry" pass for rootName "entry"; an empty
    // document has no root and also fails.
    if (!root || localName(root) != QLatin1String(rootName)) {
        throw ServiceException(status, QStringLiteral("Unexpected answer from Google: no ") + QLatin1String(rootName), body);
    }
}

QString AtomXml::localName(const pugi::xml_node& node) {
    const QString name = fromUtf8(node.name());
    // Only the text after the first colon is kept: "gd:when" gives "when", and "entry" is returned
    // unchanged.
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    return colon < 0 ? name : name.mid(colon + 1);
}

pugi::xml_node AtomXml::child(const pugi::xml_node& node, const char* name) {
    // Only element children are considered, in document order, and the first match wins; a default
    // (null) node comes back when none matches, which callers test with `if`.
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element && localName(c) == QLatin1String(name)) return c;
    }
    return {};
}

// This is the value of the first text child, so an element without text, or one that starts with a
// child element, gives "".
QString AtomXml::text(const pugi::xml_node& node) { return fromUtf8(node.child_value()); }

// A missing attribute reads as "", exactly like an empty one; callers that must tell the two apart
// check `node.attribute(name)` first.
QString AtomXml::attribute(const pugi::xml_node& node, const char* name) { return fromUtf8(node.attribute(name).value()); }

std::optional<GoogleDateTime> AtomXml::dateChild(const pugi::xml_node& node, const char* name) {
    const pugi::xml_node c = child(node, name);
    if (!c) return std::nullopt;
    // An absent element gives nullopt; a present one gives whatever GoogleDateTime::parse makes of
    // its text.
    return GoogleDateTime::parse(text(c));
}

AtomLink AtomXml::readLink(const pugi::xml_node& node) {
    return AtomLink{attribute(node, "rel"), attribute(node, "type"), attribute(node, "href")};
}

AtomPerson AtomXml::readPerson(const pugi::xml_node& node) {
    AtomPerson person;
    if (const pugi::xml_node n = child(node, "name")) person.name = text(n);
    if (const pugi::xml_node e = child(node, "email")) person.email = text(e);
    return person;
}

QString AtomXml::fragment(const QString& value) {
    const qsizetype hash = value.indexOf(QLatin1Char('#'));
    return hash < 0 ? value : value.mid(hash + 1);
}

AtomXml::Namespaces AtomXml::namespacesInScope(const pugi::xml_node& node) {
    Namespaces result;
    // Walks from the node up through its element ancestors and stops at the document node. A name
    // that is already recorded is skipped, so the nearest declaration wins: an xmlns:gd on the
    // entry hides the one on the feed.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
        for (const pugi::xml_attribute& a : n.attributes()) {
            const QString name = fromUtf8(a.name());
            if (name != QLatin1String("xmlns") && !name.startsWith(QLatin1String("xmlns:"))) continue;
            const bool known = std::any_of(result.cbegin(), result.cend(), [&name](const auto& p) { return p.first == name; });
            if (!known) result.append({name, fromUtf8(a.value())});
        }
    }
    return result;
}

QString AtomXml::outerXml(const pugi::xml_node& node) {
    std::ostringstream out;
    // Printed raw, with no indentation or added line breaks, so the stored text keeps only the
    // element's own content.
    node.print(out, "", pugi::format_raw);
    return QString::fromStdString(out.str());
}

bool AtomXml::appendXml(pugi::xml_node& parent, const QString& xml) {
    pugi::xml_document fragmentDocument;
    const QByteArray bytes = xml.toUtf8();
    // Parses with the same options as `load`. When parsing fails, `parent` is left untouched;
    // otherwise every top-level node of the fragment is copied, so a string holding several
    // siblings appends all of them.
    if (!fragmentDocument.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default & ~pugi::parse_doctype)) return false;
    for (pugi::xml_node c = fragmentDocument.first_child(); c; c = c.next_sibling()) parent.append_copy(c);
    return true;
}

void AtomXml::appendLink(pugi::xml_node& parent, const AtomLink& link) {
    pugi::xml_node node = parent.append_child("link");
    // rel and type are left out when empty, while href is always written, even when it is empty.
    if (!link.rel.isEmpty()) setAttribute(node, "rel", link.rel);
    if (!link.type.isEmpty()) setAttribute(node, "type", link.type);
    setAttribute(node, "href", link.href);
}

void AtomXml::appendPerson(pugi::xml_node& parent, const char* elementName, const AtomPerson& person) {
    pugi::xml_node node = parent.append_child(elementName);
    appendText(node, "name", person.name);
    // The name element is always written, and email only when it is non-empty.
    if (!person.email.isEmpty()) appendText(node, "email", person.email);
}

pugi::xml_node AtomXml::appendText(pugi::xml_node& parent, const char* elementName, const QString& value) {
    pugi::xml_node node = parent.append_child(elementName);
    // The value is stored as UTF-8, and pugixml escapes characters such as '<' and '&' when the
    // document is saved.
    node.append_child(pugi::node_pcdata).set_value(value.toUtf8().constData());
    return node;
}

void AtomXml::setAttribute(pugi::xml_node& node, const char* name, const QString& value) {
    // A new attribute is appended rather than an existing one being looked up, so each name should
    // be set only once per node.
    node.append_attribute(name).set_value(value.toUtf8().constData());
}

QByteArray AtomXml::toBytes(const pugi::xml_document& document) {
    std::ostringstream out;
    // Raw UTF-8 with pugixml's default XML declaration and no indentation.
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

} // namespace brelvo
