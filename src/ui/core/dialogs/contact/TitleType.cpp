/*
 * Maps each title constant to its name and display text through one row table. Every lookup is a
 * linear scan of that table, so the table's order sets the order of titleTypeValues and
 * titleTypeList.
 */
#include "ui/core/dialogs/contact/TitleType.h"

namespace brelvo {
namespace {

struct Row {
    TitleType type;
    const char* name;
    const char* title;
};

// The rows follow the enum's declaration order. A name that matches no row gives none, and a
// constant with no row gives an empty title.
constexpr Row rows[] = {
    {TitleType::DR, "DR", "Dr."},    {TitleType::MISS, "MISS", "Miss"}, {TitleType::MR, "MR", "Mr."},
    {TitleType::MRS, "MRS", "Mrs."}, {TitleType::MS, "MS", "Ms."},      {TitleType::PROF, "PROF", "Prof."},
};

} // namespace

QList<TitleType> titleTypeValues() {
    QList<TitleType> values;
    for (const Row& row : rows) values.append(row.type);
    return values;
}

std::optional<TitleType> titleTypeFromName(const QString& name) {
    for (const Row& row : rows) {
        if (name == QLatin1String(row.name)) return row.type;
    }
    return std::nullopt;
}

QString getTitle(TitleType type) {
    for (const Row& row : rows) {
        if (row.type == type) return QString::fromLatin1(row.title);
    }
    return {};
}

QStringList titleTypeList() {
    QStringList list;
    for (const Row& row : rows) list.append(QString::fromLatin1(row.title));
    return list;
}

} // namespace brelvo
