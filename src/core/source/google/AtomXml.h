#pragma once

#include "core/source/google/GoogleDateTime.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>
#include <pugixml.hpp>

namespace brelvo {

struct AtomLink {
    QString rel;
    QString type;
    QString href;
};

struct AtomPerson {
    QString name;
    QString email;
};

// Reading and writing the Atom documents of the Google data feeds with pugixml. Elements
// are matched by local name (the prefixes are the server's choice); documents are read
// without DOCTYPE processing, and a document that does not parse is a failure of the
// service's answer.
class AtomXml {
public:
    static constexpr const char* ATOM_NS = "http://www.w3.org/2005/Atom";
    static constexpr const char* GD_NS = "http://schemas.google.com/g/2005";
    static constexpr const char* GCAL_NS = "http://schemas.google.com/gCal/2005";
    static constexpr const char* OPENSEARCH_NS = "http://a9.com/-/spec/opensearch/1.1/";
    // Prefix of the value constants of the Google data namespace ("...#event.accepted").
    static constexpr const char* GD_VALUE_PREFIX = "http://schemas.google.com/g/2005#";

    using Namespaces = QList<QPair<QString, QString>>;

    // Parses `body`; throws ServiceException(status, ...) when it is not a document whose
    // root element has the local name `rootName`.
    static void load(pugi::xml_document& document, const QByteArray& body, const char* rootName, int status);

    static QString localName(const pugi::xml_node& node);
    static pugi::xml_node child(const pugi::xml_node& node, const char* localName);
    static QString text(const pugi::xml_node& node);
    static QString attribute(const pugi::xml_node& node, const char* name);
    static std::optional<GoogleDateTime> dateChild(const pugi::xml_node& node, const char* localName);
    static AtomLink readLink(const pugi::xml_node& node);
    static AtomPerson readPerson(const pugi::xml_node& node);
    // The text after "#" of a Google data value ("event.accepted"); other values unchanged.
    static QString fragment(const QString& value);
    // Every namespace declaration in scope at `node`, the nearest first.
    static Namespaces namespacesInScope(const pugi::xml_node& node);
    // The element as text, for keeping it unchanged.
    static QString outerXml(const pugi::xml_node& node);
    // Appends a copy of the element that `xml` holds; false when it does not parse.
    static bool appendXml(pugi::xml_node& parent, const QString& xml);

    static void appendLink(pugi::xml_node& parent, const AtomLink& link);
    static void appendPerson(pugi::xml_node& parent, const char* elementName, const AtomPerson& person);
    static pugi::xml_node appendText(pugi::xml_node& parent, const char* elementName, const QString& value);
    static void setAttribute(pugi::xml_node& node, const char* name, const QString& value);
    static QByteArray toBytes(const pugi::xml_document& document);
};

} // namespace brelvo
