/*
 * Keeps a process-wide registry of creator functions and the instances they made, both keyed by
 * class name and guarded by one mutex. registerClass fills the creators, getInstance returns a
 * cached instance or runs the creator once and caches what it returns, and resetForTesting empties
 * only the cache.
 */
#include "core/business/RvMgr.h"

#include <log4cxx/logger.h>
#include <map>
#include <mutex>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("RvMgr");

struct Registry {
    std::mutex mutex;
    std::map<QString, RvMgr::Creator> creators;
    std::map<QString, std::shared_ptr<RvMgr>> singletonMap;
};

// A function-local static is built on its first call, so registerClass works even from static
// initialisers in other files that run before this file's globals exist.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

void RvMgr::registerClass(const QString& className, Creator creator) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Registering a name again replaces its creator, but an instance already cached under that
    // name stays in use.
    r.creators.insert_or_assign(className, std::move(creator));
}

std::shared_ptr<RvMgr> RvMgr::getInstance(const QString& className) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto found = r.singletonMap.find(className);
    if (found != r.singletonMap.end()) return found->second;
    auto creator = r.creators.find(className);
    if (creator == r.creators.end()) throw std::runtime_error("Manager class not found: " + className.toStdString());
    std::shared_ptr<RvMgr> instance;
    try {
        instance = creator->second();
    } catch (const std::exception& e) {
        // A creator's std::exception is rethrown as a runtime_error that carries the class name;
        // anything else passes through as it is.
        throw std::runtime_error("Unable to create manager " + className.toStdString() + ": " + e.what());
    }
    if (!instance) throw std::runtime_error("Unable to create manager " + className.toStdString());
    LOG4CXX_DEBUG(logger, "Created manager " << className.toStdString());
    r.singletonMap.emplace(className, instance);
    return instance;
}

void RvMgr::resetForTesting() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.singletonMap.clear();
}

} // namespace brelvo
