/*
 * Runs an httplib::Server on its own thread, with one handler registered for every method and
 * path. The handler turns each request into a RecordedRequest and logs it. It asks respond for an
 * answer (the handler first, then the script) and writes it, honouring delays, stalls and
 * chunking. A single mutex guards the log, the script, the handler and released_. Stalls wait on
 * wake_ until their time runs out or releaseStalls sets released_ for good.
 */
#include "support/FakeHttpServer.h"

#include <chrono>
#include <httplib.h>
#include <stdexcept>

namespace brelvo::test {
namespace {

// The method is upper-cased, so "get" and "GET" script the same key, e.g. "GET /x".
QString scriptKey(const QByteArray& method, const QString& path) { return QString::fromLatin1(method.toUpper()) + QLatin1Char(' ') + path; }

} // namespace

QByteArray RecordedRequest::header(const QByteArray& name) const {
    // Linear scan; the first header with that name wins.
    for (const HttpHeader& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    }
    return QByteArray();
}

bool RecordedRequest::hasHeader(const QByteArray& name) const {
    for (const HttpHeader& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

FakeHttpServer::FakeHttpServer() : server_(std::make_unique<httplib::Server>()) {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        RecordedRequest recorded;
        recorded.method = QByteArray::fromStdString(req.method);
        recorded.path = QString::fromStdString(req.path);
        recorded.target = QString::fromStdString(req.target);
        // A parameter given twice keeps only the value inserted last.
        for (const auto& [key, value] : req.params) recorded.params.insert(QString::fromStdString(key), QString::fromStdString(value));
        // Headers stay a list, so repeated ones are all kept.
        for (const auto& [key, value] : req.headers) recorded.headers.append({QByteArray::fromStdString(key), QByteArray::fromStdString(value)});
        recorded.body = QByteArray::fromStdString(req.body);
        {
            // Recorded before answering, so a test sees the request even while its answer stalls.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.append(recorded);
        }
        FakeAnswer answer = respond(recorded);
        // The delay comes before the status and headers are sent.
        if (answer.delayMs > 0) waitFor(answer.delayMs);
        res.status = answer.status;
        for (const HttpHeader& h : answer.headers) res.set_header(h.first.toStdString(), h.second.toStdString());
        const std::string contentType = answer.contentType.toStdString();
        if (answer.stallAfterBytes >= 0) {
            const std::string body = answer.body.toStdString();
            const size_t sendFirst = std::min(body.size(), static_cast<size_t>(answer.stallAfterBytes));
            const int stallMs = answer.stallMs;
            // The advertised length is the full body, but only sendFirst bytes are written. With a
            // 100-byte body and stallAfterBytes 40, 40 bytes go out, then the next call waits and
            // returns false, and the connection ends short. body is captured by value because the
            // provider outlives this scope.
            res.set_content_provider(body.size(), contentType,
                                     [this, body, sendFirst, stallMs](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset < sendFirst) {
                                             sink.write(body.data() + offset, sendFirst - offset);
                                             return true;
                                         }
                                         waitFor(stallMs);
                                         return false; // give up: the client sees a short body
                                     });
        } else if (answer.chunked) {
            const std::string body = answer.body.toStdString();
            // Sends 512-byte pieces: a 1200-byte body goes as 512, 512 and 176 bytes, then done.
            res.set_chunked_content_provider(contentType, [body](size_t offset, httplib::DataSink& sink) {
                constexpr size_t chunk = 512;
                if (offset < body.size()) {
                    sink.write(body.data() + offset, std::min(chunk, body.size() - offset));
                } else {
                    sink.done();
                }
                return true;
            });
        } else {
            res.set_content(answer.body.toStdString(), contentType);
        }
    };
    // The ".*" pattern sends every path to the same handler.
    server_->Get(".*", handle);
    server_->Post(".*", handle);
    server_->Put(".*", handle);
    server_->Delete(".*", handle);
    server_->Patch(".*", handle);
    server_->Options(".*", handle);

    port_ = server_->bind_to_any_port("127.0.0.1");
    // A port of 0 or less means binding failed.
    if (port_ <= 0) throw std::runtime_error("FakeHttpServer: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Polls for up to about a second (500 × 2 ms), so the first request does not race the
    // listener's start. It does not fail if the server is still not running.
    for (int i = 0; i < 500 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

FakeHttpServer::~FakeHttpServer() {
    // Releasing first lets handlers stuck in waitFor return, so the server can stop and the thread
    // can be joined.
    releaseStalls();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

QString FakeHttpServer::url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1").arg(port_) + path; }

// A temporary server binds a free port and is destroyed at once, leaving that port with nothing
// listening.
int FakeHttpServer::closedPort() { return FakeHttpServer().port(); }

QString FakeHttpServer::closedUrl(const QString& path) { return QStringLiteral("http://127.0.0.1:%1").arg(closedPort()) + path; }

void FakeHttpServer::answer(const QByteArray& method, const QString& path, FakeAnswer answer) {
    answerSequence(method, path, {std::move(answer)});
}

void FakeHttpServer::answerSequence(const QByteArray& method, const QString& path, QList<FakeAnswer> answers) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces any earlier script for the same method and path.
    script_.insert(scriptKey(method, path), std::move(answers));
}

void FakeHttpServer::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

FakeAnswer FakeHttpServer::respond(const RecordedRequest& request) {
    // The handler is copied under the lock and called without it, so the handler can take its own
    // locks.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handler = handler_;
    }
    if (handler) {
        FakeAnswer answer = handler(request);
        if (answer.status != 0) return answer;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A HEAD request is answered from the GET script.
    const QByteArray method = request.method == "HEAD" ? QByteArrayLiteral("GET") : request.method;
    auto it = script_.find(scriptKey(method, request.path));
    if (it == script_.end() || it->isEmpty()) {
        FakeAnswer missing;
        missing.status = 404;
        missing.body = "Not Found";
        return missing;
    }
    // Answers are consumed while more than one is left, so a sequence [A, B] gives A, then B, then
    // B again.
    return it->size() > 1 ? it->takeFirst() : it->first();
}

void FakeHttpServer::waitFor(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ms > 0) {
        // A positive time waits at most that long and ends early on release. Zero waits until
        // release. Once released_ is set it stays set, so later stalls return at once.
        wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return released_; });
    } else {
        wake_.wait(lock, [this] { return released_; });
    }
}

void FakeHttpServer::releaseStalls() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        released_ = true;
    }
    // Notifies after unlocking, so woken waiters can take the mutex straight away.
    wake_.notify_all();
}

QList<RecordedRequest> FakeHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

int FakeHttpServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(requests_.size());
}

RecordedRequest FakeHttpServer::lastRequest() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.isEmpty() ? RecordedRequest() : requests_.last();
}

void FakeHttpServer::clearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

} // namespace brelvo::test
