#pragma once

#include <QList>
#include <QStringList>
#include <optional>

namespace brelvo {

// The name titles the contact editor offers, in this order.
enum class TitleType : int { DR, MISS, MR, MRS, MS, PROF };

QList<TitleType> titleTypeValues();
// The constant of exactly that name ("DR", "MISS" ...), or none.
std::optional<TitleType> titleTypeFromName(const QString& name);
// The display text, as "Dr.".
QString getTitle(TitleType type);
// The display texts of every constant, in declaration order.
QStringList titleTypeList();

} // namespace brelvo
