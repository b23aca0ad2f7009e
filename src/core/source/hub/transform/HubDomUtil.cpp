/*
 * Shared pugixml helpers for Hub documents: child text lookup, text elements, UTF-8 serialization,
 * body parsing and decimal reading, with bad input raised as HubDocumentError or
 * std::invalid_argument.
 */
#include "core/source/hub/transform/HubDomUtil.h"

#include <cstring>
#include <sstream>

namespace brelvo {
namespace {

// Counts descendants named `name` (stopping at two) and keeps the first.
void findNamed(const pugi::xml_node& node, const char* name, pugi::xml_node& found, int& count) {
    // The count test stops this loop and deeper calls at a second match, because callers only need
    // to know whether there is exactly one.
    for (pugi::xml_node child = node.first_child(); child && count < 2; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), name) == 0) {
            if (count == 0) found = child;
            ++count;
        }
        findNamed(child, name, found, count);
    }
}

} // namespace

QString HubDomUtil::getNodeTextValue(const pugi::xml_node& element, const char* name) {
    pugi::xml_node found;
    int count = 0;
    findNamed(element, name, found, count);
    // The search covers all descendants. No match, or two, gives null. A childless element gives
    // the empty string; otherwise only its first child's value is read.
    if (count != 1) return QString();
    const pugi::xml_node first = found.first_child();
    if (!first) return QLatin1String("");
    return QString::fromUtf8(first.value());
}

pugi::xml_node HubDomUtil::appendTextElement(pugi::xml_node parent, const char* name, const QString& text) {
    pugi::xml_node element = parent.append_child(name);
    element.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
    return element;
}

QByteArray HubDomUtil::toBytes(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QByteArray::fromStdString(out.str());
}

std::optional<pugi::xml_document> HubDomUtil::parse(const QByteArray& body) {
    // An empty or whitespace-only body means no document, not an error. A body with only a
    // declaration or comment parses but has no document element, so it throws.
    if (body.trimmed().isEmpty()) return std::nullopt;
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_buffer(body.constData(), static_cast<size_t>(body.size()),
                                                               pugi::parse_default & ~pugi::parse_doctype);
    if (!result) throw HubDocumentError(std::string("Malformed XML from Brelvo Hub: ") + result.description());
    if (!document.document_element()) throw HubDocumentError("XML from Brelvo Hub without a document element");
    return document;
}

qint32 HubDomUtil::parseInt(const QString& text, const char* what) {
    bool ok = false;
    // For example, "2147483648" fails here but parseLong accepts it. A null text also fails, and
    // the message names the field.
    const qint32 value = text.toInt(&ok, 10);
    if (!ok) throw std::invalid_argument(std::string("For input string: \"") + text.toStdString() + "\" (" + what + ")");
    return value;
}

qint64 HubDomUtil::parseLong(const QString& text, const char* what) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok) throw std::invalid_argument(std::string("For input string: \"") + text.toStdString() + "\" (" + what + ")");
    return value;
}

} // namespace brelvo
