/*
 * Maps account types to and from constant names and ordinals. accountTypeValues lists the types in
 * declaration order, so a type's index there equals its stored ordinal.
 */
#include "core/model/AccountType.h"

namespace brelvo {

QString getName(AccountType type) {
    switch (type) {
    case AccountType::GOOGLE: return QStringLiteral("GOOGLE");
    case AccountType::BRELVO: return QStringLiteral("BRELVO");
    case AccountType::THIRTY_BOXES: return QStringLiteral("THIRTY_BOXES");
    case AccountType::FACEBOOK: return QStringLiteral("FACEBOOK");
    }
    // Reached only for a value outside the enumerators, such as one cast from a bad int; it gives
    // a null text.
    return QString();
}

QList<AccountType> accountTypeValues() {
    return {AccountType::GOOGLE, AccountType::BRELVO, AccountType::THIRTY_BOXES, AccountType::FACEBOOK};
}

std::optional<AccountType> accountTypeFromOrdinal(int ordinal) {
    const auto all = accountTypeValues();
    // Out-of-range ordinals such as -1 or 4 give no type instead of failing.
    if (ordinal < 0 || ordinal >= all.size()) return std::nullopt;
    return all[ordinal];
}

std::optional<AccountType> accountTypeFromName(const QString& name) {
    for (AccountType t : accountTypeValues()) {
        // The match is exact and case-sensitive, so "google" gives no type.
        if (getName(t) == name) return t;
    }
    return std::nullopt;
}

} // namespace brelvo
