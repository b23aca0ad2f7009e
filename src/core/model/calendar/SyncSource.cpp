/*
 * Implements the concrete source: constructors that default to a Google source, a copy that shares
 * the account but restarts per-copy state, an equality-style comparison and hash, log text, and
 * the Google-default check. Every setter that can change the kind, the account or the address
 * reruns checkIfGoogleDefault, so the flag stays in step with those three fields.
 */
#include "core/model/calendar/SyncSource.h"

#include "core/util/StringUtils.h"
#include "core/util/UrlRedactor.h"

namespace brelvo {

SyncSource::SyncSource() : SyncSource(QLatin1String(""), QLatin1String("")) {}

SyncSource::SyncSource(const QString& name) : SyncSource(name, QLatin1String("")) {}

SyncSource::SyncSource(const QString& name, const QString& source) {
    setName(name);
    // The base setter is called directly, without the override's check, because the
    // setCalendarType call on the next line dispatches to this class's override and runs the check
    // once the kind is GOOGLE.
    AbstractSyncSource::setSource(source);
    setCalendarType(CalendarType::GOOGLE);
}

SyncSource::SyncSource(const SyncSource& other)
    : AbstractSyncSource(other),
      hashValue_(0),
      outlookStore_(other.outlookStore_),
      outlookEntry_(other.outlookEntry_),
      profile_(other.profile_),
      account_(other.account_),
      syncType_(other.syncType_),
      syncState_(other.syncState_),
      shared_(false) {
    // The flag is not in the initializer list and starts false, so it is recomputed from the
    // copied kind, account and address.
    checkIfGoogleDefault();
}

std::shared_ptr<AbstractSyncSource> SyncSource::clone() const { return std::make_shared<SyncSource>(*this); }

int SyncSource::compareTo(const RvObject& other) const {
    if (other.getType() != RvObjectType::SYNCSOURCE) return -1;
    const auto* that = dynamic_cast<const SyncSource*>(&other);
    if (that) {
        // The kind is compared before the accounts, so sources of different kinds never reach the
        // account test.
        if (getCalendarType() != that->getCalendarType()) return -1;
        // The accounts must both be absent or be equal by Account::equals. Any other mix gives -1
        // from either side.
        if (account_) {
            if (!that->account_ || !account_->equals(*that->account_)) return -1;
        } else if (that->account_) {
            return -1;
        }
        // On a tie, the base repeats its kind and address checks, which now pass, and falls to the
        // entity order.
        if (const int bySource = compareSources(*that); bySource != 0) return bySource;
    }
    return AbstractSyncSource::compareTo(other);
}

std::int32_t SyncSource::hashCode() const {
    const std::uint32_t kind = static_cast<std::uint32_t>(ordinal(requireType()));
    const QString name = getName();
    // A null name adds 0 to the hash.
    const std::uint32_t nameHash = name.isNull() ? 0u : static_cast<std::uint32_t>(StringUtils::caseFoldedHashCode(name));
    // The arithmetic is unsigned, so overflow wraps rather than being undefined before the result
    // is cast back to 32 bits. Example: kind 5 with a name hash of 0 gives 37 * 634 = 23458.
    return static_cast<std::int32_t>(37u * (37u * 17u + kind) + nameHash);
}

QString SyncSource::toString() const {
    return QStringLiteral("SYNCSOURCE: '") + getName() + QStringLiteral("', Source='") +
           UrlRedactor::redact(getSource()) + QStringLiteral("', Access=") + getLongTypeString(getAccessLevel()) +
           QStringLiteral(", Type=") + brelvo::getName(syncType_);
}

void SyncSource::setAccount(const std::shared_ptr<Account>& account) {
    account_ = account;
    checkIfGoogleDefault();
}

void SyncSource::setCalendarType(const std::optional<CalendarType>& type) {
    AbstractSyncSource::setCalendarType(type);
    checkIfGoogleDefault();
}

void SyncSource::setSource(const QString& source) {
    AbstractSyncSource::setSource(source);
    checkIfGoogleDefault();
}

QString SyncSource::getUserName() const {
    // The result is an empty string, not a null one, when there is no account.
    return account_ ? account_->getLogin() : QString(QLatin1String(""));
}

QString SyncSource::getPassword() const {
    return account_ ? account_->getPassword() : QString(QLatin1String(""));
}

void SyncSource::checkIfGoogleDefault() {
    // The flag is cleared first so that every early return leaves it false.
    googleDefaultCalendar_ = false;
    if (getCalendarType() != CalendarType::GOOGLE || !account_) return;
    const QString login = account_->getLogin();
    const QString source = getSource();
    // A blank login is rejected because an empty login would be contained in any address. A blank
    // address is rejected as well.
    if (login.isNull() || StringUtils::trim(login).isEmpty()) return;
    if (source.isNull() || StringUtils::trim(source).isEmpty()) return;
    QString escapedLogin = login;
    // Example: the login "x@y" becomes "x%40y", which must appear in the address for the flag to
    // be set.
    escapedLogin.replace(QLatin1Char('@'), QStringLiteral("%40"));
    googleDefaultCalendar_ = source.contains(escapedLogin);
}

} // namespace brelvo
