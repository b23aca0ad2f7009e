/*
 * Talks to the Google calendar feeds over HTTP for one signed-in account. setUserCredentials posts
 * the login form and keeps the token from the answer. Every later call goes through exchange,
 * which rewrites the address with requestAddress and adds the version, body, If-Match and token
 * headers. throwForStatus then turns an error status into an exception before the body is parsed
 * into a feed or entry. The time-outs are process-wide, so setTimeouts affects every instance.
 */
#include "core/source/google/CalendarService.h"

#include "core/exception/AuthenticationException.h"
#include "core/source/google/NotModifiedException.h"
#include "core/source/google/ResourceNotFoundException.h"
#include "core/source/google/ServiceForbiddenException.h"
#include "core/util/Endpoints.h"
#include "core/util/UrlRedactor.h"

#include <QUrl>
#include <atomic>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CalendarService");

// Read anew by each request, so a change made by setTimeouts applies from the next request on.
std::atomic<int> connectTimeoutMs{15000};
std::atomic<int> lowSpeedTimeSeconds{30};

QString googleHost() { return Endpoints::get(QStringLiteral("google.calendar.host")); }

// An address without a port (-1) gives the bare host. An explicit port such as "host:8080" matches
// only a configured host that names the same port.
QString hostAndPort(const QUrl& url) {
    return url.port() == -1 ? url.host() : url.host() + QLatin1Char(':') + QString::number(url.port());
}

// Success passes. 304, 403 and 404 become their own exception kinds, and any other status becomes
// a plain ServiceException. Each exception carries the answer's body and the address as
// UrlRedactor renders it.
void throwForStatus(const HttpClient::Response& response) {
    if (response.isSuccess()) return;
    const QString message = QStringLiteral("Google answered %1 for %2").arg(response.status).arg(UrlRedactor::redact(response.url));
    switch (response.status) {
    case 304: throw NotModifiedException(message, response.body);
    case 403: throw ServiceForbiddenException(message, response.body);
    case 404: throw ResourceNotFoundException(message, response.body);
    default: throw ServiceException(response.status, message, response.body);
    }
}

} // namespace

CalendarService::CalendarService(QString applicationName) : applicationName_(std::move(applicationName)) {}

void CalendarService::setTimeouts(int connectMs, int lowSpeedSeconds) {
    connectTimeoutMs = connectMs;
    lowSpeedTimeSeconds = lowSpeedSeconds;
}

// Only an http address whose host and port equal the configured Google host, compared without
// case, is moved, and only when the configured scheme is https. Any other address is only trimmed
// and re-encoded.
QString CalendarService::requestAddress(const QString& address) {
    QUrl url(address.trimmed());
    const QString scheme = Endpoints::get(QStringLiteral("google.calendar.scheme"));
    if (url.isValid() && url.scheme() == QLatin1String("http") && scheme == QLatin1String("https") &&
        hostAndPort(url).compare(googleHost(), Qt::CaseInsensitive) == 0) {
        url.setScheme(scheme);
    }
    return url.toString(QUrl::FullyEncoded);
}

void CalendarService::setUserCredentials(const QString& userName, const QString& password) {
    // Every value percent-encoded in full: a password may hold "&", "=" or "+".
    const QList<QPair<QByteArray, QString>> fields = {{"accountType", QStringLiteral("HOSTED_OR_GOOGLE")},
                                                      {"Email", userName},
                                                      {"Passwd", password},
                                                      {"service", QStringLiteral("cl")},
                                                      {"source", applicationName_}};
    QByteArray body;
    for (const auto& [key, value] : fields) {
        if (!body.isEmpty()) body += '&';
        body += key + '=' + QUrl::toPercentEncoding(value);
    }
    HttpClient::Request request;
    request.method = "POST";
    request.url = Endpoints::get(QStringLiteral("google.login"));
    request.body = body;
    request.sensitiveBody = true;
    request.headers.append(HttpClient::Header("Content-Type", "application/x-www-form-urlencoded"));
    request.connectTimeoutMs = connectTimeoutMs;
    request.lowSpeedTimeSeconds = lowSpeedTimeSeconds;
    const HttpClient::Response response = HttpClient::execute(request);
    // 401 and 403 are checked before throwForStatus, so a refused pair becomes
    // AuthenticationException rather than ServiceForbiddenException. At most 200 characters of the
    // answer go to the debug log.
    if (response.status == 403 || response.status == 401) {
        const QString answer = QString::fromUtf8(response.body).trimmed();
        LOG4CXX_DEBUG(logger, "Google refused the sign-in: " << answer.left(200).toStdString());
        throw AuthenticationException(QStringLiteral("Google refused the sign-in of ") + userName);
    }
    throwForStatus(response);
    // The answer is made of key=value lines. The token is the text after the 5-character key of
    // the first "Auth=" line, trimmed.
    for (const QByteArray& line : response.body.split('\n')) {
        if (line.startsWith("Auth=")) {
            authToken_ = QString::fromUtf8(line.mid(5)).trimmed();
            break;
        }
    }
    if (authToken_.isEmpty()) throw ServiceException(response.status, QStringLiteral("Google's sign-in answer holds no token"));
}

