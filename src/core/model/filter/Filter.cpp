/*
 * Builds filters with or without a kind, and renders a filter as its own name followed by its
 * entity type's name.
 */
#include "core/model/filter/Filter.h"

namespace brelvo {

Filter::Filter() : RvObject(RvObjectType::FILTER) {}

Filter::Filter(FilterType type) : RvObject(RvObjectType::FILTER), filterType_(type) {}

Filter::Filter(const Filter& other) : RvObject(other), eval_(other.eval_), filterType_(other.filterType_) {}

QString Filter::toString() const {
    const std::optional<RvObjectType> kind = getType();
    // The namespace qualification is needed because the unqualified getName here resolves to the
    // member that returns the filter's own name.
    return getName() + QStringLiteral(" - ") + (kind ? brelvo::getName(*kind) : QStringLiteral("null"));
}

} // namespace brelvo
