#pragma once

#include "core/model/event/TimeSpace.h"

#include <optional>

namespace brelvo {

// A time span for the editors: it remembers the span it was derived from, and its
// multi-day answer can be forced.
class UITimeSpace : public TimeSpace {
public:
    // A span of the event with no dates set.
    explicit UITimeSpace(Event* event) : TimeSpace(event) {}
    // A copy of the other span's fields; the original span is not set by it.
    explicit UITimeSpace(const TimeSpace& other) : TimeSpace(other) {}

    const std::shared_ptr<TimeSpace>& getOriginalTimeSpace() const { return originalTimeSpace_; }
    void setOriginalTimeSpace(std::shared_ptr<TimeSpace> span) { originalTimeSpace_ = std::move(span); }
    void setIsMultiDay(bool multiDay) { isMultiDay_ = multiDay; }
    bool isMultiDay() const override { return isMultiDay_ ? *isMultiDay_ : TimeSpace::isMultiDay(); }

private:
    std::shared_ptr<TimeSpace> originalTimeSpace_;
    std::optional<bool> isMultiDay_;
};

} // namespace brelvo
