/*
 * Converts between Hub calendar records and the "calendar" elements of the Hub's XML, using
 * HubDomUtil's text helpers. Writing appends one element per source under the root, adds optional
 * children only when their field has a value, and writes times as epoch milliseconds. Reading
 * fills sources from children that occur exactly once, reads times as UTC and maps the
 * access-level name back to its enum value, throwing std::invalid_argument on bad text.
 */
#include "core/source/hub/transform/CalendarInfoDomUtil.h"

#include "core/model/calendar/SyncSource.h"

#include <QTimeZone>
#include <cstring>
#include <stdexcept>

namespace brelvo {
namespace {

// Walks depth-first in document order and also searches matched elements, so a "calendar" nested
// in another is collected right after its parent; non-element nodes are skipped.
void collectCalendars(const pugi::xml_node& node, QList<pugi::xml_node>& found) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), CalendarInfoDomUtil::CALENDAR) == 0) found.append(child);
        collectCalendars(child, found);
    }
}

// Scans every level and compares its getName text; nullopt when no name matches, so the caller can
// raise its own error.
std::optional<AccessLevel> accessLevelFromName(const QString& name) {
    for (AccessLevel level : accessLevelValues()) {
        if (getName(level) == name) return level;
    }
    return std::nullopt;
}

// Writes epoch milliseconds as decimal text, e.g. 1970-01-01 00:00:01 UTC gives "1000".
QString millis(const QDateTime& time) { return QString::number(time.toMSecsSinceEpoch()); }

} // namespace

pugi::xml_document CalendarInfoDomUtil::newDocument() { return pugi::xml_document(); }

pugi::xml_node CalendarInfoDomUtil::appendCalendarInfoNode(const AbstractSyncSource& source, pugi::xml_node parent) {
    pugi::xml_node element = parent.append_child(CALENDAR);
    if (!source.getName().trimmed().isEmpty()) appendTextElement(element, CALENDAR_NAME, source.getName());
    // A null description is left out, but an empty one still writes an empty element.
    if (!source.getDescription().isNull()) appendTextElement(element, CALENDAR_DESCRIPTION, source.getDescription());
    if (!source.getSource().isEmpty()) appendTextElement(element, CALENDAR_SOURCE, source.getSource());
    appendTextElement(element, CALENDAR_ACCESS_LEVEL, getName(source.getAccessLevel()));
    if (source.getLastUpdated().isValid()) appendTextElement(element, LAST_UPDATED, millis(source.getLastUpdated()));
    if (source.getDateAdded().isValid()) appendTextElement(element, DATE_ADDED, millis(source.getDateAdded()));
    return element;
}

pugi::xml_document CalendarInfoDomUtil::createCalendarInfoDomDoc(const AbstractSyncSource& source) {
    pugi::xml_document document;
    appendCalendarInfoNode(source, document.append_child(ROOT));
    return document;
}

pugi::xml_document CalendarInfoDomUtil::createCalendarInfoDomDoc(const QList<std::shared_ptr<SyncSource>>& sources) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(ROOT);
    for (const auto& source : sources) {
        if (source) appendCalendarInfoNode(*source, root);
    }
    return document;
}

AbstractSyncSource& CalendarInfoDomUtil::getCalendarInfoObject(const pugi::xml_node& calendar, AbstractSyncSource& source) {
    // A child that is missing, or appears twice below this element (as in a nested "calendar"),
    // reads as null, so the field keeps its old value. Setters run in this order, so a bad
    // lastUpdated number throws after the name, description and address have already changed.
    const QString name = getNodeTextValue(calendar, CALENDAR_NAME);
    if (!name.isNull()) source.setName(name);
    const QString description = getNodeTextValue(calendar, CALENDAR_DESCRIPTION);
    if (!description.isNull()) source.setDescription(description);
    const QString address = getNodeTextValue(calendar, CALENDAR_SOURCE);
    if (!address.isNull()) source.setSource(address);
    const QString lastUpdated = getNodeTextValue(calendar, LAST_UPDATED);
    if (!lastUpdated.isNull()) source.setLastUpdated(QDateTime::fromMSecsSinceEpoch(parseLong(lastUpdated, LAST_UPDATED), QTimeZone::utc()));
    const QString dateAdded = getNodeTextValue(calendar, DATE_ADDED);
    if (!dateAdded.isNull()) source.setDateAdded(QDateTime::fromMSecsSinceEpoch(parseLong(dateAdded, DATE_ADDED), QTimeZone::utc()));
    // The presence check keeps the old level when the element is absent; the helper then reads the
    // text again and throws on an unknown name.
    if (!getNodeTextValue(calendar, CALENDAR_ACCESS_LEVEL).isNull()) source.setAccessLevel(getCalendarAccessLevel(calendar));
    return source;
}

std::shared_ptr<SyncSource> CalendarInfoDomUtil::getCalendarInfoObject(const pugi::xml_node& calendar) {
    auto source = std::make_shared<SyncSource>(QLatin1String(""), QLatin1String(""));
    getCalendarInfoObject(calendar, *source);
    return source;
}

QList<std::shared_ptr<SyncSource>> CalendarInfoDomUtil::getCalendarInfoObjects(const pugi::xml_node& root) {
    QList<pugi::xml_node> elements;
    collectCalendars(root, elements);
    QList<std::shared_ptr<SyncSource>> sources;
    for (const pugi::xml_node& element : elements) {
        auto source = std::make_shared<SyncSource>(QLatin1String(""), QLatin1String(""));
        // The type is set before filling, and an exception from any element abandons the whole
        // list.
        source->setCalendarType(CalendarType::HUB);
        getCalendarInfoObject(element, *source);
        sources.append(source);
    }
    return sources;
}

AccessLevel CalendarInfoDomUtil::getCalendarAccessLevel(const pugi::xml_node& calendar) {
    const QString name = getNodeTextValue(calendar, CALENDAR_ACCESS_LEVEL);
    const auto level = accessLevelFromName(name);
    if (!level) throw std::invalid_argument("No enum constant AccessLevel." + name.toStdString());
    return *level;
}

} // namespace brelvo
