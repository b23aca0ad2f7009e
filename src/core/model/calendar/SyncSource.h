#pragma once

#include "core/model/Account.h"
#include "core/model/calendar/AbstractSyncSource.h"
#include "core/model/calendar/CalSyncState.h"
#include "core/model/calendar/SyncType.h"

#include <memory>

namespace brelvo {

// The one concrete sync source: direction, state, Outlook folder ids, the iCalendar
// feed's change hash and the account it signs in with. The account object is shared
// with the other sources of that account.
class SyncSource : public AbstractSyncSource {
public:
    // A Google source (kind set through setCalendarType), SYNC, ACTIVE, access NONE.
    SyncSource();
    explicit SyncSource(const QString& name);
    SyncSource(const QString& name, const QString& source);
    // Same connector, account and fields (dates copied); the feed hash restarts at 0,
    // the shared mark at false, and the Google default test runs afresh.
    SyncSource(const SyncSource& other);
    SyncSource& operator=(const SyncSource& other) = delete;

    std::shared_ptr<AbstractSyncSource> clone() const override;

    // Not an order (different kinds or accounts give -1 from both sides): use it for
    // equality only, never to sort.
    int compareTo(const RvObject& other) const override;
    // 37 * (37 * 17 + kind) + hash of the case-folded name.
    std::int32_t hashCode() const override;
    // "SYNCSOURCE: 'name', Source='address', Access=<text>, Type=SYNC", with the address
    // cleaned of credentials and tokens for the log.
    QString toString() const override;

    const std::shared_ptr<Account>& getAccount() const { return account_; }
    void setAccount(const std::shared_ptr<Account>& account);
    void setCalendarType(const std::optional<CalendarType>& type) override;
    void setSource(const QString& source) override;

    CalSyncState getCalSyncState() const { return syncState_; }
    void setCalSyncState(CalSyncState state) { syncState_ = state; }
    qint64 getHashValue() const { return hashValue_; }
    void setHashValue(qint64 value) { hashValue_ = value; }
    const QString& getOutlookEntry() const { return outlookEntry_; }
    void setOutlookEntry(const QString& entry) { outlookEntry_ = entry; }
    const QString& getOutlookStore() const { return outlookStore_; }
    void setOutlookStore(const QString& store) { outlookStore_ = store; }
    const QString& getProfile() const { return profile_; }
    void setProfile(const QString& profile) { profile_ = profile; }
    SyncType getSyncType() const { return syncType_; }
    void setSyncType(SyncType type) { syncType_ = type; }
    bool isShared() const { return shared_; }
    void setShared(bool shared) { shared_ = shared; }

    // The account's login, or "" without an account.
    QString getUserName() const;
    // The account's deciphered password, or "" without an account.
    QString getPassword() const;

    bool isGoogleDefaultCalendar() const { return googleDefaultCalendar_; }
    // Re-evaluates whether this is the Google account's own main calendar: a Google
    // source whose address holds the account's login with "@" written "%40".
    void checkIfGoogleDefault();

private:
    qint64 hashValue_ = 0;
    QString outlookStore_;
    QString outlookEntry_;
    QString profile_;
    std::shared_ptr<Account> account_;
    SyncType syncType_ = SyncType::SYNC;
    CalSyncState syncState_ = CalSyncState::ACTIVE;
    bool googleDefaultCalendar_ = false;
    bool shared_ = false;
};

} // namespace brelvo
