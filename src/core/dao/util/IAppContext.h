#pragma once

namespace brelvo {

class ApplicationContext;

// A builder of the store context: holds the bean container and closes the store.
class IAppContext {
public:
    virtual ~IAppContext() = default;
    virtual ApplicationContext* getApplicationContext() = 0;
    virtual void shutdown() = 0;
};

} // namespace brelvo
