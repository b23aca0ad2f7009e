/*
 * Derives a calendar's values from its fields: the access level folded over its sync sources, the
 * colour in its stored ARGB form, the sources of one kind, and the tag clearing that goes with the
 * deleted mark.
 */
#include "core/model/calendar/AbstractCalendar.h"

#include "core/model/calendar/SyncSource.h"

namespace brelvo {

AbstractCalendar::AbstractCalendar() : RvObject(RvObjectType::CALENDAR) {}

AccessLevel AbstractCalendar::getAccessLevel() const {
    // Starting from OWNER makes a calendar without sources writable, and null entries are skipped.
    // Example: sources at EDITOR and READ give READ, so the calendar is read-only.
    AccessLevel level = AccessLevel::OWNER;
    for (const auto& source : syncSources_) {
        if (source && source->getAccessLevel() < level) level = source->getAccessLevel();
    }
    return level;
}

bool AbstractCalendar::isReadOnly() const { return brelvo::isReadOnly(getAccessLevel()); }

std::optional<qint32> AbstractCalendar::getColorValue() const {
    // A colour whose ARGB value is 0 is reported as none, the same as no colour at all.
    if (!color_ || color_->argb() == 0) return std::nullopt;
    return static_cast<qint32>(color_->argb());
}

void AbstractCalendar::setColorValue(const std::optional<qint32>& value) {
    if (!value) {
        color_.reset();
        return;
    }
    // The alpha byte is forced to 0xFF, so 0x00FF0000 is kept as 0xFFFF0000 and a value set here
    // never reads back as none.
    color_ = RgbColor::fromArgb(static_cast<quint32>(*value) | 0xFF000000u);
}

AbstractCalendar::SourceList AbstractCalendar::getSyncSources(CalendarType kind) const {
    SourceList out;
    for (const auto& source : syncSources_) {
        if (source && source->getCalendarType() == kind) out.append(source);
    }
    return out;
}

void AbstractCalendar::setDeleted(bool deleted) {
    deleted_ = deleted;
    if (deleted) tags_.clear();
}

} // namespace brelvo
