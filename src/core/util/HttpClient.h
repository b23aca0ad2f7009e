#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace brelvo {

// The program's one HTTP client (libcurl): every connector and web service goes
// through it, so proxy, certificate checks, time-outs, redirect rules, body limits and
// credential handling are the same everywhere. Credentials travel only in headers (or
// a POST body the caller marks sensitive) and only to the host they belong to; proxy
// credentials go only to the proxy. Logged addresses are redacted.
class HttpClient {
public:
    using Header = QPair<QByteArray, QByteArray>;

    static constexpr qint64 DEFAULT_MAX_BODY_BYTES = 32LL * 1024 * 1024;

    struct Request {
        QByteArray method = "GET"; // GET, POST, PUT, DELETE, HEAD
        QString url;
        QList<Header> headers;
        QByteArray body;
        // Headers that carry credentials (Authorization, cookies): sent only to
        // `credentialHost` ("host" or "host:port"; empty: the host and port of `url`),
        // never over plain http once the exchange moved to https, never elsewhere.
        QList<Header> credentialHeaders;
        QString credentialHost;
        // The body holds credentials: a redirect that would re-send it to another host fails.
        bool sensitiveBody = false;
        int connectTimeoutMs = 15000;
        // Give up when fewer than 1 byte per second arrive for this long.
        int lowSpeedTimeSeconds = 30;
        // Whole exchange; 0: no limit beyond the low-speed rule.
        int totalTimeoutMs = 0;
        qint64 maxBodyBytes = DEFAULT_MAX_BODY_BYTES;
        bool followRedirects = true;
        int maxRedirects = 5;

        void setBasicAuthorization(const QString& userName, const QString& password);
    };

    struct Response {
        int status = 0;
        QList<Header> headers;
        QByteArray body;
        QString url; // the address that answered, after redirects
        // The first header of that name (case-insensitive); empty when absent.
        QByteArray header(const QByteArray& name) const;
        bool isSuccess() const { return status >= 200 && status < 300; }
    };

    // Throws HttpException for transport failures and limits; any HTTP status is a response.
    static Response execute(const Request& request);
    static Response get(const QString& url, const QList<Header>& headers = {});
    static Response post(const QString& url, const QByteArray& body, const QByteArray& contentType,
                         const QList<Header>& headers = {});

    // True when a connection to the address's host (or to the proxy for its scheme)
    // opens within the time-out; nothing is sent. Never throws.
    static bool probe(const QString& url, int connectTimeoutMs);

    // The proxy for a scheme, from the process-wide properties "http.proxyHost",
    // "http.proxyPort", "https.proxyHost", "https.proxyPort" (an empty host: direct).
    struct Proxy {
        QString host;
        int port = 0;
    };
    static std::optional<Proxy> proxyFor(const QString& scheme);
    // Credentials answered to a proxy that asks; an empty user name sends none.
    static void setProxyCredentials(const QString& userName, const QString& password);
};

} // namespace brelvo
