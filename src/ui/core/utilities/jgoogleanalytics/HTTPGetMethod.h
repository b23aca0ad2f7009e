#pragma once

#include <QString>

namespace brelvo {

// Sends one usage report: a GET whose answer is not used. A failure is logged at info
// level and otherwise ignored.
class HTTPGetMethod {
public:
    // The status code, or 0 when the request failed.
    int request(const QString& url);
};

} // namespace brelvo
