/*
 * Account service kept as a lazily created single instance; every call goes through the AccountDAO
 * taken from the store context when the instance was made. Saves and updates trim the login first,
 * so a stored login never has leading or trailing blanks.
 */
#include "core/business/BAccount.h"

#include "core/dao/AccountDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/util/StringUtils.h"

#include <stdexcept>

namespace brelvo {
namespace {

std::unique_ptr<BAccount>& instance() {
    static std::unique_ptr<BAccount> single;
    return single;
}

} // namespace

BAccount::BAccount() {
    // A context already set on the object takes precedence over the manager's; with neither,
    // construction throws before any DAO is fetched.
    ApplicationContext* context = appContext ? appContext : AppContextManager::getContext();
    if (!context) throw std::logic_error("BAccount needs the store context");
    accountDAO_ = context->getBean<AccountDAO>("accountDAOTarget");
}

BAccount& BAccount::getInstance() {
    auto& single = instance();
    // If the constructor throws, the pointer stays empty and the next call tries again.
    if (!single) single.reset(new BAccount());
    return *single;
}

void BAccount::resetForTesting() { instance().reset(); }

QList<Account> BAccount::loadAccounts() { return accountDAO_->load(); }

void BAccount::trimLogin(Account& account) {
    // Only a null login is refused; an empty or all-blank one passes and is stored as empty after
    // trimming.
    if (account.getLogin().isNull()) throw std::invalid_argument("An account needs a login");
    account.setLogin(StringUtils::trim(account.getLogin()));
}

void BAccount::saveAccount(Account& account) {
    // Trimming changes the caller's account before the DAO sees it, so the caller keeps the
    // trimmed login.
    trimLogin(account);
    accountDAO_->save(account);
}

void BAccount::updateAccount(Account& account) {
    trimLogin(account);
    accountDAO_->update(account);
}

void BAccount::deleteAccount(const Account& account) { accountDAO_->remove(account); }

} // namespace brelvo
