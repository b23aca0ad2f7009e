/*
 * Builds and sends the requests to the maker's web service. url() joins the endpoint's base
 * address with a path, post() and postCredentials() fill in the method, limits and form body, and
 * execute() turns every unsuccessful answer into an exception, so callers only ever handle
 * successful responses.
 */
#include "core/service/MakerWebService.h"

#include "core/exception/HttpException.h"
#include "core/util/Endpoints.h"

namespace brelvo {

QString MakerWebService::url(const QString& pathAndQuery) {
    QString base = Endpoints::get(QString::fromLatin1(ENDPOINT));
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + pathAndQuery;
}

QByteArray MakerWebService::encode(const QString& text) { return text.toLatin1().toPercentEncoding(); }

HttpClient::Request MakerWebService::post(const QString& pathAndQuery) {
    HttpClient::Request request;
    request.method = "POST";
    request.url = url(pathAndQuery);
    request.connectTimeoutMs = CONNECT_TIMEOUT_MS;
    request.totalTimeoutMs = TOTAL_TIMEOUT_MS;
    request.maxBodyBytes = MAX_ANSWER_BYTES;
    return request;
}

HttpClient::Request MakerWebService::postCredentials(const QString& path, const QList<QPair<QString, QString>>& fields) {
    HttpClient::Request request = post(path);
    QByteArray body;
    for (const auto& field : fields) {
        if (!body.isEmpty()) body += '&';
        // Names go unencoded and values encoded: ("user","a b") and ("pw","x&y") give
        // "user=a%20b&pw=x%26y".
        body += field.first.toLatin1() + '=' + encode(field.second);
    }
    request.body = body;
    request.headers.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded; charset=ISO-8859-1")});
    request.sensitiveBody = true;
    return request;
}

HttpClient::Response MakerWebService::execute(const HttpClient::Request& request) {
    HttpClient::Response response = HttpClient::execute(request);
    if (!response.isSuccess()) {
        throw HttpException(HttpException::Kind::TRANSFER, QStringLiteral("The maker's web service answered HTTP %1").arg(response.status));
    }
    return response;
}

} // namespace brelvo
