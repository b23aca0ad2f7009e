#pragma once

#include <memory>

namespace brelvo {

class ApplicationContext;
class IAppContext;

// Holds the one store context of the process. Set once on the start-up thread before
// any other thread exists.
class AppContextManager {
public:
    // Takes the context only when it is not empty and none was taken before.
    static void setContext(std::shared_ptr<IAppContext> context);
    // The bean container of the context that was set, or nullptr.
    static ApplicationContext* getContext();
    static bool isInitialized();
    // Closes the store of the context that was set; nothing when none is set.
    static void shutdown();

    // Tests: forget the context (after shutting it down) so another can be set.
    static void resetForTesting();
};

} // namespace brelvo
