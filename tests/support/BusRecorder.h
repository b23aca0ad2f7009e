#pragma once

#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/brelvoEvent/UIEventType.h"

#include <mutex>
#include <vector>

namespace brelvo::test {

// Records the type of every event the bus delivers to it, in order. Events come from
// worker threads too, so every access is locked. The test adds it to the bus and
// removes it again itself, at the point its set-up needs.
class BusRecorder : public BrelvoEventListener {
public:
    void uiEventOccurred(const BrelvoEvent& event) override;

    std::vector<UIEventType> types() const;
    int count(UIEventType type) const;
    bool heard(UIEventType type) const { return count(type) > 0; }
    void clear();

private:
    mutable std::mutex mutex_;
    std::vector<UIEventType> types_;
};

} // namespace brelvo::test
