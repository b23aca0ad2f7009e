#pragma once

#include <cstdint>

namespace brelvo {

// The priority levels an event's plain priority number takes.
struct Priority {
    static constexpr std::int32_t HIGH = 10;
    static constexpr std::int32_t NORMAL = 5;
    static constexpr std::int32_t LOW = 1;
};

} // namespace brelvo
