/*
 * Acts as a forwarding proxy through FakeHttpServer's handler. forward checks the optional
 * credentials, parses the absolute request target, and replays the request to the origin with an
 * httplib::Client. It copies back the status, body, content type and two headers. forward never
 * returns status 0, so the server's own script is never consulted.
 */
#include "support/FakeProxyServer.h"

#include <QUrl>
#include <httplib.h>

namespace brelvo::test {

FakeProxyServer::FakeProxyServer() {
    server_.setHandler([this](const RecordedRequest& request) { return forward(request); });
}

void FakeProxyServer::requireCredentials(const QString& user, const QString& password) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The expected value is "Basic " followed by base64 of "user:password".
    expectedAuthorization_ = "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64();
}

FakeAnswer FakeProxyServer::forward(const RecordedRequest& request) {
    QByteArray expected;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        expected = expectedAuthorization_;
    }
    // An empty expected value means no credentials are demanded. A missing or wrong header gets
    // 407 with a Basic challenge.
    if (!expected.isEmpty() && request.header("Proxy-Authorization") != expected) {
        FakeAnswer challenge;
        challenge.status = 407;
        challenge.headers.append(HttpHeader("Proxy-Authenticate", "Basic realm=\"fake proxy\""));
        return challenge;
    }
    const QUrl target(request.target);
    // A request in origin form such as "/x" has no scheme or host, so it gets 400. Only http
    // targets are forwarded.
    if (!target.isValid() || target.scheme() != QLatin1String("http") || target.host().isEmpty()) {
        FakeAnswer bad;
        bad.status = 400;
        bad.body = "absolute http address expected";
        return bad;
    }

    // Defaults to port 80. It connects within 2 s and reads within 5 s; if either fails the
    // request answers 502.
    httplib::Client origin(target.host().toStdString(), target.port(80));
    origin.set_connection_timeout(2);
    origin.set_read_timeout(5);
    httplib::Headers headers;
    for (const HttpHeader& h : request.headers) {
        const QByteArray name = h.first.toLower();
        // Drops proxy headers, and the host and length the client sets itself. Content type is
        // passed separately. The remote_ and local_ names are httplib's own request entries, not
        // headers the client sent.
        if (name.startsWith("proxy-") || name == "host" || name == "content-length" || name == "connection" ||
            name == "content-type" || name == "remote_addr" || name == "remote_port" || name == "local_addr" ||
            name == "local_port") {
            continue;
        }
        headers.emplace(h.first.toStdString(), h.second.toStdString());
    }
    // An empty path becomes "/"; otherwise the encoded path carries the query, if there is one.
    const std::string path = target.path(QUrl::FullyEncoded).isEmpty() ? std::string("/") : target.path(QUrl::FullyEncoded).toStdString() +
                             (target.hasQuery() ? "?" + target.query(QUrl::FullyEncoded).toStdString() : std::string());
    const std::string contentType = request.header("Content-Type").toStdString();
    const std::string body = request.body.toStdString();
    auto send = [&]() {
        if (request.method == "POST") return origin.Post(path, headers, body, contentType);
        if (request.method == "PUT") return origin.Put(path, headers, body, contentType);
        if (request.method == "DELETE") return origin.Delete(path, headers, body, contentType);
        // Any other method, PATCH and OPTIONS included, is forwarded as GET without a body.
        return origin.Get(path, headers);
    };
    httplib::Result result = send();
    FakeAnswer answer;
    if (!result) {
        answer.status = 502;
        answer.body = "origin unreachable";
        return answer;
    }
    answer.status = result->status;
    answer.body = QByteArray::fromStdString(result->body);
    answer.contentType = QByteArray::fromStdString(result->get_header_value("Content-Type"));
    // Of the origin's headers, only these two are passed back besides the content type.
    for (const char* name : {"Location", "WWW-Authenticate"}) {
        if (result->has_header(name)) answer.headers.append(HttpHeader(name, QByteArray::fromStdString(result->get_header_value(name))));
    }
    return answer;
}

} // namespace brelvo::test
