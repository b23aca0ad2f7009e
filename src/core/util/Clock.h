#pragma once

#include <QDateTime>
#include <functional>

namespace brelvo {

// The program's one source of "now", so tests can fix the time.
class Clock {
public:
    // Milliseconds since 1970-01-01 UTC.
    static qint64 currentTimeMillis();
    static QDateTime now() { return QDateTime::fromMSecsSinceEpoch(currentTimeMillis()); }

    static void setForTesting(std::function<qint64()> source);
    static void setFixedForTesting(qint64 millis);
    static void resetForTesting();
};

} // namespace brelvo
