#include "core/util/OutlookAccess.h"

#include <mutex>

namespace brelvo {

namespace {
std::mutex accessMutex;
std::shared_ptr<OutlookAccess> currentAccess;
} // namespace

void OutlookAccess::install(std::shared_ptr<OutlookAccess> access) {
    std::lock_guard lock(accessMutex);
    currentAccess = std::move(access);
}

std::shared_ptr<OutlookAccess> OutlookAccess::installed() {
    std::lock_guard lock(accessMutex);
    return currentAccess;
}

} // namespace brelvo
