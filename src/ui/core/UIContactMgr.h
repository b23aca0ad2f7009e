#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/model/Account.h"
#include "core/model/AccountType.h"
#include "core/model/person/RvPerson.h"
#include "core/model/person/UIPersonTag.h"

#include <QList>
#include <memory>

namespace brelvo {

// The user interface's door to the stored web-service accounts and to contacts: the
// account windows, the account pages of the set-up wizards and the contact editor go
// through it. A new account that repeats a stored one is not stored again.
class UIContactMgr : public BrelvoEventListener {
public:
    using PersonPtr = std::shared_ptr<RvPerson>;
    using PersonList = QList<PersonPtr>;

    static UIContactMgr& getInstance();
    // Tests: leave the bus and drop the instance.
    static void resetForTesting();

    ~UIContactMgr() override;

    virtual void deletePersons(const PersonList& persons);
    virtual void deleteAccount(const Account& account);
    virtual void exportBuddy(const PersonPtr& person);
    virtual bool isAccountUsed(const Account& account);
    virtual QList<Account> loadAccounts();
    virtual QList<Account> loadAccounts(AccountType type);
    virtual PersonList loadBuddyListWithRank();
    virtual QList<UIPersonTag> loadUIPersonTag();
    virtual PersonPtr newPerson();
    // Stores the contacts without stamping their last-synchronised time.
    virtual void save(const PersonList& persons);
    // Stores the account unless a stored one of the same kind has the same login (and,
    // for a Brelvo account, the same user name); a Brelvo account first takes its user
    // name and login from the maker's account service. True when it was stored.
    virtual bool saveAccount(Account& account);
    virtual void saveBuddy(const PersonPtr& person, bool fromOutlook = false);
    virtual void updateAccount(Account& account);

    // The contact editor's notifications: SAVE_BUDDY stores the editor's contact,
    // DELETE_BUDDY deletes it, ADD_BUDDY_TAG stores the tag it added last.
    void uiEventOccurred(const BrelvoEvent& event) override;

private:
    UIContactMgr();
};

} // namespace brelvo
