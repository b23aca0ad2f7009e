/*
 * Implements Email's equality and hash over the same three fields so that the two stay in step; a
 * null text is treated apart from an empty one in both.
 */
#include "core/model/person/Email.h"

#include "core/util/StringUtils.h"

namespace brelvo {
namespace {
// QString's == alone finds QString() and "" equal, so the isNull test keeps a null address or
// label from matching an empty one.
bool sameText(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }
} // namespace

Email::Email(const QString& address) : email_(address), isPrimary_(true) {}

Email::Email(const Email& other)
    : email_(other.email_),
      emailType_(other.emailType_),
      emailTypeName_(other.emailTypeName_),
      isPrimary_(other.isPrimary_) {}

bool Email::equals(const Email& other) const {
    return sameText(email_, other.email_) && sameText(emailTypeName_, other.emailTypeName_) &&
           isPrimary_ == other.isPrimary_;
}

std::int32_t Email::hashCode() const {
    std::uint32_t h = 17;
    // A null text adds 0, which matches sameText keeping null apart from empty.
    h = 37 * h + static_cast<std::uint32_t>(email_.isNull() ? 0 : StringUtils::javaHashCode(email_));
    h = 37 * h + static_cast<std::uint32_t>(emailTypeName_.isNull() ? 0 : StringUtils::javaHashCode(emailTypeName_));
    h = 37 * h + (isPrimary_ ? 1u : 0u);
    return static_cast<std::int32_t>(h);
}

} // namespace brelvo
