/*
 * Shared contact base that keeps first and last names trimmed and escaped, builds the full name,
 * and compares and hashes persons by display, first and last names. Comparison ignores case and
 * skips a field when either side is null. The hash combines the entity type with a case-folded
 * hash of the same three names.
 */
#include "core/model/person/AbstractPerson.h"

#include "core/util/StringUtils.h"

namespace brelvo {
namespace {
QString trimmedEscaped(const QString& name) {
    // Null becomes "", so the stored names are never null.
    if (name.isNull()) return QLatin1String("");
    return StringUtils::removeHTMLFromString(StringUtils::trim(name));
}

int compareSkippingMissing(const QString& a, const QString& b) {
    if (a.isNull() || b.isNull()) return 0;
    return StringUtils::compareToIgnoreCase(a, b);
}

std::uint32_t foldedHash(const QString& text) {
    return text.isNull() ? 0u : static_cast<std::uint32_t>(StringUtils::caseFoldedHashCode(text));
}
} // namespace

AbstractPerson::AbstractPerson() : RvObject(RvObjectType::PERSON) {}

void AbstractPerson::setFirstName(const QString& name) { firstName_ = trimmedEscaped(name); }

void AbstractPerson::setLastName(const QString& name) { lastName_ = trimmedEscaped(name); }

QString AbstractPerson::getFirstAndLastName() const {
    // For example, first "" and last "Li" give "Li" with no leading blank.
    QString text = firstName_.isNull() ? QString(QLatin1String("")) : firstName_;
    if (!lastName_.isNull()) {
        if (!text.isEmpty()) text += QLatin1Char(' ');
        text += lastName_;
    }
    return text;
}

int AbstractPerson::compareNames(const RvObject& other) const {
    if (const int c = compareSkippingMissing(getName(), other.getName()); c != 0) return c;
    // Other kinds of entity are compared on the display name only.
    const auto* that = dynamic_cast<const AbstractPerson*>(&other);
    if (!that) return 0;
    if (const int c = compareSkippingMissing(firstName_, that->firstName_); c != 0) return c;
    return compareSkippingMissing(lastName_, that->lastName_);
}

int AbstractPerson::compareTo(const RvObject& other) const {
    // Any non-person gives -1 whichever side it is on.
    if (other.getType() != RvObjectType::PERSON) return -1;
    return compareNames(other);
}

std::int32_t AbstractPerson::hashCode() const {
    std::uint32_t h = 17;
    // The seed is 17 and the multiplier is 37, and the unsigned arithmetic makes overflow wrap
    // instead of being undefined.
    h = 37 * h + static_cast<std::uint32_t>(ordinal(requireType()));
    h = 37 * h + foldedHash(getName());
    h = 37 * h + foldedHash(firstName_);
    h = 37 * h + foldedHash(lastName_);
    return static_cast<std::int32_t>(h);
}

} // namespace brelvo
