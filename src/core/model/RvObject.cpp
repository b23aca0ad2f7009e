/*
 * Base entity behaviour: ordering by kind ordinal and then by name ignoring case, with equality
 * and hash derived from that order. Names are passed through removeHTMLFromString when set. Every
 * operation that needs the kind goes through requireType, so an entity without a kind fails with
 * std::logic_error instead of ordering arbitrarily.
 */
#include "core/model/RvObject.h"

#include "core/exception/ConformanceException.h"
#include "core/util/StringUtils.h"

#include <stdexcept>

namespace brelvo {

// Starts with an empty rather than null name, so a new entity compares by text instead of sorting
// after named ones.
RvObject::RvObject() : name_(QLatin1String("")) {}

RvObject::RvObject(RvObjectType type) : type_(type), name_(QLatin1String("")) {}

RvObject::~RvObject() = default;

RvObjectType RvObject::requireType() const {
    if (!type_) throw std::logic_error("Entity without a type");
    return *type_;
}

bool RvObject::equals(const RvObject& other) const { return compareTo(other) == 0; }

std::int32_t RvObject::hashCode() const {
    const std::uint32_t kind = static_cast<std::uint32_t>(ordinal(requireType()));
    const QString name = getName();
    const std::uint32_t nameHash =
        name.isNull() ? 0u : static_cast<std::uint32_t>(StringUtils::caseFoldedHashCode(name));
    // Unsigned arithmetic wraps modulo 2^32. A TAG (ordinal 4) contributes 37 * 633 = 23421 before
    // the name hash is added.
    return static_cast<std::int32_t>(37u * (629u + kind) + nameHash);
}

QString RvObject::toString() const { return brelvo::getName(requireType()) + QStringLiteral(": "); }

int RvObject::compareTo(const RvObject& other) const {
    const int thisKind = ordinal(requireType());
    const int otherKind = ordinal(other.requireType());
    // Gives the difference of ordinals, e.g. EVENT (2) against TAG (4) gives -2; only the sign
    // matters to callers.
    if (thisKind != otherKind) return thisKind - otherKind;
    // Read through the accessors so subclasses that present the name differently
    // still order by what they show.
    const QString a = getName();
    const QString b = other.getName();
    if (!a.isNull() && !b.isNull()) return StringUtils::compareToIgnoreCase(a, b);
    // Named sorts before unnamed: a non-null name against a null one gives -1, and two nulls give
    // 0.
    if (!a.isNull()) return -1;
    if (!b.isNull()) return 1;
    return 0;
}

void RvObject::conformanceCheck() const {
    if (!type_) throw ConformanceException(QStringLiteral("Missing required field."));
}

void RvObject::setName(const QString& name) {
    // Null becomes the empty text, so getName never returns null through this setter.
    name_ = name.isNull() ? QString(QLatin1String("")) : StringUtils::removeHTMLFromString(name);
}

} // namespace brelvo
