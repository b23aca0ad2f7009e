#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

namespace brelvo {

class ThirtyBoxesEvent;

// The vocabulary of the 30Boxes web API as this program uses it: the relative addresses
// of the reading and deleting calls and the form fields of the add and change calls. All
// go to one script; the "method" parameter names the operation, the application key
// identifies the program and the authorized-user token the user. Values go into
// addresses as they are; the service moves token-bearing pairs into a request body.
class ThirtyBoxesUriBuilder {
public:
    using FormFields = QList<QPair<QString, QString>>;

    static constexpr const char* EVENTS_ADD_BY_ELEMENTS = "events.AddByElements";
    static constexpr const char* EVENTS_UPDATE = "events.Update";
    static constexpr const char* EVENTS_DELETE = "events.Delete";
    static constexpr const char* INVITATION_DELETE = "invitation.Delete";
    static constexpr const char* EVENTS_GET_RECENT_UPDATES = "events.GetRecentUpdates";
    static constexpr const char* EVENTS_GET_RECENT_DELETIONS = "events.GetRecentDeletions";
    static constexpr const char* USER_GET_ALL_INFO = "user.GetAllInfo";
    static constexpr const char* USER_AUTHORIZE = "user.Authorize";
    static constexpr const char* EVENTS_GET_BY_ID = "events.GetById";
    static constexpr const char* INVITATION_SET_RESPONSE = "invitation.SetResponse";
    static constexpr const char* USER_FIND_BY_EMAIL = "user.FindByEmail";

    static constexpr const char* API_PLAIN_PREFIX = "/api/api.php";
    static constexpr const char* API_PREFIX = "/api/api.php?method=";
    static constexpr const char* AUTHORIZED_USER_TOKEN_VAR = "authorizedUserToken=";
    static constexpr const char* EVENT_ID_VAR = "eventId=";
    static constexpr const char* SINCE_VAR = "since=";
    static constexpr const char* RESPONSE_VAR = "response=";
    static constexpr const char* EMAIL_VAR = "email=";
    static constexpr char SEPARATOR = '&';
    static constexpr const char* ENCODING = "UTF-8";
    // The installation setting that holds the application key.
    static constexpr const char* API_KEY_SETTING = "thirtyboxes.api_key";

    // The application key (from the installation settings).
    static QString applicationKey();
    // "apiKey=" followed by the application key.
    static QString API_KEY();

    // Wall-clock texts of the process's default zone: 3/5/2008, 02:30:00PM, 2008-3-5+14:30:00.
    static QString formatDate(const QDateTime& date);
    static QString formatTime(const QDateTime& date);
    static QString formatDateTime(const QDateTime& date);

    static QString buildAddUri();
    static QString buildUpdateUri();
    static QString buildDeleteByIdUri(const QString& token, qint32 eventId);
    static QString buildDeleteInvitationUri(const QString& token, qint32 eventId);
    static QString buildGetByIdUri(const QString& token, qint32 eventId);
    static QString buildGetAllInfo(const QString& token);
    static QString buildGetByModifiedDateUri(const QString& token, const QDateTime& since);
    static QString buildGetDeletionsUri(const QString& token, const QDateTime& since);
    // The answer of the first invitee whose address equals `email` ignoring case ("unknown"
    // when none does).
    static QString buildSetInvitationResponseUri(const QString& token, const ThirtyBoxesEvent& event, const QString& email);
    static QString buildUserFindByEmailUri(const QString& email);

    // Appends the add (isNew) or change form of `event` to `post`. Throws
    // std::invalid_argument for a record without start or end: it cannot be sent.
    static void addParameters(const QString& token, FormFields& post, const ThirtyBoxesEvent& event, bool isNew);
    // Every "<" as "&lt;", then every ">" as "&gt;"; nothing else changes.
    static QString encodeXml(const QString& text);

    // The fields as an URL-encoded form body in UTF-8 (blanks as '+').
    // One name or value of a form: UTF-8, percent-encoded, a blank as "+".
    static QByteArray formEncode(const QString& text);
    static QByteArray toFormBody(const FormFields& fields);

private:
    static QString getAddress(const char* method, const QString& token);
};

} // namespace brelvo
