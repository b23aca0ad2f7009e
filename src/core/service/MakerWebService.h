#pragma once

#include "core/util/HttpClient.h"

#include <QByteArray>
#include <QString>

namespace brelvo {

// What the calls to the maker's web services share: the one host (endpoint
// "brelvo.services"), ISO-8859-1 query and form encoding with spaces as "%20", and the
// request limits (1 s to connect, a bounded exchange, a small body).
class MakerWebService {
public:
    static constexpr const char* ENDPOINT = "brelvo.website";
    static constexpr int CONNECT_TIMEOUT_MS = 1000;
    static constexpr int TOTAL_TIMEOUT_MS = 15000;
    static constexpr qint64 MAX_ANSWER_BYTES = 256 * 1024;

    // The host's address followed by `pathAndQuery`.
    static QString url(const QString& pathAndQuery);
    // Percent-encoding of the ISO-8859-1 bytes; a space becomes "%20".
    static QByteArray encode(const QString& text);
    // A POST with the service limits; the caller adds body and headers.
    static HttpClient::Request post(const QString& pathAndQuery);
    // A POST of form fields that carry credentials: sent only to the service's host.
    static HttpClient::Request postCredentials(const QString& path, const QList<QPair<QString, QString>>& fields);
    // Throws HttpException when the answer's status is not a success.
    static HttpClient::Response execute(const HttpClient::Request& request);
};

} // namespace brelvo
