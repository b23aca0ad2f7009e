/*
 * A lazily created singleton that forwards account and contact requests to BAccount, BPerson,
 * BCalendar and BHelper, and listens on the event bus for the contact editor's notifications. The
 * instance is created and registered with BrelvoEventHandler together under instanceMutex, and
 * resetForTesting unregisters it before deleting it, so the bus is never left holding a freed
 * listener. saveAccount is the one method with logic of its own: it refreshes a Brelvo account
 * from the account service and then refuses a repeat of a stored account.
 */
#include "ui/core/UIContactMgr.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BAccount.h"
#include "core/business/BCalendar.h"
#include "core/business/BHelper.h"
#include "core/business/BPerson.h"
#include "core/service/AccountService.h"
#include "ui/core/dialogs/contact/ContactDialog.h"

#include <QMutex>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UIContactMgr");

QMutex instanceMutex;
UIContactMgr* instance = nullptr;

} // namespace

// The first call creates and registers the instance; later calls return the same object, which is
// freed only by resetForTesting.
UIContactMgr& UIContactMgr::getInstance() {
    QMutexLocker lock(&instanceMutex);
    if (!instance) {
        instance = new UIContactMgr();
        BrelvoEventHandler::getInstance().addBrelvoEventListener(instance);
    }
    return *instance;
}

void UIContactMgr::resetForTesting() {
    QMutexLocker lock(&instanceMutex);
    if (!instance) return;
    BrelvoEventHandler::getInstance().removeBrelvoEventListener(instance);
    delete instance;
    instance = nullptr;
}

UIContactMgr::UIContactMgr() = default;
UIContactMgr::~UIContactMgr() = default;

void UIContactMgr::deletePersons(const PersonList& persons) { BPerson::getInstance().deletePerson(persons); }

void UIContactMgr::deleteAccount(const Account& account) { BAccount::getInstance().deleteAccount(account); }

void UIContactMgr::exportBuddy(const PersonPtr& person) { BPerson::getInstance().saveZrnPersonToOutlook({person}); }

// An account counts as used when at least one calendar is loaded on it.
bool UIContactMgr::isAccountUsed(const Account& account) { return !BCalendar::getInstance().loadOnAccount(account).isEmpty(); }

QList<Account> UIContactMgr::loadAccounts() { return BAccount::getInstance().loadAccounts(); }

// Filters the full account list by kind and keeps the stored order.
QList<Account> UIContactMgr::loadAccounts(AccountType type) {
    QList<Account> result;
    for (const Account& account : loadAccounts()) {
        if (account.getAccountType() == type) result.append(account);
    }
    return result;
}

UIContactMgr::PersonList UIContactMgr::loadBuddyListWithRank() { return BPerson::getInstance().loadBuddyListWithRank(); }

QList<UIPersonTag> UIContactMgr::loadUIPersonTag() { return BPerson::getInstance().loadUIPersonTag(); }

UIContactMgr::PersonPtr UIContactMgr::newPerson() { return BPerson::getInstance().newPerson(); }

void UIContactMgr::save(const PersonList& persons) {
    const PersonList copy = persons;
    BPerson::getInstance().save(copy, false);
}

// If the account service throws, the account keeps the login and user name it came with and the
// duplicate check still runs on them.
bool UIContactMgr::saveAccount(Account& account) {
    if (account.getAccountType() == AccountType::BRELVO) {
        try {
            const Account answer = AccountService::getAccountInformation(account.getLogin(), account.getPassword());
            account.setUserName(answer.getUserName());
            account.setLogin(answer.getLogin());
        } catch (const std::exception& e) {
            LOG4CXX_WARN(logger, "No account information from the account service: " << e.what());
        }
    }
    // Example: a stored Brelvo account with login "x" and user name "A", and a new Brelvo account
    // with login "x" and user name "B", do not match, so the new one is stored; with user name "A"
    // it would match and false is returned.
    for (const Account& stored : loadAccounts()) {
        if (stored.getLogin() != account.getLogin() || stored.getAccountType() != account.getAccountType()) continue;
        if (account.getAccountType() == AccountType::BRELVO && stored.getUserName() != account.getUserName()) continue;
        LOG4CXX_DEBUG(logger, "The account is stored already; nothing was stored");
        return false;
    }
    BAccount::getInstance().saveAccount(account);
    return true;
}

void UIContactMgr::saveBuddy(const PersonPtr& person, bool fromOutlook) { BPerson::getInstance().save(PersonList{person}, fromOutlook); }

void UIContactMgr::updateAccount(Account& account) { BAccount::getInstance().updateAccount(account); }

// Ignores events whose source is not a non-null ContactDialog pointer; when the editor has no
// selected contact or no new tag, nothing is stored or deleted.
void UIContactMgr::uiEventOccurred(const BrelvoEvent& event) {
    const auto* source = event.sourceAs<ContactDialog*>();
    if (!source || !*source) return;
    ContactDialog* dialog = *source;
    switch (event.type) {
    case UIEventType::SAVE_BUDDY:
        if (const PersonPtr person = dialog->getSelectedBuddy()) BPerson::getInstance().save(*person, false);
        break;
    case UIEventType::DELETE_BUDDY:
        LOG4CXX_DEBUG(logger, "delete buddy");
        if (const PersonPtr person = dialog->getSelectedBuddy()) BPerson::getInstance().deletePerson(*person);
        break;
    case UIEventType::ADD_BUDDY_TAG:
        LOG4CXX_DEBUG(logger, "add buddygroup");
        if (std::optional<Tag> tag = dialog->getNewTag()) BHelper::getInstance().saveTag(*tag);
        break;
    default: break;
    }
}

} // namespace brelvo
