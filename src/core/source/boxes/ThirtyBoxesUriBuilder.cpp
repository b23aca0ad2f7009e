/*
 * Builds the relative addresses and form bodies for calls to the 30Boxes API. Reading and deleting
 * calls are plain addresses made by getAddress: prefix, method, application key, then the user
 * token and the call's own pairs, joined by '&'. Add and change calls share the bare script path.
 * Their pairs are collected by addParameters and encoded by toFormBody. Dates are written as
 * default-zone wall-clock text through one locale-neutral formatter.
 */
#include "core/source/boxes/ThirtyBoxesUriBuilder.h"

#include "core/source/boxes/ThirtyBoxesEvent.h"
#include "core/util/DateUtils.h"
#include "core/util/InstallationProperties.h"
#include "core/util/StringUtils.h"

#include <QLocale>
#include <stdexcept>

namespace brelvo {
namespace {

QString inDefaultZone(const QDateTime& date, const QString& format) {
    // QLocale::c() formats reentrantly: callers on several worker threads get their own text.
    return QLocale::c().toString(date.toTimeZone(DateUtils::defaultZone()), format);
}

// Joins the words with single blanks. An empty list gives an empty string, and trimming drops the
// final blank as well as any blanks at the outer ends of the first and last words.
QString joinWords(const QStringList& words) {
    QString text;
    for (const QString& word : words) text += word + QLatin1Char(' ');
    return text.trimmed();
}

} // namespace

// Read on every call, so a changed setting applies to the next address or form.
QString ThirtyBoxesUriBuilder::applicationKey() { return InstallationProperties::get(QString::fromLatin1(API_KEY_SETTING)); }

QString ThirtyBoxesUriBuilder::API_KEY() { return QStringLiteral("apiKey=") + applicationKey(); }

QString ThirtyBoxesUriBuilder::formatDate(const QDateTime& date) { return inDefaultZone(date, QStringLiteral("M/d/yyyy")); }

QString ThirtyBoxesUriBuilder::formatTime(const QDateTime& date) { return inDefaultZone(date, QStringLiteral("hh:mm:ssAP")); }

QString ThirtyBoxesUriBuilder::formatDateTime(const QDateTime& date) { return inDefaultZone(date, QStringLiteral("yyyy-M-d+HH:mm:ss")); }

// For method "events.Delete" and token T this gives
// "/api/api.php?method=events.Delete&apiKey=<key>&authorizedUserToken=T". Callers append their own
// pairs after another '&'.
QString ThirtyBoxesUriBuilder::getAddress(const char* method, const QString& token) {
    return QString::fromLatin1(API_PREFIX) + QString::fromLatin1(method) + QLatin1Char(SEPARATOR) + API_KEY() + QLatin1Char(SEPARATOR) +
           QString::fromLatin1(AUTHORIZED_USER_TOKEN_VAR) + token;
}

// Add and change requests carry the method and all values in the form body from addParameters, so
// only the script path is needed.
QString ThirtyBoxesUriBuilder::buildAddUri() { return QString::fromLatin1(API_PLAIN_PREFIX); }

QString ThirtyBoxesUriBuilder::buildUpdateUri() { return QString::fromLatin1(API_PLAIN_PREFIX); }

QString ThirtyBoxesUriBuilder::buildDeleteByIdUri(const QString& token, qint32 eventId) {
    return getAddress(EVENTS_DELETE, token) + QLatin1Char(SEPARATOR) + QString::fromLatin1(EVENT_ID_VAR) + QString::number(eventId);
}

QString ThirtyBoxesUriBuilder::buildDeleteInvitationUri(const QString& token, qint32 eventId) {
    return getAddress(INVITATION_DELETE, token) + QLatin1Char(SEPARATOR) + QString::fromLatin1(EVENT_ID_VAR) + QString::number(eventId);
}

QString ThirtyBoxesUriBuilder::buildGetByIdUri(const QString& token, qint32 eventId) {
    return getAddress(EVENTS_GET_BY_ID, token) + QLatin1Char(SEPARATOR) + QString::fromLatin1(EVENT_ID_VAR) + QString::number(eventId);
}

QString ThirtyBoxesUriBuilder::buildGetAllInfo(const QString& token) {
    // The status pair is a fixed literal sent with every user-information request.
    return getAddress(USER_GET_ALL_INFO, token) + QLatin1Char(SEPARATOR) + QStringLiteral("status=Testing");
}

QString ThirtyBoxesUriBuilder::buildGetByModifiedDateUri(const QString& token, const QDateTime& since) {
    return getAddress(EVENTS_GET_RECENT_UPDATES, token) + QLatin1Char(SEPARATOR) + QString::fromLatin1(SINCE_VAR) + formatDateTime(since);
}

QString ThirtyBoxesUriBuilder::buildGetDeletionsUri(const QString& token, const QDateTime& since) {
    return getAddress(EVENTS_GET_RECENT_DELETIONS, token) + QLatin1Char(SEPARATOR) + QString::fromLatin1(SINCE_VAR) + formatDateTime(since);
}

QString ThirtyBoxesUriBuilder::buildSetInvitationResponseUri(const QString& token, const ThirtyBoxesEvent& event, const QString& email) {
    // Stays UNKNOWN when the event has no invite list or no invitee matches, so the request still
    // carries a response value.
    ThirtyBoxesAttendeeStatus status = ThirtyBoxesAttendeeStatus::UNKNOWN;
    if (event.getInvites()) {
        for (const ThirtyBoxesAttendee& invitee : *event.getInvites()) {
            if (invitee.getEmail().compare(email, Qt::CaseInsensitive) == 0) {
                status = invitee.getStatus();
                break;
            }
        }
    }
    return getAddress(INVITATION_SET_RESPONSE, token) + QLatin1Char(SEPARATOR) + QString::fromLatin1(EVENT_ID_VAR) +
           QString::number(event.getEventId()) + QLatin1Char(SEPARATOR) + QString::fromLatin1(RESPONSE_VAR) + toString(status);
}

// The only reading call without a user token; the application key is the only credential.
QString ThirtyBoxesUriBuilder::buildUserFindByEmailUri(const QString& email) {
    return QString::fromLatin1(API_PREFIX) + QString::fromLatin1(USER_FIND_BY_EMAIL) + QLatin1Char(SEPARATOR) + API_KEY() + QLatin1Char(SEPARATOR) +
           QString::fromLatin1(EMAIL_VAR) + email;
}

QString ThirtyBoxesUriBuilder::encodeXml(const QString& text) { return StringUtils::removeHTMLFromString(text); }

void ThirtyBoxesUriBuilder::addParameters(const QString& token, FormFields& post, const ThirtyBoxesEvent& event, bool isNew) {
    // Checked before anything is appended, so a rejected event leaves `post` as it was.
    if (!event.getEventStart().isValid() || !event.getEventEnd().isValid()) {
        throw std::invalid_argument("A 30Boxes event without start or end cannot be sent: '" + event.getSummary().toStdString() + "'");
    }
    // Pairs are appended in call order, and toFormBody keeps that order in the body.
    const auto add = [&post](const char* name, const QString& value) { post.append({QString::fromLatin1(name), value}); };
    add("apiKey", applicationKey());
    add("authorizedUserToken", token);
    if (isNew) {
        add("method", QString::fromLatin1(EVENTS_ADD_BY_ELEMENTS));
    } else {
        add("method", QString::fromLatin1(EVENTS_UPDATE));
        add("eventId", QString::number(event.getEventId()));
    }
    // Null summary and notes are sent as empty values, so the field is still present.
    add("summary", event.getSummary().isNull() ? QString(QLatin1String("")) : encodeXml(event.getSummary()));
    add("notes", event.getNotes().isNull() ? QString(QLatin1String("")) : encodeXml(event.getNotes()));
    const QString dateStart = formatDate(event.getEventStart());
    add("dateStart", dateStart);
    // All-day events send no times, only dates.
    add("timeStart", event.getIsAllDayEvent() ? QString(QLatin1String("")) : formatTime(event.getEventStart()));
    const QString dateEnd = formatDate(event.getEventEnd());
    // The end date is left empty when it falls on the start's day. For example, both dates
    // formatting as "3/5/2008" give an empty dateEnd.
    add("dateEnd", dateEnd == dateStart ? QString(QLatin1String("")) : dateEnd);
    add("timeEnd", event.getIsAllDayEvent() ? QString(QLatin1String("")) : formatTime(event.getEventEnd()));
    // Tags and invitee addresses each go as one blank-separated text; a missing list gives an
    // empty value.
    add("tags", event.getTags() ? encodeXml(joinWords(*event.getTags())) : QString(QLatin1String("")));
    QStringList invites;
    if (event.getInvites()) {
        for (const ThirtyBoxesAttendee& invitee : *event.getInvites()) invites << invitee.getEmail();
    }
    add("invites", event.getInvites() ? encodeXml(joinWords(invites)) : QString(QLatin1String("")));
    add("privacy", event.getPrivacy().isNull() ? QString(QLatin1String("")) : event.getPrivacy());
    add("repeat", event.getRepeatType());
    // An invalid repeat end is sent as an empty value.
    add("repeatEnd", event.getRepeatEnd().isValid() ? formatDate(event.getRepeatEnd()) : QString(QLatin1String("")));
    QStringList skipDates;
    if (event.getSkipDates()) {
        // Each skip date is written in the same M/d/yyyy form as the start date.
        for (const QDateTime& date : *event.getSkipDates()) skipDates << formatDate(date);
    }
    add("skipDates", joinWords(skipDates));
    add("repeatICal", event.getRepeatICal().isNull() ? QString(QLatin1String("")) : encodeXml(event.getRepeatICal()));
    // The reminder is always sent as a decimal number, including 0.
    add("reminder", QString::number(event.getReminder()));
}

// '*' is left as is and '~' is always encoded, then "%20" becomes "+": "a b*~" becomes "a+b*%7E".
QByteArray ThirtyBoxesUriBuilder::formEncode(const QString& text) { return text.toUtf8().toPercentEncoding("*", "~").replace("%20", "+"); }

QByteArray ThirtyBoxesUriBuilder::toFormBody(const FormFields& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        // '&' goes only between pairs, so an empty field list gives an empty body.
        if (!body.isEmpty()) body += SEPARATOR;
        body += formEncode(name);
        body += '=';
        body += formEncode(value);
    }
    return body;
}

} // namespace brelvo
