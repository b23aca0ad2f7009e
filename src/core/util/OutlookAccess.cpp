/*
 * Keeps the one installed OutlookAccess under a mutex; installed hands out a shared_ptr copy, so a
 * caller's access stays alive if another is installed meanwhile.
 */
#include "core/util/OutlookAccess.h"

#include <mutex>
#include <stdexcept>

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

// Default for implementations without contact support: every save throws.
void OutlookAccess::saveContact(RvPerson&) { throw std::runtime_error("Outlook cannot store contacts here"); }

} // namespace brelvo
