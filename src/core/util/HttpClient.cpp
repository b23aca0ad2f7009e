/*
 * Runs HTTP and HTTPS exchanges through libcurl, with a fresh easy handle for each hop, and
 * follows redirects itself so that method, body and credentials are decided again at every hop.
 * execute checks the address, strips user info and sets the shared options, the proxy, the limits
 * and the headers on the handle. The write callbacks collect the body and headers into a Transfer,
 * and failure turns libcurl errors into HttpException kinds. Proxy host and port are read from
 * process properties on each hop, while proxy credentials are shared state guarded by a mutex.
 * probe uses the same setup but only opens a connection.
 */
#include "core/util/HttpClient.h"

#include "core/exception/HttpException.h"
#include "core/util/SystemProperties.h"
#include "core/util/UrlRedactor.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUrl>
#include <curl/curl.h>
#include <log4cxx/logger.h>
#include <memory>
#include <mutex>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("HttpClient");

// Guards proxyUser and proxyPassword: setProxyCredentials writes them and applyProxy reads them,
// possibly from different threads.
QMutex proxyCredentialsMutex;
QString proxyUser;
QString proxyPassword;

// Runs curl_global_init once per process, whichever of execute or probe gets here first.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// These deleters let unique_ptr free the handle and the header list on every exit path, thrown
// exceptions included.
struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

// Holds one hop's output, reached by both callbacks through their user pointer. overLimit records
// that writeBody aborted, so failure reports TOO_LARGE rather than a write error.
struct Transfer {
    QByteArray body;
    QList<HttpClient::Header> headers;
    qint64 limit = 0;
    bool overLimit = false;
};

// The check runs before appending, so the body never grows past limit. Example: limit 100, body
// 90, a chunk of 20 gives 110 > 100, so nothing is kept and the short return stops libcurl.
size_t writeBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (transfer->body.size() + static_cast<qint64>(bytes) > transfer->limit) {
        transfer->overLimit = true;
        return 0; // aborts the transfer
    }
    transfer->body.append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

size_t writeHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(bytes)).trimmed();
    if (line.startsWith("HTTP/")) {
        transfer->headers.clear(); // a new answer (after a proxy challenge or 100 Continue)
    } else if (const int colon = line.indexOf(':'); colon > 0) {
        transfer->headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return bytes;
}

int effectivePort(const QUrl& url) { return url.port(url.scheme() == QLatin1String("https") ? 443 : 80); }

