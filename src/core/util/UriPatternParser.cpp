/*
 * Builds the paths that name an owner, a calendar, its access control, its event operations and
 * its modified events by joining trimmed ids with separator constants. It also reads owner,
 * calendar and folder ids back out of calendar paths. Parsing trims the input first and gives no
 * value where a separator it needs is absent.
 */
#include "core/util/UriPatternParser.h"

#include "core/util/StringUtils.h"

#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UriPatternParser");

QString lit(const char* text) { return QString::fromLatin1(text); }

// The six characters that \s matches without Unicode options: blank, tab, newline, vertical tab,
// form feed and carriage return.
bool isRegexWhitespace(QChar c) {
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == 0x0B || u == u'\f' || u == u'\r';
}
} // namespace

QString UriPatternParser::buildAccessAllControlUri() { return lit(ACCESS_ALL_CONTROL_PREFIX); }
QString UriPatternParser::buildAccessibleEntriesQueryUri() { return lit(ACCESS_QUERY_ALL_URI_PATTERN); }
QString UriPatternParser::buildCalendarPreferenceUri() { return lit(CALENDAR_PREFERENCE_URI_PATTERN); }

QString UriPatternParser::buildCalendarUri(const QString& userId, const QString& calendarId) {
    return lit(CAL_SEPARATOR) + StringUtils::trim(userId) + QLatin1Char('/') + StringUtils::trim(calendarId);
}

QString UriPatternParser::buildAccessControlUri(const QString& userId, const QString& calendarId) {
    return lit(ACCESS_CONTROL_PREFIX) + buildCalendarUri(userId, calendarId);
}

QString UriPatternParser::buildCalendarInfoUri(const QString& userId, const QString& calendarId) {
    return lit(USER_SEPARATOR) + StringUtils::trim(userId) + lit(CALENDAR_INFO_SEPARATOR) + StringUtils::trim(calendarId);
}

QString UriPatternParser::buildCreateCalendarUri(const QString& userId, const QString& calendarId) {
    return lit(USER_SEPARATOR) + StringUtils::trim(userId) + lit(CREATE_CALENDAR_SEPARATOR) + StringUtils::trim(calendarId);
}

QString UriPatternParser::buildEventOperationUri(const QString& userId, const QString& calendarId) {
    return lit(USER_SEPARATOR) + StringUtils::trim(userId) + lit(EVENT_OPERATION_SEPARATOR) + StringUtils::trim(calendarId);
}

QString UriPatternParser::buildOwnerUri(const QString& userId) { return lit(USER_SEPARATOR) + StringUtils::trim(userId); }

std::optional<QString> UriPatternParser::buildGetModifiedEventsUri(const QString& userId, const QString& calendarId, const QDateTime& cutoff) {
    // Only null ids give no result; empty ids still build a path.
    if (userId.isNull() || calendarId.isNull()) return std::nullopt;
    QString calendar = StringUtils::trim(calendarId);
    // After trimming, whitespace inside the calendar id becomes '+', e.g. "My cal" becomes
    // "My+cal"; the user id is only trimmed.
    for (QChar& c : calendar) {
        if (isRegexWhitespace(c)) c = QLatin1Char('+');
    }
    // The cutoff enters as milliseconds since the epoch.
    return lit(CUT_OFF_SEPARATOR) + QString::number(cutoff.toMSecsSinceEpoch()) + lit(USER_SEPARATOR) + StringUtils::trim(userId) +
           lit(GET_MODIFIED_EVENTS_SEPARATOR) + calendar;
}

std::optional<QString> UriPatternParser::getOwnerIdFromUri(const QString& uri) {
    const QString trimmed = StringUtils::trim(uri);
    LOG4CXX_DEBUG(logger, "uri: " << trimmed.toStdString());
    const qsizetype at = trimmed.indexOf(lit(CAL_SEPARATOR));
    if (at < 0) return std::nullopt;
    // Skips five characters from where the separator begins; the owner id then runs to the next
    // slash or to the end.
    const QString rest = trimmed.mid(at + 5);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    return slash < 0 ? rest : rest.left(slash);
}

std::optional<QString> UriPatternParser::getCalendarIdFromUri(const QString& uri) {
    const QString trimmed = StringUtils::trim(uri);
    const qsizetype at = trimmed.indexOf(lit(CAL_SEPARATOR));
    if (at < 0) return std::nullopt;
    const QString rest = trimmed.mid(at + 5);
    const qsizetype slash = rest.indexOf(QLatin1Char('/'));
    if (slash < 0) return std::nullopt;
    // Everything after the first slash, further slashes included; e.g. a rest of owner/a/b gives
    // a/b.
    return rest.mid(slash + 1);
}

std::optional<QString> UriPatternParser::getFolderIdFromUri(const QString& uri) {
    const auto owner = getOwnerIdFromUri(uri);
    const QString trimmed = StringUtils::trim(uri);
    // Without any dot, the owner id is returned as it is, including its absence.
    if (!trimmed.contains(QLatin1Char('.'))) return owner;
    if (!owner) return std::nullopt;
    const qsizetype folder = trimmed.indexOf(lit(CALENDAR_SEPARATOR));
    if (folder < 0) return std::nullopt; // no folder form: nothing to name
    // The folder part starts ten characters after where the calendar separator begins and ends at
    // the last dot. The result is the owner id, a dot and that part.
    const qsizetype begin = folder + 10;
    const qsizetype dot = trimmed.lastIndexOf(QLatin1Char('.'));
    // A last dot lying before that start gives no id.
    if (dot < begin) return std::nullopt;
    return *owner + QLatin1Char('.') + trimmed.mid(begin, dot - begin);
}

// These checks look for their marker anywhere in the untrimmed text.
bool UriPatternParser::isAccessAllControlUri(const QString& uri) { return uri.contains(lit(ACCESS_ALL_CONTROL_PREFIX)); }
bool UriPatternParser::isAccessControlUri(const QString& uri) { return uri.contains(lit(ACCESS_CONTROL_PREFIX)); }
bool UriPatternParser::isCalendarInfoUri(const QString& uri) { return uri.contains(lit(CALENDAR_INFO_SEPARATOR)); }
bool UriPatternParser::isCalendarUri(const QString& uri) { return uri.contains(lit(CAL_SEPARATOR)); }
bool UriPatternParser::isCreateCalendarUri(const QString& uri) { return uri.contains(lit(CREATE_CALENDAR_SEPARATOR)); }
bool UriPatternParser::isEventOperationUri(const QString& uri) { return uri.contains(lit(EVENT_OPERATION_SEPARATOR)); }
bool UriPatternParser::isGetModifiedEventUri(const QString& uri) { return uri.contains(lit(GET_MODIFIED_EVENTS_SEPARATOR)); }
// An owner path is any text with a slash but no calendar separator.
bool UriPatternParser::isOwnerUri(const QString& uri) { return !uri.contains(lit(CAL_SEPARATOR)) && uri.contains(QLatin1Char('/')); }

} // namespace brelvo
