#pragma once

#include <QString>
#include <functional>
#include <memory>

namespace brelvo {

// Base of the program's managers, with the registry that makes one instance per manager
// class, looked up by class name. A manager class registers how it is made once, at start-up
// or from a static initialiser of its own file.
class RvMgr {
public:
    using Creator = std::function<std::shared_ptr<RvMgr>()>;

    RvMgr() = default;
    virtual ~RvMgr() = default;

    static void registerClass(const QString& className, Creator creator);
    // The one instance of the named class, made on first request. Throws std::runtime_error
    // when the class is unknown or cannot be made; nothing is remembered then.
    static std::shared_ptr<RvMgr> getInstance(const QString& className);

    template <class T>
    static std::shared_ptr<T> getInstanceAs(const QString& className) {
        return std::dynamic_pointer_cast<T>(getInstance(className));
    }

    // Tests: drop the instances made so far (the registered classes stay).
    static void resetForTesting();
};

} // namespace brelvo
