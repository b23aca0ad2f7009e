#pragma once

#include <QList>
#include <QStringList>
#include <optional>

namespace brelvo {

// The name suffixes the contact editor offers, in this order.
enum class SuffixType : int { I, II, III, JR, SR };

QList<SuffixType> suffixTypeValues();
// The constant of exactly that name ("I", "JR" ...), or none.
std::optional<SuffixType> suffixTypeFromName(const QString& name);
// The display text, as "Jr.".
QString getTitle(SuffixType type);
// The display texts of every constant, in declaration order.
QStringList suffixTypeList();

} // namespace brelvo
