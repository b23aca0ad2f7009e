/*
 * Gives each service the shared "BObject" logger and the store context current when it is built.
 */
#include "core/business/BObject.h"

#include "core/dao/util/AppContextManager.h"

namespace brelvo {

BObject::BObject()
    : log(log4cxx::Logger::getLogger("BObject")), appContext(AppContextManager::getContext()) {}

} // namespace brelvo
