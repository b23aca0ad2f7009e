#pragma once

#include "core/source/hub/transform/HubDomUtil.h"
#include "core/source/hub/transform/IcsOperationType.h"

namespace brelvo {

// The operation document: an iCalendar text with the kind of change the Hub applies to
// the events in it.
class IcslDomUtil : public HubDomUtil {
public:
    static constexpr const char* OPERATION = "operation";
    static constexpr const char* ICS_CONTENT = "icsContent";

    // "root" holding "operation" and then "icsContent".
    static pugi::xml_document createICalDomDoc(const QString& icsText, IcsOperationType type);
    static pugi::xml_node appendOperationNode(IcsOperationType type, pugi::xml_node parent);
    static pugi::xml_node appendIcsContentNode(const QString& icsText, pugi::xml_node parent);

    // Readers of the receiving side. An operation name that names no constant (or none)
    // raises std::invalid_argument.
    static IcsOperationType getOperation(const pugi::xml_node& root);
    static QString getIcsContent(const pugi::xml_node& root);
};

} // namespace brelvo
