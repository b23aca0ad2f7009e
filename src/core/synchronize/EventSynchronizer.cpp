#include "core/synchronize/EventSynchronizer.h"

#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/SyncSource.h"

namespace brelvo {

EventSynchronizer::EventSynchronizer(QList<std::shared_ptr<SyncSource>> sources) : sources_(std::move(sources)) {}

EventSynchronizer::~EventSynchronizer() = default;

void EventSynchronizer::skipDeletionFor(const std::shared_ptr<AbstractCalendar>& calendar) {
    if (!calendar) return;
    std::lock_guard<std::mutex> lock(skipMutex_);
    skipDeletionCalendars_.push_back(calendar);
}

bool EventSynchronizer::isDeletionSkipped(const AbstractCalendar& calendar) const {
    std::lock_guard<std::mutex> lock(skipMutex_);
    for (const auto& skipped : skipDeletionCalendars_) {
        if (skipped.get() == &calendar) return true;
        if (calendar.getPrimaryKey() != 0 && skipped->getPrimaryKey() == calendar.getPrimaryKey()) return true;
    }
    return false;
}

} // namespace brelvo
