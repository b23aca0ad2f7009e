#pragma once

namespace brelvo {

class BrelvoEvent;

// Receives every notification posted on the bus, on the posting thread; it tests
// `event.type` itself and ignores kinds it does not handle. A listener that touches
// widgets hands that work to the GUI thread itself.
class BrelvoEventListener {
public:
    virtual ~BrelvoEventListener() = default;
    virtual void uiEventOccurred(const BrelvoEvent& event) = 0;
};

} // namespace brelvo
