/*
 * Talks to the social network's REST server. call appends the fixed parameters (method, API key,
 * version, format, call id and the session key if one is held), signs them with signature,
 * form-encodes them into a POST body, and parses the XML answer, turning an error_response into
 * FacebookException. The public methods build their own parameter lists, then read the root text
 * through callForText, a named child, or an XPath match from the returned body. The session key is
 * set at construction or by auth_getSession, and each call uses the key held at that moment.
 */
#include "core/service/FacebookRestClient.h"

#include "core/util/Clock.h"
#include "core/util/Endpoints.h"
#include "core/util/HttpClient.h"

#include <QCryptographicHash>
#include <QUrlQuery>
#include <algorithm>
#include <atomic>
#include <log4cxx/logger.h>
#include <pugixml.hpp>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("FacebookRestClient");

// Shared by every client instance in the process, so call ids keep increasing across sessions.
std::atomic<qint64> lastCallId{0};

// Strictly increasing per process, as the server asks of call ids.
QString nextCallId() {
    // Starts from the clock but takes previous + 1 when the clock has not moved ahead. With a last
    // id of 1000, a clock at 1000 gives 1001 and a clock at 1500 gives 1500. A failed
    // compare_exchange reloads previous and tries again.
    qint64 id = Clock::currentTimeMillis();
    qint64 previous = lastCallId.load();
    while (true) {
        const qint64 next = std::max(id, previous + 1);
        if (lastCallId.compare_exchange_weak(previous, next)) return QString::number(next);
    }
}

