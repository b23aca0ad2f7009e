#pragma once

namespace brelvo {

// A latitude and longitude pair; kept for completeness of the model, not stored.
struct Geo {
    float latitude = 0.0f;
    float longitude = 0.0f;
};

} // namespace brelvo
