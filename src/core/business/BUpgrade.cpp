/*
 * Brings the stored data up to CURRENT_VERSION at start. A store without a version gets its
 * defaults installed first. Then a ladder of exact-version tests runs, each rung applying its
 * UpgradeDAO step and moving the working version forward so that later rungs catch it. A purge of
 * deleted calendars runs once per call, and the new version is written only after every step has
 * returned.
 */
#include "core/business/BUpgrade.h"

#include "core/business/BAccount.h"
#include "core/business/BConfiguration.h"
#include "core/dao/UpgradeDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/service/AccountService.h"
#include "core/util/Platform.h"
#include "service/RegistryHandler.h"

#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {

// The upgrade reports under the calendar service's logger, where support looks for it.
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BCalendar");

std::unique_ptr<BUpgrade>& instance() {
    static std::unique_ptr<BUpgrade> single;
    return single;
}

// Exact, case-sensitive string match against each listed version.
bool isOneOf(const QString& value, std::initializer_list<const char*> versions) {
    for (const char* v : versions) {
        if (value == QLatin1String(v)) return true;
    }
    return false;
}

} // namespace

// Unlike the services, this class has no BObject base, so only the manager's current context is
// consulted.
BUpgrade::BUpgrade() {
    ApplicationContext* context = AppContextManager::getContext();
    if (!context) throw std::logic_error("BUpgrade needs the store context");
    upgradeDAO_ = context->getBean<UpgradeDAO>("upgradeDAOTarget");
}

BUpgrade& BUpgrade::getInstance() {
    auto& single = instance();
    if (!single) single.reset(new BUpgrade());
    return *single;
}

void BUpgrade::resetForTesting() { instance().reset(); }

void BUpgrade::upgrade(ProductVersion version) {
    BConfiguration& config = BConfiguration::getInstance();
    const QString versionKey = QString::fromLatin1(BConfiguration::VERSION);

    // No stored version is taken as a fresh store. The ladder below runs only if a version is
    // stored by the time it is read again.
    if (!config.get(versionKey)) {
        if (version == ProductVersion::CALENDAR) {
            LOG4CXX_WARN(logger, "Default calendars and filters of the calendar variant are not installed by this program");
        }
        upgradeDAO_->installDefault(version);
    }

    // This records whether the last rung already purged, so the purge runs once per call.
    bool purged = false;
    if (std::optional<QString> stored = config.get(versionKey)) {
        QString current = *stored;
        // The rungs must stay in ascending order. For example, "1.5.2" runs upgradeV160 and the
        // account fix, becomes "1.6.1", then runs upgradeV163, upgradeV170 and upgradeV190, passes
        // "1.9.0" to "1.9.3", and ends with upgradeV200 plus the purge.
        if (current == QLatin1String("1.3.0")) {
            upgradeDAO_->fixAttendees();
            current = QStringLiteral("1.3.1");
        }
        if (isOneOf(current, {"1.3.1", "1.3.2"})) {
            upgradeDAO_->upgradeV150(version);
            current = QStringLiteral("1.5.0");
        }
        // 1.5.x lands on 1.6.1 directly, because the account fix of the 1.6.0 rung has already
        // run.
        if (isOneOf(current, {"1.5.0", "1.5.1", "1.5.2", "1.5.3"})) {
            upgradeDAO_->upgradeV160();
            fixBrelvoAccounts();
            current = QStringLiteral("1.6.1");
        }
        if (current == QLatin1String("1.6.0")) {
            fixBrelvoAccounts();
            current = QStringLiteral("1.6.1");
        }
        if (isOneOf(current, {"1.6.1", "1.6.2"})) {
            upgradeDAO_->upgradeV163();
            current = QStringLiteral("1.6.3");
        }
        if (current == QLatin1String("1.6.3")) {
            upgradeDAO_->upgradeV170();
            current = QStringLiteral("1.7.0");
        }
        if (isOneOf(current, {"1.7.0", "1.7.1", "1.8.0"})) {
            upgradeDAO_->upgradeV190();
            current = QStringLiteral("1.9.0");
        }
        // There is no store change between these versions; only the version label moves.
        if (isOneOf(current, {"1.9.0", "1.9.1"})) {
            current = QStringLiteral("1.9.3");
        }
        // A stored version matching no rung, such as "2.0.0", passes through without any step.
        if (isOneOf(current, {"1.9.3", "1.9.4"})) {
            upgradeDAO_->upgradeV200();
            upgradeDAO_->purgeDeletedCalendars();
            purged = true;
        }
        // This runs every start with a stored version, so the registry follows the setting even
        // without a rung.
        if (Platform::isWindows()) applyStartAtLogOn();
    }
    // Connectors deleted while a pass or the program was stopped would otherwise stay in the
    // store for good.
    if (!purged) upgradeDAO_->purgeDeletedCalendars();
    // This is reached only when no step threw; otherwise the next start retries from the old
    // version.
    config.set(versionKey, QString::fromLatin1(CURRENT_VERSION));
}

void BUpgrade::applyStartAtLogOn() {
    const std::optional<QString> value = BConfiguration::getInstance().get(QString::fromLatin1(BConfiguration::STARTUP_ON_SYSTEMSTART));
    // Only a stored value of "true", in any letter case, enables start at log-on; an absent or any
    // other value disables it.
    const bool enable = value && value->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    RegistryHandler::setLaunchOnSystemStart(enable);
}

void BUpgrade::fixBrelvoAccounts() {
    BAccount& accounts = BAccount::getInstance();
    // Each account is a copy, so only the changes passed to saveAccount persist.
    for (Account account : accounts.loadAccounts()) {
        if (account.getAccountType() != AccountType::BRELVO) continue;
        const bool noLogin = account.getLogin().isEmpty();
        const bool noUserName = account.getUserName().isEmpty();
        // Accounts with both login and user name set are left alone.
        if (!noLogin && !noUserName) continue;
        try {
            const QString identifier = noLogin ? account.getUserName() : account.getLogin();
            const Account found = AccountService::getAccountInformation(identifier, account.getPassword());
            if (noLogin) account.setLogin(found.getLogin());
            else account.setUserName(found.getUserName());
            accounts.saveAccount(account);
        } catch (const std::exception& e) {
            // A failed lookup leaves the account unchanged; the loop and the upgrade carry on.
            LOG4CXX_DEBUG(logger, "Unable to connect account service");
        }
    }
}

} // namespace brelvo
