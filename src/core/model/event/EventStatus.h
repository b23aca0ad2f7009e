#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Status of an event or an attendee's answer. Stored by ordinal.
enum class EventStatus : int { ACCEPTED, DECLINED, TENTATIVE, DELEGATED, NEEDS_ACTION, COMPLETED, IN_PROCESS, CANCELED, CONFIRMED, DELETED, NOT_STARTED, BLOCKED, DEFERRED, NOTIFIED };

// The constant's name.
QString getName(EventStatus value);
std::optional<EventStatus> eventStatusFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<EventStatus> eventStatusFromName(const QString& name);
// All constants in ordinal order.
const QList<EventStatus>& eventStatusValues();

} // namespace brelvo
