#pragma once

#include "core/model/ProductVersion.h"

#include <QDateTime>
#include <QMap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>

namespace brelvo {

class ConfigurationDAO;

// The settings service: every setting is a text value under a text key in the store,
// read from the store on every call (never cached). Beside the settings it answers the
// process-wide questions every layer asks: UI texts, product variant, operating system,
// reachability, proxy, and the flags the scheduler and the shell share.
class BConfiguration {
public:
    // Resets every source's last-synchronised date when the synchronisation window
    // grows; the calendar service installs the real one at start-up.
    class SourceResetter {
    public:
        virtual ~SourceResetter() = default;
        virtual void resetLastSynchronized() = 0;
    };

    // Settings keys.
    static constexpr const char* AGENDA_DISPLAY_NUMBER = "agenda.display_number";
    static constexpr const char* AGENDA_RANGE = "agenda.range";
    static constexpr const char* AGENDA_RANGE_TYPE = "agenda.range_type";
    static constexpr const char* AGENDA_RANGE_VALUE = "agenda.range_value";
    static constexpr const char* AGENDA_SKIP_EMPTY_DAYS = "agenda.skip_empty_days";
    static constexpr const char* ALARM_LAST_SYNCHRONIZATION_TIME = "alarm_last_synchronized";
    static constexpr const char* APP_LAST_LOCATION = "app.last_location_on_screen";
    static constexpr const char* APP_LAST_SIZE = "app.last_size_on_screen";
    static constexpr const char* CALENDAR_TASKS = "calendar_tasks";
    static constexpr const char* BRELVO_PRODUCT_VERSION = "product_version";
    static constexpr const char* DUSKANE_LAST_SYNCHRONIZATION_TIME = "duskane_last_synchronized";
    static constexpr const char* DUSKANE_TIME = "duskane_time";
    static constexpr const char* DUP_REMOVAL_AUTOMATIC = "dup_removal.automatic";
    static constexpr const char* DUP_REMOVAL_MATCH_ATTENDEES = "dup_removal.match.attendees";
    static constexpr const char* DUP_REMOVAL_MATCH_LOCATION = "dup_removal.match.location";
    static constexpr const char* DUP_REMOVAL_MATCH_ORIGINAL_CALENDAR = "dup_removal.match.original_calendar";
    static constexpr const char* FACEBOOK_AGENDA_PUBLISH_DATE = "fb.publish_date";
    static constexpr const char* FACEBOOK_INFINITE_KEY = "fb.infkey";
    static constexpr const char* FACEBOOK_TAGGED_EVENTS = "fb.tag_only";
    static constexpr const char* FEATURED_CALENDARS_LAST_SYNCHRONIZATION_TIME = "featured_calendars_last_synchronized";
    static constexpr const char* INSTALLED = "installed";
    static constexpr const char* IS_UPDATE_AVAILABLE = "is_update_available";
    static constexpr const char* LAST_SYNCHRONIZED = "last_synchronized";
    static constexpr const char* MINIMIZED_TO_SYSTEMTRAY = "minimizedToSystemTray";
    static constexpr const char* POST_TIME_DEFAULT_DESCRIPTION = "post_time.default_description";
    static constexpr const char* POST_TIME_DEFAULT_TIME = "post_time.default_time";
    static constexpr const char* PRE_POST_TIME_VIEW = "pre_post_time_view";
    static constexpr const char* PRE_TIME_DEFAULT_DESCRIPTION = "pre_time.default_description";
    static constexpr const char* PRE_TIME_DEFAULT_TIME = "pre_time.default_time";
    static constexpr const char* PRIORITY_TASKS = "priority_tasks";
    static constexpr const char* REGISTERED_USER = "registered_user";
    static constexpr const char* SHOW_TASKS = "show_tasks";
    static constexpr const char* SHOW_TIMECONFLICT_DIALOG = "show.timeconflict_dialog";
    static constexpr const char* SHOW_TIMECONFLICT_DIALOG_PAST = "show.timeconflict_dialog.past";
    static constexpr const char* STARTUP_MINIMIZED = "startup.default_minimize";
    static constexpr const char* STARTUP_ON_SYSTEMSTART = "startup.default_startup";
    static constexpr const char* STATUS_TASKS = "status_tasks";
    static constexpr const char* SYNCHRONIZATION_END_OFFSET = "sync_end_offset";
    static constexpr const char* SYNCHRONIZATION_SPEED = "sync_speed";
    static constexpr const char* SYNCHRONIZATION_START_OFFSET = "sync_start_offset";
    static constexpr const char* SYNCHRONIZATION_TIME = "sync_time";
    static constexpr const char* TASKS_IN_VIEW = "tasks_in_view";
    static constexpr const char* TIME_FORMAT_24 = "time_format_24";
    static constexpr const char* TIME_ZONE = "time_zone";
    static constexpr const char* UPDATE_AVAILABLE_DOWNLOAD_URL_KEY = "update_available_url";
    static constexpr const char* VERSION = "version";
    static constexpr const char* WIZARD_LAST_SYNCHRONIZED = "wizard_last_synchronized";
    // Keys without a constant of their own in the original list, named here for callers.
    static constexpr const char* ALWAYS_ON_TOP = "always_on_top";
    static constexpr const char* PROXY_ENABLED = "proxy.enabled";
    static constexpr const char* PROXY_HTTP_HOST = "proxy.http_host";
    static constexpr const char* PROXY_HTTP_PORT = "proxy.http_port";
    static constexpr const char* PROXY_HTTPS_HOST = "proxy.https_host";
    static constexpr const char* PROXY_HTTPS_PORT = "proxy.https_port";
    static constexpr const char* PROXY_USER = "proxy.user";
    static constexpr const char* PROXY_PASSWORD = "proxy.password";

