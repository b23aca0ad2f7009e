#pragma once

#include "support/ScopedTimeZone.h"

#include <QByteArray>

namespace brelvo::test {

// Runs the process and the program's default zone in `zone` (e.g. "Europe/Berlin") while
// it lives; afterwards the default zone and the cached time zones are reset and the
// process zone is back.
class ScopedDefaultZone {
public:
    explicit ScopedDefaultZone(const QByteArray& zone);
    ~ScopedDefaultZone();

private:
    ScopedTimeZone processZone_; // not copyable, and so neither is this
};

} // namespace brelvo::test
