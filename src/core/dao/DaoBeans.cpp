#include "core/dao/DaoBeans.h"

#include "core/dao/ConfigurationDAOImpl.h"
#include "core/dao/util/ApplicationContext.h"

namespace brelvo {

void registerDaoBeans(ApplicationContext& context) {
    auto db = context.database();
    context.registerBean<ConfigurationDAO>("configurationDAOTarget", [db] { return std::make_shared<ConfigurationDAOImpl>(db); });
}

} // namespace brelvo