    // The stored forms of the "Today" window choice.
    static constexpr int SYNC_OFFSET_TODAY = 999;
    static constexpr int DEFAULT_SYNC_SPEED = 2;

    // Builds the instance on first use: needs the store context. Applies the proxy
    // settings and makes the user's time zone the process's default zone.
    static BConfiguration& getInstance();

    // True when the system property "brelvo.debugmode" is exactly "true".
    static bool DEBUGMODE_ENABLED();

    // --- Plain access ---
    // The stored value of one key; none when absent or stored without value.
    std::optional<QString> get(const QString& key) const;
    // A null `value` stores the key without value.
    void set(const QString& key, const QString& value);
    QMap<QString, QString> getAll() const;
    // Stores the whole map in one save; resets every source's last-synchronised date when
    // the synchronisation window grew.
    void setAll(const QMap<QString, QString>& values);

    // --- Typed reads (each reads the store) ---
    // Throws std::runtime_error for a missing or malformed value.
    int getSyncTime() const;
    // 2 for a missing or malformed value.
    int getSyncSpeed() const;
    // First instant of the window (00:00:00.000 local); none when open. Throws for a malformed value.
    std::optional<QDateTime> getSyncRangeStart() const;
    // Last instant of the window (23:59:59.999 local); none when open. Throws for a malformed value.
    std::optional<QDateTime> getSyncRangeEnd() const;
    // The instant 0 when there is no value.
    QDateTime getLastSynchronized() const;
    void setLastSynchronized(const QDateTime& date);
    // Throws for a missing or malformed value.
    QDateTime getLastAlarmSynchronized() const;
    void setLastAlarmSynchronized(const QDateTime& date);
    // Parsed with "yy:MM:dd:HH:mm" in the default zone; none when absent or unparsable.
    std::optional<QDateTime> getFacebookLastPublishedDate() const;
    // No date stores the key without value.
    void setFacebookLastPublishedDate(const std::optional<QDateTime>& date);
    bool getFacebookTagOnly() const;
    std::optional<QString> getFacebookTagOnlyAsString() const;
    void setFacebookTagOnly(bool flag);
    std::optional<QString> getFacebookInfiniteKey() const;
    void setFacebookInfiniteKey(const QString& key);
    bool isFacebookConfigured() const;
    std::optional<QString> getRegisteredUser() const;
    void setRegisteredUser(const QString& user);
    std::optional<QString> getShowTasks() const;
    void setShowTasks(const QString& value);
    std::optional<QString> getStatusTasks() const;
    void setStatusTasks(const QString& value);
    std::optional<QString> getTasksInView() const;
    void setTasksInView(const QString& value);
    std::optional<QString> getTimeZoneID() const;
    std::optional<QString> getUpdateDownloadURL() const;
    void setUpdateDownloadURL(const QString& url);
    bool isPrePostTimeView() const;
    void setPrePostTimeView(bool flag);
    bool isUpdateAvailable() const;
    void setUpdateAvailable(bool flag);
    // Throw std::runtime_error when the key is absent.
    bool getShowTimeConflictDialog() const;
    void setShowTimeConflictDialog(const QString& value);
    bool getShowTimeConflictDialogPast() const;
    void setShowTimeConflictDialogPast(const QString& value);
    // "true"/"false", otherwise the default locale's choice.
    bool isTimeIn24HourFormat() const;
    // Screen position helpers; a stored value with too few parts throws std::runtime_error.
    std::optional<QPoint> getAppLastLocation() const;
    int getAppLastLocationGraphicsDev() const;
    void setAppLastLocation(const QPoint& point, int graphicsDevice);
    std::optional<QSize> getAppLastSize() const;
    void setAppLastSize(const QSize& size);
    // Stores the variant's constant name and makes it the process's variant.
    void setProductVersion(ProductVersion variant);
    // Stores "all" in the four task-view keys.
    void resetTaskView();

