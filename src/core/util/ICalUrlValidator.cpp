/*
 * Keeps one process-wide validator that install replaces and installed returns, both under a
 * mutex; callers hold shared_ptr copies, so a replaced validator stays alive while still in use.
 */
#include "core/util/ICalUrlValidator.h"

#include <mutex>

namespace brelvo {

namespace {
std::mutex validatorMutex;
std::shared_ptr<ICalUrlValidator> currentValidator;
} // namespace

void ICalUrlValidator::install(std::shared_ptr<ICalUrlValidator> validator) {
    std::lock_guard lock(validatorMutex);
    currentValidator = std::move(validator);
}

std::shared_ptr<ICalUrlValidator> ICalUrlValidator::installed() {
    std::lock_guard lock(validatorMutex);
    return currentValidator;
}

} // namespace brelvo
