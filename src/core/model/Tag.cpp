/*
 * Tag copying, equality and hashing. Unlike the base entity, tag names compare exactly and the
 * hash uses the stored name, so tags that differ only in case are unequal.
 */
#include "core/model/Tag.h"

#include "core/util/StringUtils.h"

#include <stdexcept>

namespace brelvo {

Tag::Tag() : RvObject(RvObjectType::TAG) {}

Tag::Tag(const QString& name) : RvObject(RvObjectType::TAG) { setNameUnescaped(name); }

Tag Tag::copyAsNew(const Tag& other) {
    // Built from the name and flags only, so the key stays 0 and enabled stays true from the
    // defaults.
    Tag copy(other.getName());
    copy.facebookTag_ = other.facebookTag_;
    copy.calendarTag_ = other.calendarTag_;
    return copy;
}

int Tag::compareTo(const Tag& other) const {
    // Differing flags give -1 whichever side calls, so a.compareTo(b) and b.compareTo(a) both
    // return -1.
    if (facebookTag_ != other.facebookTag_ || calendarTag_ != other.calendarTag_) return -1;
    const QString a = getName();
    const QString b = other.getName();
    if (a.isNull() || b.isNull()) throw std::logic_error("Tag without a name");
    return StringUtils::compareTo(a, b);
}

bool Tag::equals(const RvObject& other) const {
    // The cast rejects other kinds, so an event named like a tag is never equal to it.
    const Tag* tag = dynamic_cast<const Tag*>(&other);
    return tag && compareTo(*tag) == 0;
}

std::int32_t Tag::hashCode() const {
    const QString name = getName();
    const std::uint32_t nameHash = name.isNull() ? 0u : static_cast<std::uint32_t>(StringUtils::javaHashCode(name));
    return static_cast<std::int32_t>(629u + nameHash);
}

} // namespace brelvo