HttpClient::Response CalendarService::exchange(const QByteArray& method, const QString& url, const QByteArray& body,
                                               const QByteArray& ifMatch) {
    HttpClient::Request request;
    request.method = method;
    request.url = requestAddress(url);
    request.headers.append(HttpClient::Header("GData-Version", "2"));
    // A body gets the Atom content type, and so does any POST or PUT even without one. GET and
    // DELETE with no body send no content type.
    if (!body.isEmpty() || method == "POST" || method == "PUT") {
        request.headers.append(HttpClient::Header("Content-Type", "application/atom+xml; charset=UTF-8"));
        request.body = body;
    }
    if (!ifMatch.isEmpty()) request.headers.append(HttpClient::Header("If-Match", ifMatch));
    // The token goes as a credential header together with the Google host, apart from the ordinary
    // headers. Before sign-in, requests go out without it.
    if (!authToken_.isEmpty()) {
        request.credentialHeaders.append(HttpClient::Header("Authorization", "GoogleLogin auth=" + authToken_.toUtf8()));
        request.credentialHost = googleHost();
    }
    request.connectTimeoutMs = connectTimeoutMs;
    request.lowSpeedTimeSeconds = lowSpeedTimeSeconds;
    LOG4CXX_DEBUG(logger, method.constData() << " " << UrlRedactor::redact(request.url).toStdString());
    HttpClient::Response response = HttpClient::execute(request);
    throwForStatus(response);
    return response;
}

CalendarFeed CalendarService::getCalendarFeed(const QString& url) {
    const HttpClient::Response response = exchange("GET", url);
    return CalendarFeed::parse(response.body, response.status);
}

CalendarEventFeed CalendarService::query(const CalendarQuery& query) {
    const HttpClient::Response response = exchange("GET", query.toUrl());
    return CalendarEventFeed::parse(response.body, response.status);
}

CalendarEventEntry CalendarService::getEntry(const QString& url) {
    const HttpClient::Response response = exchange("GET", url);
    return CalendarEventEntry::parse(response.body, response.status);
}

CalendarEventEntry CalendarService::insert(const QString& feedUrl, const CalendarEventEntry& entry) {
    const HttpClient::Response response = exchange("POST", feedUrl, entry.toXml());
    return CalendarEventEntry::parse(response.body, response.status);
}

CalendarFeed::Entry CalendarService::insert(const QString& feedUrl, const CalendarEntry& calendar) {
    const HttpClient::Response response = exchange("POST", feedUrl, calendar.toXml());
    return CalendarFeed::parseEntry(response.body, response.status);
}

CalendarEventEntry CalendarService::update(const QString& editUrl, const CalendarEventEntry& entry) {
    // If-Match carries the entry's etag, so the service can refuse the change when the entry was
    // edited after it was read. The refusal arrives through throwForStatus as a ServiceException.
    // With no etag, "*" matches any current version.
    const HttpClient::Response response = exchange("PUT", editUrl, entry.toXml(), entry.etag.isEmpty() ? QByteArray("*") : entry.etag.toUtf8());
    return CalendarEventEntry::parse(response.body, response.status);
}

// Same If-Match rule as update; the answer's body is not read.
void CalendarService::remove(const QString& editUrl, const CalendarEventEntry& entry) {
    exchange("DELETE", editUrl, {}, entry.etag.isEmpty() ? QByteArray("*") : entry.etag.toUtf8());
}

} // namespace brelvo
