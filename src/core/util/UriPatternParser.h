#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace brelvo {

// The Hub's resource paths: builds them from user id, calendar id and cut-off time,
// recognises which kind a path names and takes the ids back out of a calendar address.
// Paths are relative; the Hub client puts the service's base address in front.
class UriPatternParser {
public:
    static constexpr const char* OWNER_VAR = "userId";
    static constexpr const char* CALENDAR_VAR = "calendarId";
    static constexpr const char* TIME_VAR = "time";
    static constexpr const char* USER_VAR_TOKEN = "{userId}";
    static constexpr const char* CALENDAR_VAR_TOKEN = "{calendarId}";
    static constexpr const char* TIME_VAR_TOKEN = "{time}";

    static constexpr const char* ACCESS_ALL_CONTROL_URI_PATTERN = "/accessAll";
    static constexpr const char* ACCESS_CONTROL_URI_PATTERN = "/accessControl/cal/{userId}/{calendarId}";
    static constexpr const char* ACCESS_QUERY_ALL_URI_PATTERN = "/accessQuery";
    static constexpr const char* ACCESS_QUERY_URI_PATTERN = "/accessQuery/cal/{userId}/{calendarId}";
    static constexpr const char* CALENDAR_ADMIN_GET_CALENDAR_PATTERN = "/calendarAdmin/cal/{userId}/{calendarId}";
    static constexpr const char* CALENDAR_ADMIN_GET_OWNER_PATTERN = "/calendarAdmin/user/{userId}";
    static constexpr const char* CALENDAR_ADMIN_POST_PATTERN = "/calendarAdminPost";
    static constexpr const char* CALENDAR_INFO_URI_PATTERN = "/user/{userId}/calendarInfo/{calendarId}";
    static constexpr const char* CALENDAR_PREFERENCE_URI_PATTERN = "/calendarPreference";
    static constexpr const char* CALENDAR_URI_PATTERN = "/cal/{userId}/{calendarId}";
    static constexpr const char* CREATE_CALENDAR_URI_PATTERN = "/user/{userId}/createCalendar/{calendarId}";
    static constexpr const char* CREATE_CALENDAR_URI_PATTERN_NO_FOLDER = "/user/{userId}/createCalendar/";
    static constexpr const char* EVENT_OPERATION_URI_PATTERN = "/user/{userId}/eventOperation/{calendarId}";
    static constexpr const char* GET_MODIFIED_EVENTS_URI_PATTERN = "/cutoff/{time}/user/{userId}/getModifiedEvents/{calendarId}";

    static constexpr const char* ACCESS_ALL_CONTROL_PREFIX = "/accessAll";
    static constexpr const char* ACCESS_CONTROL_PREFIX = "/accessControl";
    static constexpr const char* CAL_SEPARATOR = "/cal/";
    static constexpr const char* USER_SEPARATOR = "/user/";
    static constexpr const char* CALENDAR_INFO_SEPARATOR = "/calendarInfo/";
    static constexpr const char* CREATE_CALENDAR_SEPARATOR = "/createCalendar/";
    static constexpr const char* EVENT_OPERATION_SEPARATOR = "/eventOperation/";
    static constexpr const char* GET_MODIFIED_EVENTS_SEPARATOR = "/getModifiedEvents/";
    static constexpr const char* CUT_OFF_SEPARATOR = "/cutoff/";
    static constexpr const char* CALENDAR_SEPARATOR = "/calendar/";
    static constexpr const char* ENCODING = "UTF-8";

    static QString buildAccessAllControlUri();
    static QString buildAccessibleEntriesQueryUri();
    static QString buildCalendarPreferenceUri();
    // Ids are trimmed of characters up to and including the blank; nothing is encoded.
    static QString buildCalendarUri(const QString& userId, const QString& calendarId);
    static QString buildAccessControlUri(const QString& userId, const QString& calendarId);
    static QString buildCalendarInfoUri(const QString& userId, const QString& calendarId);
    static QString buildCreateCalendarUri(const QString& userId, const QString& calendarId);
    static QString buildEventOperationUri(const QString& userId, const QString& calendarId);
    static QString buildOwnerUri(const QString& userId);
    // None when either id is absent (null); whitespace inside the calendar id becomes "+".
    static std::optional<QString> buildGetModifiedEventsUri(const QString& userId, const QString& calendarId, const QDateTime& cutoff);

    // The text between the first "/cal/" and the next "/"; none without "/cal/".
    static std::optional<QString> getOwnerIdFromUri(const QString& uri);
    // Everything after the first "/" that follows the first "/cal/"; none without it.
    static std::optional<QString> getCalendarIdFromUri(const QString& uri);
    // Owner id, or owner id "." name for the "/calendar/<name>.<ext>" folder form.
    static std::optional<QString> getFolderIdFromUri(const QString& uri);

    static bool isAccessAllControlUri(const QString& uri);
    static bool isAccessControlUri(const QString& uri);
    static bool isCalendarInfoUri(const QString& uri);
    static bool isCalendarUri(const QString& uri);
    static bool isCreateCalendarUri(const QString& uri);
    static bool isEventOperationUri(const QString& uri);
    static bool isGetModifiedEventUri(const QString& uri);
    static bool isOwnerUri(const QString& uri);
};

} // namespace brelvo
