#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// Event field that a filter looks at. Stored by ordinal.
enum class Column : int { START, END, PUBLISHED, LAST_MODIFIED, SUMMARY, DESCRIPTION, LOCATION, ALL };

// The constant's name.
QString getName(Column value);
std::optional<Column> columnFromOrdinal(int ordinal);
// The constant of exactly that name.
std::optional<Column> columnFromName(const QString& name);
// All constants in ordinal order.
const QList<Column>& columnValues();

} // namespace brelvo
