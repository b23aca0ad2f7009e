/*
 * Keeps one process-wide GoogleAccess behind a mutex: install replaces it (nullptr clears it), and
 * installed returns a shared pointer to it.
 */
#include "core/util/GoogleAccess.h"

#include <mutex>

namespace brelvo {

namespace {
std::mutex accessMutex;
std::shared_ptr<GoogleAccess> currentAccess;
} // namespace

void GoogleAccess::install(std::shared_ptr<GoogleAccess> access) {
    std::lock_guard lock(accessMutex);
    currentAccess = std::move(access);
}

std::shared_ptr<GoogleAccess> GoogleAccess::installed() {
    std::lock_guard lock(accessMutex);
    return currentAccess;
}

} // namespace brelvo
