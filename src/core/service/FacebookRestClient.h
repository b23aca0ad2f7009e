#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <stdexcept>

namespace brelvo {

// An error answer of the social network's REST server ("error_response"), with its code;
// 102 means the session key is invalid or has expired.
class FacebookException : public std::runtime_error {
public:
    FacebookException(int code, const QString& message);
    int getCode() const { return code_; }

private:
    int code_;
};

// A session with the social network's REST server: every call is a signed form POST to
// the "facebook.rest" endpoint, answered in XML. The session key travels in the body only.
class FacebookRestClient {
public:
    static constexpr int SESSION_INVALID = 102;
    static constexpr const char* STATUS_UPDATE = "status_update";

    FacebookRestClient(QString apiKey, QString secret, QString sessionKey = QString());

    // Exchanges a one-time code for a session key and keeps it.
    QString auth_getSession(const QString& authToken);
    bool users_isAppAdded();
    bool users_hasAppPermission(const QString& permission);
    QString users_getLoggedInUser();
    // The text of the first element `element` of the user's profile answer for `field`.
    QString users_getInfo(const QString& uid, const QString& field, const QString& element);
    bool users_setStatus(const QString& status, bool clear, bool statusIncludesVerb);
    bool feed_PublishTemplatizedAction(const QString& titleTemplate, const QString& bodyTemplate, const QString& image,
                                       const QString& imageLink);

    const QString& getSessionKey() const { return sessionKey_; }

    // The request signature: MD5 over the sorted "name=value" pairs followed by the secret.
    static QByteArray signature(QList<QPair<QString, QString>> params, const QString& secret);

private:
    // The answer's document text; throws FacebookException for an error answer and
    // std::runtime_error for a transport failure or an unreadable answer.
    QByteArray call(const QString& method, QList<QPair<QString, QString>> params);
    QString callForText(const QString& method, const QList<QPair<QString, QString>>& params);

    QString apiKey_;
    QString secret_;
    QString sessionKey_;
};

} // namespace brelvo
