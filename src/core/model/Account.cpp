#include "core/model/Account.h"

#include "core/util/Clock.h"
#include "core/util/EncryptionUtils.h"

namespace brelvo {
namespace {
// Blank in the sense of trimming spaces and control characters (code units up to U+0020).
bool isBlank(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() > 0x20) return false;
    }
    return true;
}
} // namespace

Account::Account() : lastUsed_(Clock::now()) {}

Account::Account(const std::optional<QString>& login, const std::optional<QString>& password)
    : login_(login), lastUsed_(Clock::now()) {
    setPassword(password);
}

Account::Account(const std::optional<QString>& userName, const std::optional<QString>& login,
                 const std::optional<QString>& password)
    : userName_(userName), login_(login), lastUsed_(Clock::now()) {
    setPassword(password);
}

void Account::setPassword(const std::optional<QString>& plain) { password_ = EncryptionUtils::encrypt(plain); }

std::optional<QString> Account::getPassword() const { return EncryptionUtils::decrypt(password_); }

bool Account::equals(const Account& other) const {
    return accountType_ == other.accountType_ && login_ == other.login_ && password_ == other.password_;
}

QString Account::toString() const {
    const QString login = login_.value_or(QString());
    if (accountType_ == AccountType::BRELVO && userName_ && !isBlank(*userName_)) {
        return login + QStringLiteral(" (") + *userName_ + QLatin1Char(')');
    }
    return login;
}

} // namespace brelvo
