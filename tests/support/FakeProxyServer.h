#pragma once

#include "support/FakeHttpServer.h"

namespace brelvo::test {

// A forwarding HTTP proxy for tests on 127.0.0.1: takes requests in absolute form
// ("GET http://host:port/path"), optionally demands Basic proxy credentials (407), and
// forwards to the origin without the Proxy-* headers, as a real proxy does. Every
// request it received is recorded. It does not tunnel (no CONNECT).
class FakeProxyServer {
public:
    FakeProxyServer();

    int port() const { return server_.port(); }
    // Demands these credentials in Proxy-Authorization before forwarding.
    void requireCredentials(const QString& user, const QString& password);
    QList<RecordedRequest> requests() const { return server_.requests(); }
    int requestCount() const { return server_.requestCount(); }

private:
    FakeAnswer forward(const RecordedRequest& request);

    FakeHttpServer server_;
    std::mutex mutex_;
    QByteArray expectedAuthorization_;
};

} // namespace brelvo::test
