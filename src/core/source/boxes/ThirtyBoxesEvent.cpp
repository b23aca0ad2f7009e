/*
 * Fills a 30Boxes record from a local event by handing it, with the source and the user's zone, to
 * ThirtyBoxesTransformation.
 */
#include "core/source/boxes/ThirtyBoxesEvent.h"

#include "core/source/boxes/transform/ThirtyBoxesTransformation.h"

namespace brelvo {

ThirtyBoxesEvent::ThirtyBoxesEvent(Event& event, const SyncSource& source, const QTimeZone& userZone) {
    ThirtyBoxesTransformation::toThirtyBoxesEvent(event, *this, source, userZone);
}

} // namespace brelvo