bool isWebScheme(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// True when credentials meant for `credentialHost` may go to `target`.
bool mayCarryCredentials(const QUrl& target, const QString& credentialHost, const QUrl& first) {
    // Splits "host:port" at the last colon. A tail that is not a number leaves the whole string as
    // the host, and then any port on that host qualifies. Example: "h:8443" allows only h on
    // effective port 8443.
    if (!credentialHost.isEmpty()) {
        const int colon = credentialHost.lastIndexOf(QLatin1Char(':'));
        bool portGiven = false;
        const int port = colon > 0 ? credentialHost.mid(colon + 1).toInt(&portGiven) : 0;
        const QString host = portGiven ? credentialHost.left(colon) : credentialHost;
        if (target.host().compare(host, Qt::CaseInsensitive) != 0) return false;
        if (portGiven && effectivePort(target) != port) return false;
    } else {
        if (target.host().compare(first.host(), Qt::CaseInsensitive) != 0) return false;
        if (effectivePort(target) != effectivePort(first)) return false;
    }
    // Never fall back from https to plain http with credentials.
    return target.scheme() == QLatin1String("https") || first.scheme() == QLatin1String("http");
}

// The proxy is looked up for each handle, so a changed property applies from the next hop on.
// Credentials are copied under the lock, so the lock is not held during the libcurl calls.
void applyProxy(CURL* handle, const QUrl& url) {
    const auto proxy = HttpClient::proxyFor(url.scheme());
    if (!proxy) {
        // An explicit empty proxy also keeps libcurl from reading proxy environment variables.
        curl_easy_setopt(handle, CURLOPT_PROXY, "");
        return;
    }
    const QByteArray address = QStringLiteral("http://%1:%2").arg(proxy->host).arg(proxy->port).toUtf8();
    curl_easy_setopt(handle, CURLOPT_PROXY, address.constData());
    QString user;
    QString password;
    {
        QMutexLocker lock(&proxyCredentialsMutex);
        user = proxyUser;
        password = proxyPassword;
    }
    if (!user.isEmpty()) {
        curl_easy_setopt(handle, CURLOPT_PROXYUSERNAME, user.toUtf8().constData());
        curl_easy_setopt(handle, CURLOPT_PROXYPASSWORD, password.toUtf8().constData());
        // CURLAUTH_ANY lets libcurl pick whichever scheme the proxy offers.
        curl_easy_setopt(handle, CURLOPT_PROXYAUTH, CURLAUTH_ANY);
    }
}

// Shared by execute and probe. It limits protocols to http and https and turns off libcurl's own
// redirects, because execute checks each hop itself. It requires peer and host name verification,
// and NOSIGNAL keeps time-outs from relying on signals.
void applyCommon(CURL* handle, const QByteArray& url, int connectTimeoutMs) {
    curl_easy_setopt(handle, CURLOPT_URL, url.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
#else
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS, CURLPROTO_HTTP | CURLPROTO_HTTPS);
#endif
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
}

// Prefers libcurl's detailed error-buffer text and falls back to the generic message for the code.
// An oversized answer is TOO_LARGE whether writeBody aborted it or the size cap stopped it up
// front. Other codes map to CONNECT, TIMEOUT, TLS or BAD_URL, and the rest to TRANSFER.
HttpException failure(CURLcode code, const char* detail, const QString& redacted, bool overLimit, qint64 limit) {
    using Kind = HttpException::Kind;
    const QString reason = QString::fromUtf8(detail && *detail ? detail : curl_easy_strerror(code));
    if (overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        return HttpException(Kind::TOO_LARGE, QStringLiteral("Answer of %1 exceeds %2 bytes").arg(redacted).arg(limit));
    }
    Kind kind = Kind::TRANSFER;
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        kind = Kind::CONNECT;
        break;
    case CURLE_OPERATION_TIMEDOUT: kind = Kind::TIMEOUT; break;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
        kind = Kind::TLS;
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT: kind = Kind::BAD_URL; break;
    default: break;
    }
    return HttpException(kind, QStringLiteral("HTTP exchange with %1 failed: %2").arg(redacted, reason));
}

// Only these statuses are followed; a 300 or 304 is returned to the caller as is.
bool isRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

} // namespace

// Encodes "user:password" as UTF-8, then base64, and stores it as a credential header so the host
// rule applies. Calling this twice adds two Authorization headers.
void HttpClient::Request::setBasicAuthorization(const QString& userName, const QString& password) {
    const QByteArray token = (userName + QLatin1Char(':') + password).toUtf8().toBase64();
    credentialHeaders.append({QByteArrayLiteral("Authorization"), QByteArrayLiteral("Basic ") + token});
}

QByteArray HttpClient::Response::header(const QByteArray& name) const {
    for (const Header& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0) return h.second;
    }
    return QByteArray();
}

// Every scheme except https reads the http.* properties. A missing, non-numeric or out-of-range
// port falls back to the scheme default: https.proxyPort "abc" gives 443.
std::optional<HttpClient::Proxy> HttpClient::proxyFor(const QString& scheme) {
    const QString prefix = scheme == QLatin1String("https") ? QStringLiteral("https") : QStringLiteral("http");
    const QString host = SystemProperties::get(prefix + QStringLiteral(".proxyHost"), QString()).trimmed();
    if (host.isEmpty()) return std::nullopt;
    bool ok = false;
    int port = SystemProperties::get(prefix + QStringLiteral(".proxyPort"), QString()).trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535) port = prefix == QLatin1String("https") ? 443 : 80;
    return Proxy{host, port};
}

void HttpClient::setProxyCredentials(const QString& userName, const QString& password) {
    QMutexLocker lock(&proxyCredentialsMutex);
    proxyUser = userName;
    proxyPassword = password;
}