// Names and values are percent-encoded and the pairs are joined by '&'; an empty list gives an
// empty body.
QByteArray formEncode(const QList<QPair<QString, QString>>& params) {
    QByteArray body;
    for (const auto& [name, value] : params) {
        if (!body.isEmpty()) body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

// A missing node has no child value, so this yields an empty string rather than failing.
QString textOf(const pugi::xml_node& node) { return QString::fromUtf8(node.child_value()).trimmed(); }

} // namespace

FacebookException::FacebookException(int code, const QString& message)
    : std::runtime_error(QStringLiteral("Facebook error %1: %2").arg(code).arg(message).toStdString()), code_(code) {}

FacebookRestClient::FacebookRestClient(QString apiKey, QString secret, QString sessionKey)
    : apiKey_(std::move(apiKey)), secret_(std::move(secret)), sessionKey_(std::move(sessionKey)) {}

QByteArray FacebookRestClient::signature(QList<QPair<QString, QString>> params, const QString& secret) {
    // Pairs are ordered by name only. For b=2, a=1 and secret s, the hashed text is "a=1b=2s", and
    // the result is the 32-character lowercase hex MD5.
    std::sort(params.begin(), params.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QByteArray text;
    for (const auto& [name, value] : params) text += name.toUtf8() + '=' + value.toUtf8();
    text += secret.toUtf8();
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

QByteArray FacebookRestClient::call(const QString& method, QList<QPair<QString, QString>> params) {
    // The caller passes the short method name, and the "facebook." prefix is added here.
    params.append({QStringLiteral("method"), QStringLiteral("facebook.") + method});
    params.append({QStringLiteral("api_key"), apiKey_});
    params.append({QStringLiteral("v"), QStringLiteral("1.0")});
    params.append({QStringLiteral("format"), QStringLiteral("XML")});
    params.append({QStringLiteral("call_id"), nextCallId()});
    // Before a session key exists, as during auth_getSession, calls go without one.
    if (!sessionKey_.isEmpty()) params.append({QStringLiteral("session_key"), sessionKey_});
    // The signature covers every parameter added so far, including call_id and session_key, and is
    // appended last so it is never part of its own input.
    params.append({QStringLiteral("sig"), QString::fromLatin1(signature(params, secret_))});

    HttpClient::Request request;
    request.method = "POST";
    request.url = Endpoints::get(QStringLiteral("facebook.rest"));
    request.headers.append(HttpClient::Header(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded")));
    request.body = formEncode(params);
    // The body holds the session key and the signature.
    request.sensitiveBody = true;
    request.connectTimeoutMs = 10000;
    // Answers are capped at 1 MiB.
    request.maxBodyBytes = 1024 * 1024;
    const HttpClient::Response response = HttpClient::execute(request);
    // A non-success HTTP status becomes a plain runtime_error, not a FacebookException, so it
    // carries no error code.
    if (!response.isSuccess()) throw std::runtime_error("Facebook answered HTTP " + std::to_string(response.status) + " to " + method.toStdString());

    pugi::xml_document doc;
    // pugixml skips a DOCTYPE and knows no entities beyond the predefined ones.
    if (!doc.load_buffer(response.body.constData(), response.body.size())) {
        throw std::runtime_error("Facebook answered an unreadable document to " + method.toStdString());
    }
    const pugi::xml_node root = doc.document_element();
    // An error answer is detected by its root element name. Its code becomes 0 when error_code is
    // missing or not a number.
    if (QString::fromUtf8(root.name()) == QLatin1String("error_response")) {
        bool ok = false;
        const int code = textOf(root.child("error_code")).toInt(&ok);
        const QString message = textOf(root.child("error_msg"));
        LOG4CXX_DEBUG(logger, "Facebook error " << code << " on " << method.toStdString() << ": " << message.toStdString());
        throw FacebookException(ok ? code : 0, message);
    }
    return response.body;
}

// Parses the body a second time; call has already checked that it is readable. The result is the
// trimmed root text.
QString FacebookRestClient::callForText(const QString& method, const QList<QPair<QString, QString>>& params) {
    const QByteArray body = call(method, params);
    pugi::xml_document doc;
    doc.load_buffer(body.constData(), body.size());
    return textOf(doc.document_element());
}

// A non-empty key replaces sessionKey_, so every later call on this client carries it. An empty
// key throws and leaves the old key in place.
QString FacebookRestClient::auth_getSession(const QString& authToken) {
    const QByteArray body = call(QStringLiteral("auth.getSession"), {{QStringLiteral("auth_token"), authToken}});
    pugi::xml_document doc;
    doc.load_buffer(body.constData(), body.size());
    const QString key = textOf(doc.document_element().child("session_key"));
    if (key.isEmpty()) throw std::runtime_error("Facebook answered no session key");
    sessionKey_ = key;
    return key;
}

// Only the exact text "1" counts as true; "0" or any other answer gives false.
bool FacebookRestClient::users_isAppAdded() { return callForText(QStringLiteral("users.isAppAdded"), {}) == QLatin1String("1"); }

bool FacebookRestClient::users_hasAppPermission(const QString& permission) {
    return callForText(QStringLiteral("users.hasAppPermission"), {{QStringLiteral("ext_perm"), permission}}) == QLatin1String("1");
}

QString FacebookRestClient::users_getLoggedInUser() { return callForText(QStringLiteral("users.getLoggedInUser"), {}); }

QString FacebookRestClient::users_getInfo(const QString& uid, const QString& field, const QString& element) {
    const QByteArray body = call(QStringLiteral("users.getInfo"), {{QStringLiteral("uids"), uid}, {QStringLiteral("fields"), field}});
    pugi::xml_document doc;
    doc.load_buffer(body.constData(), body.size());
    const std::string name = element.toStdString();
    // The first element with that name anywhere in the answer matches. The name is put into the
    // XPath expression as given.
    const pugi::xpath_node found = doc.select_node(("//" + name).c_str());
    // No match gives an empty string, the same result as an empty element.
    return found ? QString::fromUtf8(found.node().child_value()) : QString(QLatin1String(""));
}

bool FacebookRestClient::users_setStatus(const QString& status, bool clear, bool statusIncludesVerb) {
    return callForText(QStringLiteral("users.setStatus"),
                       {{QStringLiteral("status"), status},
                        {QStringLiteral("clear"), clear ? QStringLiteral("1") : QStringLiteral("0")},
                        {QStringLiteral("status_includes_verb"), statusIncludesVerb ? QStringLiteral("1") : QStringLiteral("0")}}) ==
           QLatin1String("1");
}

bool FacebookRestClient::feed_PublishTemplatizedAction(const QString& titleTemplate, const QString& bodyTemplate, const QString& image,
                                                      const QString& imageLink) {
    return callForText(QStringLiteral("feed.publishTemplatizedAction"), {{QStringLiteral("title_template"), titleTemplate},
                                                                         {QStringLiteral("body_template"), bodyTemplate},
                                                                         {QStringLiteral("image_1"), image},
                                                                         {QStringLiteral("image_1_link"), imageLink}}) ==
           QLatin1String("1");
}

} // namespace brelvo
