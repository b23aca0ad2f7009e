/*
 * A person filter holds a shared contact and orders itself against other filters through that
 * contact's own comparison.
 */
#include "core/model/filter/RvPersonFilter.h"

#include "core/model/person/RvPerson.h"

#include <stdexcept>

namespace brelvo {

RvPersonFilter::RvPersonFilter() : Filter(FilterType::ZRN_PERSON) {}

RvPersonFilter::RvPersonFilter(std::shared_ptr<RvPerson> person) : Filter(FilterType::ZRN_PERSON), rvPerson_(std::move(person)) {}

int RvPersonFilter::compareTo(const RvObject& otherObject) const {
    const auto* other = dynamic_cast<const RvPersonFilter*>(&otherObject);
    if (!other) return 1;
    // For null persons, two nulls are equal, and a filter that has a person sorts before one that
    // has none.
    if (!rvPerson_ || !other->rvPerson_) {
        if (!rvPerson_ && !other->rvPerson_) return 0;
        return rvPerson_ ? -1 : 1;
    }
    return rvPerson_->compareTo(*other->rvPerson_);
}

} // namespace brelvo
