/*
 * A tag filter keeps an optional tag and compares with other tag filters by tag name, ignoring
 * case.
 */
#include "core/model/filter/TagFilter.h"

#include "core/util/StringUtils.h"

namespace brelvo {

TagFilter::TagFilter() : Filter(FilterType::TAG) {}

TagFilter::TagFilter(const Tag& tag) : Filter(FilterType::TAG), tag_(tag) {}

int TagFilter::compareTo(const RvObject& otherObject) const {
    const auto* other = dynamic_cast<const TagFilter*>(&otherObject);
    if (!other) return 1;
    // A missing tag on either side counts as equal, as does a null name below.
    if (!tag_ || !other->tag_) return 0;
    const QString a = tag_->getName();
    const QString b = other->tag_->getName();
    if (a.isNull() || b.isNull()) return 0;
    return StringUtils::compareToIgnoreCase(a, b);
}

} // namespace brelvo
