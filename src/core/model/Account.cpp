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

// Equal texts, or both absent (QString's own == treats null and empty alike).
bool sameText(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }
} // namespace

Account::Account() : lastUsed_(Clock::now()) {}

Account::Account(const QString& login, const QString& password)
    : login_(login), lastUsed_(Clock::now()) {
    setPassword(password);
}

Account::Account(const QString& userName, const QString& login,
                 const QString& password)
    : userName_(userName), login_(login), lastUsed_(Clock::now()) {
    setPassword(password);
}

void Account::setPassword(const QString& plain) { password_ = EncryptionUtils::encrypt(plain); }

QString Account::getPassword() const { return EncryptionUtils::decrypt(password_); }

bool Account::equals(const Account& other) const {
    return accountType_ == other.accountType_ && sameText(login_, other.login_) && sameText(password_, other.password_);
}

QString Account::toString() const {
    if (accountType_ == AccountType::BRELVO && !userName_.isNull() && !isBlank(userName_)) {
        return login_ + QStringLiteral(" (") + userName_ + QLatin1Char(')');
    }
    return login_;
}

} // namespace brelvo
