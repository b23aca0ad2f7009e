#pragma once

#include "core/source/hub/transform/EventOperationResult.h"
#include "core/source/hub/transform/HubDomUtil.h"

#include <QList>

namespace brelvo {

// The Hub's answer to an event operation: one "eventOperation" per event of the request,
// in request order.
class EventOperationDomUtil : public HubDomUtil {
public:
    static constexpr const char* EVENT_OPERATION = "eventOperation";
    static constexpr const char* SOURCE_STRING = "sourceString";
    static constexpr const char* STATUS_CODE = "statusCode";
    static constexpr const char* LAST_MODIFIED_DATE = "lastModified";

    static pugi::xml_document createEventOperationDomDoc(const QList<EventOperationResult>& results);
    static pugi::xml_node appendEventOperationResultNode(const EventOperationResult& result, pugi::xml_node parent);

    // A missing or non-numeric status or time raises std::invalid_argument.
    static EventOperationResult getEventOperationResult(const pugi::xml_node& element);
    // One result per "eventOperation" element under `root`, in document order.
    static QList<EventOperationResult> getEventOperationResults(const pugi::xml_node& root);
};

} // namespace brelvo
