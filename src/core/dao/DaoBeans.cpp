/*
 * Registers one factory per data-access interface with the application context. Each lambda
 * captures the context's Database handle by value, so every object built from these factories
 * works on the same store. Each bean id is registered once here, and each id maps to the interface
 * given as the template argument.
 */
#include "core/dao/DaoBeans.h"

#include "core/dao/AccountDAOImpl.h"
#include "core/dao/CalendarDAOImpl.h"
#include "core/dao/ConfigurationDAOImpl.h"
#include "core/dao/EventDAOImpl.h"
#include "core/dao/FilterDAOImpl.h"
#include "core/dao/HelperDAOImpl.h"
#include "core/dao/PersonDAOImpl.h"
#include "core/dao/SyncSourceDAOImpl.h"
#include "core/dao/TimeZoneDAOImpl.h"
#include "core/dao/UpgradeDAOImpl.h"
#include "core/dao/util/ApplicationContext.h"

namespace brelvo {

void registerDaoBeans(ApplicationContext& context) {
    auto db = context.database();
    context.registerBean<ConfigurationDAO>("configurationDAOTarget", [db] { return std::make_shared<ConfigurationDAOImpl>(db); });
    context.registerBean<TimeZoneDAO>("timeZoneDAOTarget", [db] { return std::make_shared<TimeZoneDAOImpl>(db); });
    context.registerBean<AccountDAO>("accountDAOTarget", [db] { return std::make_shared<AccountDAOImpl>(db); });
    context.registerBean<HelperDAO>("helperDAOTarget", [db] { return std::make_shared<HelperDAOImpl>(db); });
    context.registerBean<PersonDAO>("personDAOTarget", [db] { return std::make_shared<PersonDAOImpl>(db); });
    context.registerBean<CalendarDAO>("calendarDAOTarget", [db] { return std::make_shared<CalendarDAOImpl>(db); });
    context.registerBean<SyncSourceDAO>("syncSourceDAOTarget", [db] { return std::make_shared<SyncSourceDAOImpl>(db); });
    context.registerBean<EventDAO>("eventDAOTarget", [db] { return std::make_shared<EventDAOImpl>(db); });
    context.registerBean<FilterDAO>("filterDAOTarget", [db] { return std::make_shared<FilterDAOImpl>(db); });
    // UpgradeDAOImpl also gets the context as a plain pointer, which carries no ownership, so the
    // context has to stay alive while an upgrade object built by this factory uses it.
    ApplicationContext* ctx = &context;
    context.registerBean<UpgradeDAO>("upgradeDAOTarget", [db, ctx] { return std::make_shared<UpgradeDAOImpl>(db, ctx); });
}

} // namespace brelvo
