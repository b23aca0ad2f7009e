#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Outlook show-as state of an event. Stored by ordinal.
enum class FreeBusyType : int { FREE, BUSY, BUSY_UNAVAILABLE, BUSY_TENTATIVE, OUT_OF_OFFICE };

// The constant's name.
QString getName(FreeBusyType value);
std::optional<FreeBusyType> freeBusyTypeFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<FreeBusyType> freeBusyTypeFromName(const QString& name);
// All constants in ordinal order.
const QList<FreeBusyType>& freeBusyTypeValues();

} // namespace brelvo
