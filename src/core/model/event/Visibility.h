#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Visibility (class) of an event in one source. Stored by ordinal in the event links.
enum class Visibility : int { CONFIDENTIAL, DEFAULT, PRIVATE, PUBLIC };

// The constant's name.
QString getName(Visibility value);
std::optional<Visibility> visibilityFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<Visibility> visibilityFromName(const QString& name);
// All constants in ordinal order.
const QList<Visibility>& visibilityValues();

} // namespace brelvo
