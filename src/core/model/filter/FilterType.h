#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The kind of a stored filter, each with the key of its UI text.
enum class FilterType : int { TIME, TEXT, ZRN_PERSON, TAG };

QString getName(FilterType value);
std::optional<FilterType> filterTypeFromOrdinal(int ordinal);
std::optional<FilterType> filterTypeFromName(const QString& name);
const QList<FilterType>& filterTypeValues();

// The message-bundle key of the kind's text ("filter.type.time", ...).
QString getFilterKey(FilterType type);
// The kind's UI text from the message bundle (empty, and logged, when the key is missing).
QString getFilterString(FilterType type);

} // namespace brelvo
