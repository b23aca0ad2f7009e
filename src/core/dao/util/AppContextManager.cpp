/*
 * Keeps the single process-wide store context in file-scope state that every static method of
 * AppContextManager reads. setContext takes only the first non-empty context. shutdown closes that
 * context but keeps it, so isInitialized stays true. resetForTesting also forgets it.
 */
#include "core/dao/util/AppContextManager.h"

#include "core/dao/util/IAppContext.h"

namespace brelvo {
namespace {
std::shared_ptr<IAppContext> appContext;
bool initialized = false;
} // namespace

void AppContextManager::setContext(std::shared_ptr<IAppContext> context) {
    // An empty context, or a second one after the first, is dropped silently and leaves the flag
    // unchanged.
    if (!context || appContext) return;
    appContext = std::move(context);
    initialized = true;
}

ApplicationContext* AppContextManager::getContext() { return appContext ? appContext->getApplicationContext() : nullptr; }

bool AppContextManager::isInitialized() { return initialized; }

void AppContextManager::shutdown() {
    if (appContext) appContext->shutdown();
}

void AppContextManager::resetForTesting() {
    if (appContext) appContext->shutdown();
    appContext.reset();
    initialized = false;
}

} // namespace brelvo
