/*
 * Keeps the process-wide list of bus listeners as an immutable array behind an atomic shared
 * pointer. Writers take writeMutex_, copy the current array, change the copy and publish it;
 * posters only load the pointer, so a delivery walks the array as it was when it started and never
 * sees a half-made change. A Registration may carry an owning pointer, which the snapshot keeps
 * alive until the delivery holding it ends.
 */
#include "core/brelvoEvent/BrelvoEventHandler.h"

#include "core/brelvoEvent/BrelvoEventListener.h"

#include <log4cxx/logger.h>
#include <new>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BrelvoEventHandler");
}

BrelvoEventHandler::BrelvoEventHandler() : listenerList_(std::make_shared<const Array>()) {}

BrelvoEventHandler& BrelvoEventHandler::getInstance() {
    // Created on first use; the C++ rules make that first construction happen once even when
    // several threads ask at the same time.
    static BrelvoEventHandler bus;
    return bus;
}

void BrelvoEventHandler::addBrelvoEventListener(BrelvoEventListener* listener) {
    if (listener) add({listener, nullptr});
}

void BrelvoEventHandler::addBrelvoEventListener(std::shared_ptr<BrelvoEventListener> listener) {
    if (listener) {
        BrelvoEventListener* raw = listener.get();
        add({raw, std::move(listener)});
    }
}

void BrelvoEventHandler::add(Registration registration) {
    std::lock_guard<std::mutex> lock(writeMutex_);
    // The lock serialises writers only; two adds racing without it could each copy the old array
    // and one registration would be lost.
    auto next = std::make_shared<Array>(*listenerList_.load());
    next->push_back(std::move(registration));
    listenerList_.store(std::move(next));
}

void BrelvoEventHandler::removeBrelvoEventListener(const BrelvoEventListener* listener) {
    if (!listener) return;
    std::lock_guard<std::mutex> lock(writeMutex_);
    const auto current = listenerList_.load();
    // Searching from the back removes the latest registration of a listener added twice, leaving
    // the earlier one in place.
    for (auto it = current->rbegin(); it != current->rend(); ++it) {
        if (it->listener == listener) {
            auto next = std::make_shared<Array>(*current);
            // Converts the reverse iterator to a forward index: in a three-entry array a match at
            // rbegin gives distance 3, minus 1, index 2, the last entry.
            next->erase(next->begin() + (std::distance(it, current->rend()) - 1));
            listenerList_.store(std::move(next));
            return;
        }
    }
}

std::shared_ptr<const BrelvoEventHandler::Array> BrelvoEventHandler::snapshot() const { return listenerList_.load(); }

void BrelvoEventHandler::fireEvent(const BrelvoEvent& event) {
    // The local shared pointer holds this array, and with it any owned listeners, for the whole
    // loop even if they are removed meanwhile.
    const auto listeners = snapshot();
    for (const Registration& registration : *listeners) {
        try {
            registration.listener->uiEventOccurred(event);
        } catch (const std::bad_alloc&) {
            // Running out of memory is not treated as one listener's failure, so it ends the
            // delivery and reaches the poster.
            throw;
        } catch (const std::exception& e) {
            LOG4CXX_ERROR(logger, "Listener failed on " << getName(event.type).toStdString() << ": " << e.what());
        }
    }
}

void BrelvoEventHandler::fireEvent(std::any source, UIEventType type) { fireEvent(BrelvoEvent(std::move(source), type)); }

void BrelvoEventHandler::fireEvent(const char* source, UIEventType type) { fireEvent(BrelvoEvent(source, type)); }

int BrelvoEventHandler::listenerCount() const { return static_cast<int>(snapshot()->size()); }

void BrelvoEventHandler::resetForTesting() {
    BrelvoEventHandler& bus = getInstance();
    std::lock_guard<std::mutex> lock(bus.writeMutex_);
    // Replaces the array under the writer lock; a delivery already running keeps its own snapshot
    // and finishes over the old listeners.
    bus.listenerList_.store(std::make_shared<const Array>());
}

} // namespace brelvo
