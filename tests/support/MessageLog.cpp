/*
 * Registers itself with the BrelvoEventHandler singleton for as long as it lives. It keeps the
 * text of each DISPLAY_MESSAGE_LOG event whose source is a Message. Reads copy or swap the list
 * under the mutex.
 */
#include "support/MessageLog.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/Message.h"

#include <utility>

namespace brelvo::test {

MessageLog::MessageLog() { BrelvoEventHandler::getInstance().addBrelvoEventListener(this); }

MessageLog::~MessageLog() { BrelvoEventHandler::getInstance().removeBrelvoEventListener(this); }

void MessageLog::uiEventOccurred(const BrelvoEvent& event) {
    if (event.type != UIEventType::DISPLAY_MESSAGE_LOG) return;
    // Events of this type whose source is not a Message are ignored.
    if (const auto* message = event.sourceAs<Message>()) {
        std::lock_guard<std::mutex> lock(mutex_);
        lines_ << message->getMessage();
    }
}

QStringList MessageLog::lines() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
}

QStringList MessageLog::take() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Reading and emptying happen in one locked step, so no line posted between them is lost.
    return std::exchange(lines_, {});
}

void MessageLog::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    lines_.clear();
}

} // namespace brelvo::test
