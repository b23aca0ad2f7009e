/*
 * Implements the link between an event and one sync source. It covers an Outlook-specific default
 * visibility, a detached copy, an order by visibility then transparency, and equality and hashing
 * by the primary keys of event and source. Equality and hash read the same key pair, so equal
 * links hash equal. A missing event or source counts as key 0 in both.
 */
#include "core/model/event/EventSource.h"

#include "core/model/calendar/AbstractSyncSource.h"
#include "core/model/event/Event.h"

#include <stdexcept>

namespace brelvo {

EventSource::EventSource(std::shared_ptr<AbstractSyncSource> source) : syncSource_(std::move(source)) {
    // Only Outlook sources change the default visibility, and a null source keeps the class
    // default.
    if (syncSource_ && syncSource_->getCalendarType() == CalendarType::OUTLOOK) visibility_ = Visibility::PUBLIC;
}

EventSource EventSource::copyOf(const EventSource& other) {
    if (!other.syncSource_) throw std::invalid_argument("A link without a sync source cannot be copied");
    EventSource copy(other);
    // The copy gets its own cloned source and no event, so its event key reads as 0 in equals
    // until it is bound again.
    copy.syncSource_ = other.syncSource_->clone();
    copy.event_ = nullptr;
    return copy;
}

int EventSource::compareTo(const EventSource& other) const {
    // Visibility decides first, and transparency breaks ties.
    const int d = static_cast<int>(visibility_) - static_cast<int>(other.visibility_);
    if (d != 0) return d;
    return static_cast<int>(transparency_) - static_cast<int>(other.transparency_);
}

bool EventSource::equals(const EventSource& other) const {
    const qint64 thisEvent = event_ ? event_->getPrimaryKey() : 0;
    const qint64 otherEvent = other.event_ ? other.event_->getPrimaryKey() : 0;
    const qint64 thisSource = syncSource_ ? syncSource_->getPrimaryKey() : 0;
    const qint64 otherSource = other.syncSource_ ? other.syncSource_->getPrimaryKey() : 0;
    return thisEvent == otherEvent && thisSource == otherSource;
}

std::int32_t EventSource::hashCode() const {
    // The key pair decides equality, so the hash uses the keys as well (the entity hashes of
    // event and source follow their names, which equal links need not share).
    const qint64 e = event_ ? event_->getPrimaryKey() : 0;
    const qint64 s = syncSource_ ? syncSource_->getPrimaryKey() : 0;
    // Each 64-bit key is folded to 32 bits by xoring its high half into the low half, so key 5
    // gives 5.
    const std::uint32_t eh = static_cast<std::uint32_t>(e ^ (e >> 32));
    const std::uint32_t sh = static_cast<std::uint32_t>(s ^ (s >> 32));
    // Unsigned arithmetic wraps instead of overflowing. A link with neither event nor source
    // hashes to 23273.
    return static_cast<std::int32_t>(37u * eh + sh + 23273u);
}

} // namespace brelvo
