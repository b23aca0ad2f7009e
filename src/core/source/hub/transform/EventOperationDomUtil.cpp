/*
 * Builds and reads the Hub's event-operation answers. Writing appends one "eventOperation" element
 * per result under the root, holding the source string, the status and the last-modified epoch
 * milliseconds. Reading collects every such element at any depth, in document order, and turns
 * each into an EventOperationResult with a UTC time.
 */
#include "core/source/hub/transform/EventOperationDomUtil.h"

#include <QTimeZone>
#include <cstring>

namespace brelvo {
namespace {

// Walks depth-first like the calendar search: matched elements are also searched, and non-element
// nodes are skipped.
void collect(const pugi::xml_node& node, QList<pugi::xml_node>& found) {
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), EventOperationDomUtil::EVENT_OPERATION) == 0) found.append(child);
        collect(child, found);
    }
}

} // namespace

pugi::xml_document EventOperationDomUtil::createEventOperationDomDoc(const QList<EventOperationResult>& results) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(ROOT);
    for (const EventOperationResult& result : results) appendEventOperationResultNode(result, root);
    return document;
}

pugi::xml_node EventOperationDomUtil::appendEventOperationResultNode(const EventOperationResult& result, pugi::xml_node parent) {
    pugi::xml_node element = parent.append_child(EVENT_OPERATION);
    appendTextElement(element, SOURCE_STRING, result.getSourceString());
    appendTextElement(element, STATUS_CODE, QString::number(result.getStatusCode()));
    appendTextElement(element, LAST_MODIFIED_DATE, QString::number(result.getLastModifiedDate().toMSecsSinceEpoch()));
    return element;
}

EventOperationResult EventOperationDomUtil::getEventOperationResult(const pugi::xml_node& element) {
    // The source string is null when absent or repeated. The status and time must each occur once
    // as base-10 numbers, or parseInt or parseLong throws std::invalid_argument.
    const QString sourceString = getNodeTextValue(element, SOURCE_STRING);
    const qint32 status = parseInt(getNodeTextValue(element, STATUS_CODE), STATUS_CODE);
    const qint64 lastModified = parseLong(getNodeTextValue(element, LAST_MODIFIED_DATE), LAST_MODIFIED_DATE);
    return EventOperationResult(sourceString, status, QDateTime::fromMSecsSinceEpoch(lastModified, QTimeZone::utc()));
}

QList<EventOperationResult> EventOperationDomUtil::getEventOperationResults(const pugi::xml_node& root) {
    QList<pugi::xml_node> elements;
    collect(root, elements);
    QList<EventOperationResult> results;
    // One bad element aborts the whole list.
    for (const pugi::xml_node& element : elements) results.append(getEventOperationResult(element));
    return results;
}

} // namespace brelvo
