#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace httplib {
class Server;
}

namespace brelvo::test {

using HttpHeader = QPair<QByteArray, QByteArray>;

// One request as the fake server received it.
struct RecordedRequest {
    QByteArray method;
    QString path;               // decoded path without the query
    QString target;             // the request target as sent (path and query, or a full address to a proxy)
    QMap<QString, QString> params; // query and form parameters
    QList<HttpHeader> headers;
    QByteArray body;
    // The first header of that name (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// A scripted answer. `delayMs` stalls before anything is sent; `stallAfterBytes` sends
// that many bytes of the body (with the full Content-Length) and then stalls. A stall
// lasts `stallMs` (0: until the server stops).
struct FakeAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain";
    QList<HttpHeader> headers;
    int delayMs = 0;
    int stallAfterBytes = -1;
    int stallMs = 0;
    // Sends the body in chunks, without a Content-Length.
    bool chunked = false;

    static FakeAnswer of(int status, QByteArray body, QByteArray contentType = "text/plain") {
        FakeAnswer a;
        a.status = status;
        a.body = std::move(body);
        a.contentType = std::move(contentType);
        return a;
    }
};

// A local HTTP server for tests: binds 127.0.0.1 on a port the system picks, records
// every request and answers from a script (per method and path, or a handler).
// Unscripted requests get 404.
class FakeHttpServer {
public:
    using Handler = std::function<FakeAnswer(const RecordedRequest&)>;

    FakeHttpServer();
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString& path = QString()) const;
    // A port where nothing listens any more (that of a server that ended), and its address:
    // a dead service.
    static int closedPort();
    static QString closedUrl(const QString& path = QString());

    // The same answer for every request of that method and path.
    void answer(const QByteArray& method, const QString& path, FakeAnswer answer);
    // Answers in order; the last one repeats.
    void answerSequence(const QByteArray& method, const QString& path, QList<FakeAnswer> answers);
    // Consulted before the scripted answers; an answer with status 0 falls through to them.
    void setHandler(Handler handler);

    QList<RecordedRequest> requests() const;
    int requestCount() const;
    RecordedRequest lastRequest() const;
    void clearRequests();

    // Ends every stall at once (the destructor does so too).
    void releaseStalls();

private:
    FakeAnswer respond(const RecordedRequest& request);
    void waitFor(int ms);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false;
    QList<RecordedRequest> requests_;
    QMap<QString, QList<FakeAnswer>> script_;
    Handler handler_;
};

} // namespace brelvo::test
