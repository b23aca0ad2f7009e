/*
 * Builds notifications, refusing a source that is empty or a bare nullptr.
 */
#include "core/brelvoEvent/BrelvoEvent.h"

#include <stdexcept>

namespace brelvo {

BrelvoEvent::BrelvoEvent(std::any source, UIEventType type) : type(type), source_(std::move(source)) {
    if (!source_.has_value() || source_.type() == typeid(std::nullptr_t)) {
        throw std::invalid_argument("null source");
    }
}

// A null C string becomes an empty std::any, so it is refused by the main constructor with
// invalid_argument.
BrelvoEvent::BrelvoEvent(const char* source, UIEventType type)
    : BrelvoEvent(source ? std::any(QString::fromUtf8(source)) : std::any(), type) {}

} // namespace brelvo
