/*
 * Gives each filter kind its name, its ordinal and the message-bundle key of its display text; the
 * display text itself is looked up through the configuration. Both tables share one index, the
 * ordinal, so they must stay in enum order and have equal length.
 */
#include "core/model/filter/FilterType.h"

#include "core/business/BConfiguration.h"

#include <array>

namespace brelvo {
namespace {
constexpr std::array<const char*, 4> names = {"TIME", "TEXT", "ZRN_PERSON", "TAG"};
constexpr std::array<const char*, 4> keys = {"filter.type.time", "filter.type.text", "filter.type.buddy", "filter.type.tag"};
} // namespace

QString getName(FilterType value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(names.size()) ? QString::fromLatin1(names[i]) : QString();
}

std::optional<FilterType> filterTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(names.size())) return std::nullopt;
    return static_cast<FilterType>(ordinal);
}

std::optional<FilterType> filterTypeFromName(const QString& name) {
    for (int i = 0; i < int(names.size()); ++i) {
        if (name == QLatin1String(names[i])) return static_cast<FilterType>(i);
    }
    return std::nullopt;
}

const QList<FilterType>& filterTypeValues() {
    static const QList<FilterType> all = {FilterType::TIME, FilterType::TEXT, FilterType::ZRN_PERSON, FilterType::TAG};
    return all;
}

// keys.at checks the index and throws std::out_of_range for a value outside the enum, while the
// name lookup returns a null string instead.
QString getFilterKey(FilterType type) { return QString::fromLatin1(keys.at(static_cast<std::size_t>(type))); }

QString getFilterString(FilterType type) { return BConfiguration::getLocaleString(getFilterKey(type)); }

} // namespace brelvo
