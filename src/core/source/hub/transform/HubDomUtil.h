#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <stdexcept>

namespace brelvo {

// An answer body that is not a well-formed XML document.
class HubDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Common ground of the Hub's XML documents: every value is the text of an element
// under "root", looked up by name among all descendants; no attributes, no namespace.
class HubDomUtil {
public:
    static constexpr const char* ROOT = "root";

    // The value of the one descendant element of that name: the empty text when it has no
    // child, otherwise the character data of its first child. Null (QString()) when no
    // element or more than one has the name.
    static QString getNodeTextValue(const pugi::xml_node& element, const char* name);

    // Appends <name>text</name> to `parent` and returns the new element.
    static pugi::xml_node appendTextElement(pugi::xml_node parent, const char* name, const QString& text);

    // The document as bytes (UTF-8 with an XML declaration).
    static QByteArray toBytes(const pugi::xml_document& document);
    // The body read as a document: none for an empty body; HubDocumentError for text that
    // is not well-formed XML. Document type declarations are skipped, never processed.
    static std::optional<pugi::xml_document> parse(const QByteArray& body);

    // Decimal numbers of the documents; std::invalid_argument for anything else (a null
    // or empty text included).
    static qint32 parseInt(const QString& text, const char* what);
    static qint64 parseLong(const QString& text, const char* what);

protected:
    HubDomUtil() = default;
};

} // namespace brelvo
