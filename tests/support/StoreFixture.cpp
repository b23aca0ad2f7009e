/*
 * Gives each test a store of its own: the constructor points HOME at a fresh temporary folder,
 * unsets USERPROFILE, drops the per-process services and installs a new client context, and the
 * destructor drops them again. The product property is saved before the reset and written back
 * afterwards. exec and scalar run SQL on one connection of the context's database.
 */
#include "support/StoreFixture.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BAccount.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/business/BUpgrade.h"
#include "core/business/BFilter.h"
#include "core/business/BHelper.h"
#include "core/business/BPerson.h"
#include "core/service/FacebookService.h"
#include "core/service/DuskaneProviderService.h"
#include "core/source/appleIcal/AppleICalService.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/synchronize/AbstractSynchronizer.h"
#include "core/synchronize/EventSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/synchronize/TaskFactory.h"
#include "core/business/BrTimeZoneFactory.h"
#include "core/business/RvMgr.h"
#include "core/dao/Database.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/dao/util/ClientAppContext.h"
#include "core/util/GoogleAccess.h"
#include "core/util/ICalUrlValidator.h"
#include "core/util/OutlookAccess.h"
#include "core/util/SystemProperties.h"
#include "run/BrelvoZovadiv.h"

namespace brelvo::test {

// Members are built in declaration order, so home_ exists before homeEnv_ reads its path; they are
// destroyed in reverse, so both variables are restored before the temporary folder is removed.
StoreFixture::StoreFixture()
    : homeEnv_("HOME", home_.path().toLocal8Bit()), profileEnv_("USERPROFILE", std::nullopt) {
    // Read before SystemProperties::reset clears it; when it was unset, the destructor writes
    // nothing back.
    productBefore_ = SystemProperties::get(QStringLiteral("brelvo.product"));
    // Services are dropped before the context is reset and replaced, so no service keeps
    // data-access objects of the previous context.
    resetServices();
    AppContextManager::resetForTesting();
    SystemProperties::reset();
    SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
    SystemProperties::remove(QStringLiteral("brelvo.debugmode"));
    AppContextManager::setContext(std::make_shared<ClientAppContext>());
    BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES));
}

// The body runs before the members are destroyed, so services are torn down while HOME still names
// the temporary folder.
StoreFixture::~StoreFixture() {
    resetServices();
    AppContextManager::resetForTesting();
    SystemProperties::reset();
    if (productBefore_) SystemProperties::set(QStringLiteral("brelvo.product"), *productBefore_);
}

void StoreFixture::resetServices() {
    // Background threads first: they use the services below.
    BrelvoZovadiv::stopProtocolListenerForTesting();
    SynchronizationMgr::resetForTesting();
    EventSynchronizer::setEventStore(nullptr);
    TaskFactory::resetForTesting();
    AbstractSynchronizer::resetForTesting();
    // Waits for its deletion and clean-up threads.
    BCalendar::resetForTesting();
    OutlookServicePool::resetForTesting();
    AppleICalService::resetForTesting();
    OutlookAccess::install(nullptr);
    GoogleAccess::install(nullptr);
    ICalUrlValidator::install(nullptr);
    DuskaneProviderService::resetForTesting();
    BUpgrade::resetForTesting();
    BAccount::resetForTesting();
    BEvent::resetForTesting();
    BFilter::resetForTesting();
    BHelper::resetForTesting();
    BPerson::resetForTesting();
    FacebookService::resetForTesting();
    BConfiguration::resetForTesting();
    BrelvoEventHandler::resetForTesting();
    BrTimeZoneFactory::resetForTesting();
    RvMgr::resetForTesting();
}

// Dereferenced without a check, so it needs a context to be set, as the constructor does.
ApplicationContext& StoreFixture::context() { return *AppContextManager::getContext(); }

Database& StoreFixture::database() { return *context().database(); }

// SQLite's exec runs every statement of a semicolon-separated script, so one call can create and
// fill tables.
void StoreFixture::exec(const std::string& sql) {
    database().withConnection([&](SQLite::Database& db) { db.exec(sql); });
}

// SQLite reads a NULL as 0 here, so "SELECT MAX(id) FROM t" on an empty table gives 0 rather than
// failing.
long long StoreFixture::scalar(const std::string& sql) {
    return database().withConnection([&](SQLite::Database& db) { return db.execAndGet(sql).getInt64(); });
}

} // namespace brelvo::test
