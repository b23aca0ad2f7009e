/*
 * Writes and reads the operation document through HubDomUtil's text-element helpers: a root
 * element holding the operation name, then the iCalendar text.
 */
#include "core/source/hub/transform/IcslDomUtil.h"

#include <stdexcept>

namespace brelvo {

pugi::xml_document IcslDomUtil::createICalDomDoc(const QString& icsText, IcsOperationType type) {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child(ROOT);
    appendOperationNode(type, root);
    appendIcsContentNode(icsText, root);
    return document;
}

pugi::xml_node IcslDomUtil::appendOperationNode(IcsOperationType type, pugi::xml_node parent) {
    return appendTextElement(parent, OPERATION, getName(type));
}

pugi::xml_node IcslDomUtil::appendIcsContentNode(const QString& icsText, pugi::xml_node parent) {
    return appendTextElement(parent, ICS_CONTENT, icsText);
}

IcsOperationType IcslDomUtil::getOperation(const pugi::xml_node& root) {
    const QString name = getNodeTextValue(root, OPERATION);
    const auto type = icsOperationTypeFromName(name);
    // A missing or repeated operation element gives a null name, which matches no kind and also
    // ends here.
    if (!type) throw std::invalid_argument("No enum constant IcsOperationType." + name.toStdString());
    return *type;
}

// Null, not empty, when icsContent is missing or repeated.
QString IcslDomUtil::getIcsContent(const pugi::xml_node& root) { return getNodeTextValue(root, ICS_CONTENT); }

} // namespace brelvo