    // --- Time zones ---
    // The process's zone when the class was first used.
    static QTimeZone getSystemTimeZone();
    // The zone the setting "time_zone" names now ("Default"/absent: the current default
    // zone; unknown: UTC).
    QTimeZone getUserTimeZone() const;
    // The application time zone: the user's zone from the moment the instance was built.
    QTimeZone getTimeZone() const;
    void setTimeZone(const QTimeZone& zone);

    // --- Process-wide flags shared by the scheduler and the shell ---
    static bool isInDeletion();
    static void setInDeletion(bool flag);
    static bool isInCleanup();
    static void setInCleanup(bool flag);
    static bool isSyncMissed();
    static void setSyncMissed(bool flag);

    static void setSourceResetter(std::shared_ptr<SourceResetter> resetter);

    // --- UI texts, product variant, platform, network ---
    // The text of `key` from the message bundle, "<this_version>" replaced once the
    // product variant is known; "" (and a debug line) for a missing key or bundle.
    static QString getLocaleString(const QString& key);
    // Loads "messagebundle_en_US.properties" (with its "_en" and base fall-backs) from the
    // installation directory. A missing bundle is logged; texts stay empty.
    static void setLanguage();
    // Loads the bundle files for en_US from `directory`; false when none exists.
    static bool loadMessageBundle(const QString& directory);
    // The variant named by the system property "brelvo.product"; kept once found.
    static std::optional<ProductVersion> getProductVersion();
    static bool isWindows();
    static bool isMac();
    // True when the online probe address accepts a connection within 1000 ms, through
    // the configured proxy. Never throws.
    static bool isOnline();
    // Asks the maker's credential page whether a Hub user name and password are valid.
    // The credentials travel in a POST body. Throws HttpException on connection errors.
    static bool verifyBrelvoCredentials(const QString& userName, const QString& password);
    // Applies the stored "proxy." settings to every later HTTP request of the process.
    void setProxySettings();
    static void clearProxySettings();
    // The credentials answered to a proxy that asks for them (never to other servers).
    static void setProxyAuthenticaton(const QString& userName, const QString& password);

    // Tests: drop the instance, the cached variant, the flags and the source resetter,
    // and give the process back the time zone it had before the instance changed it.
    static void resetForTesting();
    // Tests: replace the loaded texts (none: no bundle).
    static void setMessagesForTesting(std::optional<QMap<QString, QString>> messages);

private:
    BConfiguration();
    std::optional<QDateTime> syncRangeBound(const char* key, bool start) const;
    bool requiredFlag(const char* key) const;
    QStringList screenParts(const char* key, int needed) const;
    static void applyDefaultTimeZone(const QTimeZone& zone, const QString& id);

    std::shared_ptr<ConfigurationDAO> configurationDAO_;
    QTimeZone timeZone_;
};

} // namespace brelvo
