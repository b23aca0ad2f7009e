/*
 * Filters description and date input on the way in, and orders sources by entity kind, calendar
 * kind and address before falling back to the entity order in RvObject.
 */
#include "core/model/calendar/AbstractSyncSource.h"

#include "core/model/calendar/AbstractCalendar.h"
#include "core/util/StringUtils.h"

namespace brelvo {

AbstractSyncSource::AbstractSyncSource() : RvObject(RvObjectType::SYNCSOURCE) {}

void AbstractSyncSource::setDescription(const QString& description) {
    description_ = StringUtils::removeHTMLFromString(description);
}

void AbstractSyncSource::setLastSynchronizedDate(const QDateTime& date) {
    if (!date.isNull()) lastSynchronizedDate_ = date;
}

int AbstractSyncSource::compareSources(const AbstractSyncSource& other) const {
    // Only a null QString counts as having no address; an empty one counts as present.
    const bool mine = !source_.isNull();
    const bool theirs = !other.source_.isNull();
    if (mine && theirs) return StringUtils::compareToIgnoreCase(source_, other.source_);
    if (mine) return -1;
    if (theirs) return 1;
    return 0;
}

int AbstractSyncSource::compareTo(const RvObject& other) const {
    if (other.getType() != RvObjectType::SYNCSOURCE) return -1;
    // An entity of kind SYNCSOURCE that is not an AbstractSyncSource skips the kind and address
    // steps and goes straight to the entity order.
    const auto* that = dynamic_cast<const AbstractSyncSource*>(&other);
    if (that) {
        // A differing or one-sided calendar kind gives -1 whichever side is asked.
        if (calendarType_ != that->calendarType_) return -1;
        if (const int bySource = compareSources(*that); bySource != 0) return bySource;
    }
    return RvObject::compareTo(other);
}

} // namespace brelvo
