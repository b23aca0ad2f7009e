#pragma once

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/UIEventType.h"

#include <any>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace brelvo {

class BrelvoEventListener;

// The process's one notification bus between the core and the user interface.
// Delivery is synchronous on the posting thread, in registration order, over the
// listener array as it was when the delivery began (copy-on-write), so listeners may
// register or remove listeners during a delivery and several threads may post at once.
class BrelvoEventHandler {
public:
    static BrelvoEventHandler& getInstance();

    // Appends a registration; a listener registered twice is called twice. The bus does
    // not own it: remove it before it is destroyed. Null is ignored.
    void addBrelvoEventListener(BrelvoEventListener* listener);
    // The same, keeping the listener alive for as long as a delivery still holds it.
    void addBrelvoEventListener(std::shared_ptr<BrelvoEventListener> listener);
    // Removes the most recent registration of `listener`; nothing when absent or null.
    void removeBrelvoEventListener(const BrelvoEventListener* listener);

    // Calls every registration once. An ordinary failure (std::exception) of a listener
    // is logged and the next listener follows; std::bad_alloc and non-standard failures
    // end the delivery and reach the poster.
    void fireEvent(const BrelvoEvent& event);
    // Builds the notification first; an empty source throws std::invalid_argument
    // before anything is delivered.
    void fireEvent(std::any source, UIEventType type);
    void fireEvent(const char* source, UIEventType type);

    // Number of registrations (tests and diagnostics).
    int listenerCount() const;

    // Tests: forget every registration.
    static void resetForTesting();

private:
    struct Registration {
        BrelvoEventListener* listener;
        std::shared_ptr<BrelvoEventListener> owner; // empty for plain registrations
    };
    using Array = std::vector<Registration>;

    BrelvoEventHandler();
    void add(Registration registration);
    std::shared_ptr<const Array> snapshot() const;

    std::mutex writeMutex_;
    std::atomic<std::shared_ptr<const Array>> listenerList_;
};

} // namespace brelvo
