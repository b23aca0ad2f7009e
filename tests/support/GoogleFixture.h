#pragma once

#include "support/CipherSettings.h"
#include "support/FakeGoogleCalendar.h"
#include "support/FakeHttpServer.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"

#include <QString>
#include <memory>

namespace brelvo {
class BrCalendar;
class SyncSource;
} // namespace brelvo

namespace brelvo::test {

// A store with the connector "Ada" whose one source, owned and synchronised both ways,
// is a fake Google calendar signed in as LOGIN. The process runs in `zone` and the clock
// stands at 10 March 2026, 12:00 UTC until the fixture ends.
class GoogleFixture {
public:
    static const QString LOGIN;
    static const QString PASSWORD;

    explicit GoogleFixture(const QByteArray& zone);
    ~GoogleFixture();
    GoogleFixture(const GoogleFixture&) = delete;
    GoogleFixture& operator=(const GoogleFixture&) = delete;

    ScopedTimeZone zone;
    CipherSettings cipher;
    StoreFixture store;
    FakeHttpServer server;
    FakeGoogleCalendar google{server, LOGIN, PASSWORD};
    std::shared_ptr<SyncSource> source;
    std::shared_ptr<BrCalendar> calendar;
};

} // namespace brelvo::test
