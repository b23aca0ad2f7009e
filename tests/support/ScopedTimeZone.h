#pragma once

#include <QByteArray>
#include <ctime>
#include <optional>

namespace brelvo::test {

// Runs the process in a given time zone (TZ, e.g. "Europe/Berlin") while it lives;
// local-time computations of Qt and the C library follow it.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const QByteArray& zone) {
        if (qEnvironmentVariableIsSet("TZ")) previous_ = qgetenv("TZ");
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedTimeZone() {
        if (previous_) qputenv("TZ", *previous_);
        else qunsetenv("TZ");
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<QByteArray> previous_;
};

} // namespace brelvo::test