HttpClient::Response HttpClient::execute(const Request& request) {
    globalInit();
    // StrictMode makes a malformed address invalid instead of quietly corrected, so it fails with
    // BAD_URL before any handle exists.
    const QUrl first(request.url, QUrl::StrictMode);
    if (!first.isValid() || !isWebScheme(first) || first.host().isEmpty()) {
        throw HttpException(HttpException::Kind::BAD_URL, QStringLiteral("Not an http or https address: ") + UrlRedactor::redact(request.url));
    }

    // A user name or password inside the address is never sent (credentials go in headers only).
    QUrl current = first;
    current.setUserInfo(QString());
    // Uppercasing lets "post" take the POST branches. method and body are copies because a
    // redirect may change them.
    QByteArray method = request.method.toUpper();
    QByteArray body = request.body;
    // hop counts the redirects already followed. With maxRedirects 5, hops 0 to 4 follow five
    // redirects, and a redirect answer at hop 5 throws.
    for (int hop = 0;; ++hop) {
        const QString redacted = UrlRedactor::redact(current.toString());
        LOG4CXX_DEBUG(logger, method.constData() << " " << redacted.toStdString());

        Easy handle(curl_easy_init());
        if (!handle) throw HttpException(HttpException::Kind::TRANSFER, QStringLiteral("Cannot create an HTTP handle"));
        CURL* h = handle.get();
        const QByteArray address = current.toString(QUrl::FullyEncoded).toUtf8();
        applyCommon(h, address, request.connectTimeoutMs);
        applyProxy(h, current);
        // Together with LOW_SPEED_TIME, an exchange that runs slower than one byte per second for
        // that many seconds is aborted.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(request.lowSpeedTimeSeconds));
        if (request.totalTimeoutMs > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(request.totalTimeoutMs));
        // libcurl refuses an answer whose declared length already exceeds the cap; writeBody still
        // enforces the cap for answers that declare none.
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        // The empty string offers every encoding libcurl supports and has it decode the answer, so
        // the limit counts decoded bytes.
        curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");

        if (method == "GET") {
            curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
        } else if (method == "HEAD") {
            curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
        } else {
            // POST and PUT always get a body, even an empty one of length zero; other methods send
            // one only when it is non-empty.
            if (method != "POST") curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, method.constData());
            if (method == "POST" || method == "PUT" || !body.isEmpty()) {
                curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
                // libcurl keeps this pointer without copying, so body must stay unchanged until
                // perform returns; it is cleared only after that.
                curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.constData());
            }
        }

        HeaderList headers;
        // curl_slist_append returns the list's head, which is new only for the first line, so the
        // pointer is released before reset to avoid freeing it. On failure it returns null, the
        // old list stays, and that line is dropped.
        auto addHeader = [&headers](const QByteArray& line) {
            curl_slist* next = curl_slist_append(headers.get(), line.constData());
            if (next) {
                (void)headers.release();
                headers.reset(next);
            }
        };
        // An empty Expect header stops libcurl from sending "Expect: 100-continue" and waiting
        // before it uploads a body.
        addHeader(QByteArrayLiteral("Expect:"));
        for (const Header& header : request.headers) addHeader(header.first + ": " + header.second);
        // Checked against each hop's address, so a redirect to another host drops the credential
        // headers while ordinary headers still go.
        if (mayCarryCredentials(current, request.credentialHost, first)) {
            for (const Header& header : request.credentialHeaders) addHeader(header.first + ": " + header.second);
        } else if (!request.credentialHeaders.isEmpty()) {
            LOG4CXX_DEBUG(logger, "Credentials withheld from " << redacted.toStdString());
        }
        // The list has to outlive perform, and it is destroyed only when this hop's scope ends.
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

        Transfer transfer;
        transfer.limit = request.maxBodyBytes;
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &writeBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &writeHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
        // Zeroed, so an empty buffer means libcurl wrote no detail and failure falls back to
        // curl_easy_strerror.
        char errorBuffer[CURL_ERROR_SIZE] = {0};
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);

        const CURLcode code = curl_easy_perform(h);
        // Any HTTP status, 404 and 500 included, gets past this check; only transport failures
        // throw.
        if (code != CURLE_OK) {
            const HttpException error = failure(code, errorBuffer, redacted, transfer.overLimit, request.maxBodyBytes);
            LOG4CXX_DEBUG(logger, error.what());
            throw error;
        }
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        LOG4CXX_DEBUG(logger, status << " " << redacted.toStdString());

        Response response;
        response.status = static_cast<int>(status);
        response.headers = std::move(transfer.headers);
        response.body = std::move(transfer.body);
        response.url = current.toString();

        const QByteArray location = response.header("Location");
        // A 3xx answer without a Location, or with followRedirects off, is returned to the caller
        // as the response.
        if (!request.followRedirects || !isRedirect(response.status) || location.isEmpty()) return response;
        if (hop >= request.maxRedirects) {
            throw HttpException(HttpException::Kind::REDIRECT_REFUSED, QStringLiteral("Too many redirects from ") + UrlRedactor::redact(request.url));
        }
        const QUrl next = current.resolved(QUrl(QString::fromUtf8(location), QUrl::StrictMode));
        if (!next.isValid() || !isWebScheme(next) || next.host().isEmpty()) {
            throw HttpException(HttpException::Kind::REDIRECT_REFUSED,
                                QStringLiteral("Redirect to a non-web address refused: ") + UrlRedactor::redact(next.toString()));
        }
        // 307 and 308 keep method and body. Otherwise a POST becomes a GET without body, and a 303
        // does the same to any method but HEAD. Example: a PUT answered with 302 stays a PUT with
        // its body.
        const bool keepsBody = response.status == 307 || response.status == 308;
        if (!keepsBody && method != "HEAD") {
            if (response.status == 303 || method == "POST") {
                method = "GET";
                body.clear();
            }
        }
        // Only a kept body can carry secrets to the next host, so the check covers 307 and 308
        // with a non-empty body marked sensitive. It uses the same host rule as the credential
        // headers.
        if (keepsBody && request.sensitiveBody && !body.isEmpty() && !mayCarryCredentials(next, request.credentialHost, first)) {
            throw HttpException(HttpException::Kind::REDIRECT_REFUSED,
                                QStringLiteral("Redirect would send credentials to ") + UrlRedactor::redact(next.toString()));
        }
        current = next;
        // User info in a Location is stripped too, so it is never sent.
        current.setUserInfo(QString());
    }
}

