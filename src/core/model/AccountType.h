#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The web service an account signs in to; stored as its ordinal.
enum class AccountType : int { GOOGLE, BRELVO, THIRTY_BOXES, FACEBOOK };

// The constant's name ("GOOGLE", ...).
QString getName(AccountType type);
std::optional<AccountType> accountTypeFromOrdinal(int ordinal);
std::optional<AccountType> accountTypeFromName(const QString& name);
QList<AccountType> accountTypeValues();

} // namespace brelvo
