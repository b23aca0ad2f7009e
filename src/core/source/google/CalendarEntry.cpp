/*
 * Serializes a new calendar into an Atom entry. The root declares the Atom, gd and gCal
 * namespaces, and title and summary are written as plain text. `hidden` becomes "true" or "false",
 * the colour is copied as given, and a gd:where carries the location through AtomXml::toBytes.
 */
#include "core/source/google/CalendarEntry.h"

#include "core/source/google/AtomXml.h"

namespace brelvo {

QByteArray CalendarEntry::toXml() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("entry");
    AtomXml::setAttribute(root, "xmlns", QLatin1String(AtomXml::ATOM_NS));
    AtomXml::setAttribute(root, "xmlns:gd", QLatin1String(AtomXml::GD_NS));
    AtomXml::setAttribute(root, "xmlns:gCal", QLatin1String(AtomXml::GCAL_NS));
    pugi::xml_node titleNode = AtomXml::appendText(root, "title", title);
    AtomXml::setAttribute(titleNode, "type", QStringLiteral("text"));
    pugi::xml_node summaryNode = AtomXml::appendText(root, "summary", summary);
    AtomXml::setAttribute(summaryNode, "type", QStringLiteral("text"));
    pugi::xml_node hiddenNode = root.append_child("gCal:hidden");
    AtomXml::setAttribute(hiddenNode, "value", hidden ? QStringLiteral("true") : QStringLiteral("false"));
    pugi::xml_node colorNode = root.append_child("gCal:color");
    AtomXml::setAttribute(colorNode, "value", color);
    pugi::xml_node where = root.append_child("gd:where");
    // rel and label are always written as empty attributes, and valueString is written even when
    // the location is empty.
    AtomXml::setAttribute(where, "rel", QString());
    AtomXml::setAttribute(where, "label", QString());
    AtomXml::setAttribute(where, "valueString", location);
    return AtomXml::toBytes(document);
}

} // namespace brelvo
