#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Time transparency of an event in one source. Stored by ordinal in the event links.
enum class Transparency : int { OPAQUE, TRANSPARENT };

// The constant's name.
QString getName(Transparency value);
std::optional<Transparency> transparencyFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<Transparency> transparencyFromName(const QString& name);
// All constants in ordinal order.
const QList<Transparency>& transparencyValues();

} // namespace brelvo
