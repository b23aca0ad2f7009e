/*
 * Implements the recorder. Every method takes the same mutex, so worker threads can append events
 * while the test reads them.
 */
#include "support/BusRecorder.h"

#include "core/brelvoEvent/BrelvoEvent.h"

#include <algorithm>

namespace brelvo::test {

void BusRecorder::uiEventOccurred(const BrelvoEvent& event) {
    std::lock_guard<std::mutex> lock(mutex_);
    types_.push_back(event.type);
}

std::vector<UIEventType> BusRecorder::types() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Returns a copy, so the caller reads it without holding the lock.
    return types_;
}

int BusRecorder::count(UIEventType type) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count(types_.begin(), types_.end(), type));
}

void BusRecorder::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    types_.clear();
}

} // namespace brelvo::test