HttpClient::Response HttpClient::get(const QString& url, const QList<Header>& headers) {
    Request request;
    request.url = url;
    request.headers = headers;
    return execute(request);
}

HttpClient::Response HttpClient::post(const QString& url, const QByteArray& body, const QByteArray& contentType,
                                      const QList<Header>& headers) {
    Request request;
    request.method = "POST";
    request.url = url;
    request.body = body;
    request.headers = headers;
    // Content-Type is appended after the caller's headers, so a caller's own Content-Type header
    // is sent as well.
    if (!contentType.isEmpty()) request.headers.append({QByteArrayLiteral("Content-Type"), contentType});
    return execute(request);
}

// CONNECT_ONLY makes perform return once the connection is up, without sending a request. The
// connect time-out also caps the whole attempt, and an invalid address or any failure returns
// false.
bool HttpClient::probe(const QString& url, int connectTimeoutMs) {
    globalInit();
    const QUrl target(url, QUrl::StrictMode);
    if (!target.isValid() || !isWebScheme(target) || target.host().isEmpty()) return false;
    Easy handle(curl_easy_init());
    if (!handle) return false;
    CURL* h = handle.get();
    const QByteArray address = target.toString(QUrl::FullyEncoded).toUtf8();
    applyCommon(h, address, connectTimeoutMs);
    applyProxy(h, target);
    curl_easy_setopt(h, CURLOPT_CONNECT_ONLY, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    return curl_easy_perform(h) == CURLE_OK;
}

} // namespace brelvo
