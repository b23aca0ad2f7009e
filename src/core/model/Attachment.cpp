/*
 * Equality and hashing of attachments by owning event key and file name.
 */
#include "core/model/Attachment.h"

#include "core/util/StringUtils.h"

#include <stdexcept>

namespace brelvo {

bool Attachment::equals(const Attachment& other) const {
    // Only this side's name is required; a null name on the other side simply compares unequal.
    if (fileName_.isNull()) throw std::logic_error("Attachment without a file name");
    return attachmentKey_ == other.attachmentKey_ && fileName_ == other.fileName_ && !other.fileName_.isNull();
}

std::int32_t Attachment::hashCode() const {
    const std::uint32_t nameHash = static_cast<std::uint32_t>(StringUtils::javaHashCode(fileName_));
    // Unsigned arithmetic wraps modulo 2^32 instead of overflowing. For example, key 1 contributes
    // 38 * 647 = 24586.
    return static_cast<std::int32_t>(38u * (646u + static_cast<std::uint32_t>(attachmentKey_)) + nameHash);
}

} // namespace brelvo
