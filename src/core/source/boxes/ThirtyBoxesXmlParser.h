#pragma once

#include "core/source/boxes/ThirtyBoxesEvent.h"
#include "core/source/boxes/ThirtyBoxesUser.h"

#include <QByteArray>
#include <QList>
#include <optional>

namespace brelvo {

// Reads the XML answers of the 30Boxes web API. An answer that is not well-formed or holds
// a date that does not read gives none (logged); a required element that is missing, or an
// id or reminder that is not a decimal number, throws std::runtime_error. Safe to call from
// several threads at once: nothing is shared between reads.
class ThirtyBoxesXmlParser {
public:
    // The records of an events answer, in document order.
    static std::optional<QList<ThirtyBoxesEvent>> getEvents(const QByteArray& answer);
    // The records of a deletions answer: ids only, started now and changed four hours ahead.
    static std::optional<QList<ThirtyBoxesEvent>> getDeletedEvents(const QByteArray& answer);
    // The user of a user-information answer; none without a "user" element.
    static std::optional<ThirtyBoxesUser> getUser(const QByteArray& answer);
    // True when the root element's "stat" attribute is "ok".
    static bool isSuccessful(const QByteArray& answer);
};

} // namespace brelvo
