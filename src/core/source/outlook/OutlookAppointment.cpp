#include "core/source/outlook/OutlookAppointment.h"

namespace brelvo {

OutlookRecurrencePattern& OutlookAppointment::getRecurrencePattern() {
    if (!pattern_) {
        pattern_ = std::make_unique<OutlookRecurrencePattern>();
    }
    return *pattern_;
}

} // namespace brelvo
