#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Kind of calendar entry; TODO marks a task. Stored by ordinal.
enum class EventType : int { EVENT, FREEBUSY, TODO, JOURNAL };

// The constant's name.
QString getName(EventType value);
std::optional<EventType> eventTypeFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<EventType> eventTypeFromName(const QString& name);
// All constants in ordinal order.
const QList<EventType>& eventTypeValues();

} // namespace brelvo
