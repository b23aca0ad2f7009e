/*
 * Maps each suffix kind to its enum name and its shown suffix through one table. Lookups by name
 * and by kind, and the choice list, all read the table in its order.
 */
#include "ui/core/dialogs/contact/SuffixType.h"

namespace brelvo {
namespace {

struct Row {
    SuffixType type;
    const char* name;
    const char* suffix;
};

// The table's order sets the order of values and list entries. The name is what gets matched and
// the suffix is what gets shown, so JR shows as "Jr.".
constexpr Row rows[] = {
    {SuffixType::I, "I", "I"},       {SuffixType::II, "II", "II"}, {SuffixType::III, "III", "III"},
    {SuffixType::JR, "JR", "Jr."},   {SuffixType::SR, "SR", "Sr."},
};

} // namespace

QList<SuffixType> suffixTypeValues() {
    QList<SuffixType> values;
    for (const Row& row : rows) values.append(row.type);
    return values;
}

std::optional<SuffixType> suffixTypeFromName(const QString& name) {
    for (const Row& row : rows) {
        // Matching is exact and uses the enum name, not the shown suffix. "JR" finds JR, while
        // "Jr." gives nullopt.
        if (name == QLatin1String(row.name)) return row.type;
    }
    return std::nullopt;
}

QString getTitle(SuffixType type) {
    for (const Row& row : rows) {
        if (row.type == type) return QString::fromLatin1(row.suffix);
    }
    return {};
}

QStringList suffixTypeList() {
    QStringList list;
    for (const Row& row : rows) list.append(QString::fromLatin1(row.suffix));
    return list;
}

} // namespace brelvo
