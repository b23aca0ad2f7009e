/*
 * Reads and writes the program's settings through a configuration store, turning the stored
 * strings into typed values (numbers, day offsets, dates, flags, screen positions) and enciphering
 * the proxy password on its way in and out. One instance, made on first use, takes the store from
 * the application context, applies the proxy settings and switches the process time zone through
 * TZ to the user's chosen zone. Process-wide state lives outside the instance: atomic flags for
 * deletion, clean-up and a missed sync, and, under one mutex, the cached product variant, the
 * message bundle and the source resetter that setAll calls when the synchronisation window grows.
 * resetForTesting drops the instance, clears the flags, variant, resetter and proxy settings, and
 * puts TZ back as it was before the first switch.
 */
#include "core/business/BConfiguration.h"

#include "core/dao/ConfigurationDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/exception/HttpException.h"
#include "core/service/CalinfoService.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/Clock.h"
#include "core/util/EncryptionUtils.h"
#include "core/util/Endpoints.h"
#include "core/util/HttpClient.h"
#include "core/util/Platform.h"
#include "core/util/PropertiesFile.h"
#include "core/util/SystemProperties.h"

#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <atomic>
#include <ctime>
#include <iostream>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BConfiguration");

// Made by getInstance on its first call and dropped by resetForTesting; the static methods below
// work without it.
std::unique_ptr<BConfiguration> instance;

// Atomics, so these flags can be set and read from any thread without taking stateMutex.
std::atomic<bool> inDeletionFlag{false};
std::atomic<bool> inCleanupFlag{false};
std::atomic<bool> syncMissedFlag{false};

QMutex stateMutex; // guards the cached variant, the bundle pointer and the resetter
// Set by setProductVersion or by the first getProductVersion that recognises the product property;
// once set, it wins over the property.
std::optional<ProductVersion> cachedVariant;
// Replaced whole and never edited in place: readers copy the pointer under the lock and then read
// the map without it.
std::shared_ptr<const QMap<QString, QString>> messages;
// Registered by another service; setAll copies the pointer under the lock and makes the call after
// releasing it.
std::shared_ptr<BConfiguration::SourceResetter> sourceResetter;

// The TZ value before this service first replaced it (outer optional: not replaced yet).
std::optional<std::optional<QByteArray>> originalTz;

// The literal written for true flags. Most reads compare with it exactly, so "TRUE" counts as
// false there; isUpdateAvailable ignores case.
const QString& trueText() {
    static const QString t = QStringLiteral("true");
    return t;
}

// The zone of the process when this class was first used.
const QTimeZone& systemZoneAtSetUp() {
    // Static, so the zone is taken once, on the first call; getInstance calls this before the
    // constructor can change TZ.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

// Decimal integer the way the stored values are written ("-14", "60"); no blanks.
std::optional<qint64> parseDecimal(const QString& text) {
    // Anchored, so blanks, decimals and the empty string fail; toLongLong then catches digit runs
    // too long for 64 bits, which still match the pattern.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    if (!pattern.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return value;
}

// Throws for a missing or out-of-range number: "3000000000" parses as a qint64 but exceeds
// INT32_MAX, so it throws too.
int parseInt(const QString& key, const QString& text) {
    const auto value = parseDecimal(text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX) {
        throw std::runtime_error(("Setting \"" + key + "\" is not a number: \"" + text + "\"").toStdString());
    }
    return static_cast<int>(*value);
}

// Millisecond timestamps keep the full 64-bit range, with no int check.
qint64 parseMillis(const QString& key, const QString& text) {
    const auto value = parseDecimal(text);
    if (!value) throw std::runtime_error(("Setting \"" + key + "\" is not a number: \"" + text + "\"").toStdString());
    return *value;
}

// Returned rather than thrown, so callers write "throw missing(key)".
std::runtime_error missing(const QString& key) {
    return std::runtime_error(("Setting \"" + key + "\" has no value").toStdString());
}

// "GMT+5", "GMT-08:00", "GMT+0530": custom zone identifiers as offsets in seconds.
std::optional<int> customOffsetSeconds(const QString& id) {
    // Sign, one or two hour digits, then optional minutes with or without a colon. "GMT-08:00"
    // gives 8 h 0 min, 28800 s, negated to -28800; "GMT+0530" gives 5 h 30 min, 19800 s.
    static const QRegularExpression pattern(QStringLiteral("^GMT([+-])([0-9]{1,2})(?::?([0-9]{2}))?$"));
    const auto match = pattern.match(id);
    if (!match.hasMatch()) return std::nullopt;
    const int hours = match.captured(2).toInt();
    const int minutes = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    // "GMT+24" or "GMT+05:60" is not an offset and falls through to the other zone look-ups.
    if (hours > 23 || minutes > 59) return std::nullopt;
    const int seconds = hours * 3600 + minutes * 60;
    return match.captured(1) == QLatin1String("-") ? -seconds : seconds;
}

// Builds a POSIX TZ string with the east-positive offset as its quoted name. For 19800 (GMT+0530):
// west -19800, clock "05:30", name "+0530", result "<+0530>-05:30"; for -28800 it gives
// "<-0800>+08:00".
QString posixOffsetZone(int offsetSeconds) {
    // POSIX counts offsets west of Greenwich as positive.
    const int west = -offsetSeconds;
    const int magnitude = west < 0 ? -west : west;
    const QString clock = QStringLiteral("%1:%2").arg(magnitude / 3600, 2, 10, QLatin1Char('0')).arg((magnitude % 3600) / 60, 2, 10, QLatin1Char('0'));
    // The name has the east sign and no colon, since it only labels the zone inside the angle
    // brackets.
    const QString east = QStringLiteral("%1%2").arg(offsetSeconds < 0 ? QLatin1Char('-') : QLatin1Char('+')).arg(clock).remove(QLatin1Char(':'));
    return QStringLiteral("<%1>%2%3").arg(east, west < 0 ? QStringLiteral("-") : QStringLiteral("+"), clock);
}

// Two-digit years fall into the 100 years that begin 80 years before now.
int resolveTwoDigitYear(int yy) {
    // With start year S, a two-digit yy is first placed in S's century; a year below S moves up
    // 100, so the result lies in S..S+99.
    const int startYear = Clock::now().toLocalTime().date().year() - 80;
    int year = (startYear / 100) * 100 + yy;
    if (year < startYear) year += 100;
    return year;
}

// Taken by value because quoted literals are cut out first, so the letter 'a' inside quoted text
// does not count as an AM/PM marker.
bool patternHasDayPeriod(QString pattern) {
    static const QRegularExpression quoted(QStringLiteral("'[^']*'"));
    pattern.remove(quoted);
    return pattern.contains(QLatin1Char('a')) || pattern.contains(QLatin1Char('A'));
}

} // namespace

// ---------------------------------------------------------------------------------
// Creation and plain access

BConfiguration& BConfiguration::getInstance() {
    // Capturing the system zone first keeps it as it was before the constructor rewrites TZ. If
    // the constructor throws, instance stays null and the next call tries again.
    if (!instance) {
        systemZoneAtSetUp();
        instance.reset(new BConfiguration());
    }
    return *instance;
}

// Only the exact text "true" turns debug mode on.
bool BConfiguration::DEBUGMODE_ENABLED() {
    return SystemProperties::get(QStringLiteral("brelvo.debugmode")) == trueText();
}

// timeZone_ starts as the set-up zone and is replaced once the store can be read.
BConfiguration::BConfiguration() : timeZone_(systemZoneAtSetUp()) {
    ApplicationContext* context = AppContextManager::getContext();
    // The store comes from the context, so the context must be set before the first getInstance.
    if (!context) throw std::logic_error("The store context is not set");
    configurationDAO_ = context->getBean<ConfigurationDAO>("configurationDAOTarget");
    // Needs the store, hence after the DAO look-up; the proxy password arrives in the clear
    // through getAll.
    setProxySettings();
    const QTimeZone user = getUserTimeZone();
    timeZone_ = user;
    // An unset zone id is passed as the empty string and takes the system-zone branch.
    applyDefaultTimeZone(user, getTimeZoneID().value_or(QString()));
}

namespace {

// The proxy password is the one secret among the settings: it is stored enciphered and
// read back in the clear. A value stored in the clear by an older version is read as is
// and enciphered at its next save.
bool isSealed(const QString& key) { return key == QLatin1String(BConfiguration::PROXY_PASSWORD); }

// Only a non-empty proxy password is enciphered; an empty one is stored as empty.
QString seal(const QString& key, const QString& value) {
    return isSealed(key) && !value.isEmpty() ? EncryptionUtils::encrypt(value) : value;
}

// Decrypt failure is read as an old clear-text value and returned unchanged.
QString unseal(const QString& key, const QString& value) {
    if (!isSealed(key) || value.isEmpty()) return value;
    try {
        return EncryptionUtils::decrypt(value);
    } catch (const std::exception&) {
        LOG4CXX_DEBUG(logger, "The stored proxy password is not enciphered yet");
        return value;
    }
}

} // namespace

// None when the store has no such key; the proxy password comes back in the clear.
std::optional<QString> BConfiguration::get(const QString& key) const {
    auto value = configurationDAO_->load(key);
    if (value) value = unseal(key, *value);
    return value;
}

void BConfiguration::set(const QString& key, const QString& value) { configurationDAO_->save(key, seal(key, value)); }

// The store's whole map, with the proxy password unsealed like in get.
QMap<QString, QString> BConfiguration::getAll() const {
    QMap<QString, QString> all = configurationDAO_->load();
    for (auto it = all.begin(); it != all.end(); ++it) it.value() = unseal(it.key(), it.value());
    return all;
}

// A grown window resets every source's last-synchronised date through the registered resetter. The
// old bounds are read before the save and the new ones after it.
void BConfiguration::setAll(const QMap<QString, QString>& values) {
    // A stored window that no longer parses must not keep the user from saving a good one.
    auto bound = [this](const char* key, bool start) -> std::optional<QDateTime> {
        try {
            return syncRangeBound(key, start);
        } catch (const std::runtime_error& e) {
            LOG4CXX_WARN(logger, e.what());
            return std::nullopt;
        }
    };
    const auto oldStart = bound(SYNCHRONIZATION_START_OFFSET, true);
    const auto oldEnd = bound(SYNCHRONIZATION_END_OFFSET, false);
    QMap<QString, QString> stored = values;
    for (auto it = stored.begin(); it != stored.end(); ++it) it.value() = seal(it.key(), it.value());
    // The new bounds are read without the catch, so an offset that does not parse throws after the
    // values are already stored.
    configurationDAO_->save(stored);
    const auto newStart = syncRangeBound(SYNCHRONIZATION_START_OFFSET, true);
    const auto newEnd = syncRangeBound(SYNCHRONIZATION_END_OFFSET, false);

    // Grown means a bound vanished (no limit) or moved outward. A start offset from "-14" to "-30"
    // moves the start 16 days earlier and counts; a shrinking window, or a bound set where none
    // was, does not.
    const bool grown = (oldStart && !newStart) || (oldStart && newStart && *newStart < *oldStart) ||
                       (oldEnd && !newEnd) || (oldEnd && newEnd && *newEnd > *oldEnd);
    if (!grown) return;
    LOG4CXX_DEBUG(logger, "Sync interval changed (Reset last sync time for sources).");
    std::shared_ptr<SourceResetter> resetter;
    {
        QMutexLocker lock(&stateMutex);
        // The call runs outside the lock, so the resetter can itself use the state stateMutex
        // guards.
        resetter = sourceResetter;
    }
    if (resetter) {
        resetter->resetLastSynchronized();
    } else {
        LOG4CXX_WARN(logger, "No source service registered: last synchronisation dates not reset");
    }
}

void BConfiguration::setSourceResetter(std::shared_ptr<SourceResetter> resetter) {
    QMutexLocker lock(&stateMutex);
    sourceResetter = std::move(resetter);
}

// ---------------------------------------------------------------------------------
// Typed reads and writes

int BConfiguration::getSyncTime() const {
    // Required: throws when unset or not a number.
    const auto value = get(SYNCHRONIZATION_TIME);
    if (!value) throw missing(SYNCHRONIZATION_TIME);
    return parseInt(SYNCHRONIZATION_TIME, *value);
}

// Unlike getSyncTime, a missing or bad value falls back to DEFAULT_SYNC_SPEED without an error.
int BConfiguration::getSyncSpeed() const {
    const auto value = get(SYNCHRONIZATION_SPEED);
    if (!value) return DEFAULT_SYNC_SPEED;
    const auto number = parseDecimal(*value);
    if (!number || *number < INT32_MIN || *number > INT32_MAX) return DEFAULT_SYNC_SPEED;
    return static_cast<int>(*number);
}

// Turns a stored day offset into a local date-time relative to today: start "-14" gives midnight
// 14 days ago, end "60" gives 23:59:59.999 sixty days ahead. None when the key is unset.
std::optional<QDateTime> BConfiguration::syncRangeBound(const char* key, bool start) const {
    const auto value = get(key);
    if (!value) return std::nullopt;
    int days = parseInt(key, *value);
    const QString today = start ? QStringLiteral("-999") : QStringLiteral("999");
    // "-999" for the start or "999" for the end means today itself: the offset becomes 0.
    if (*value == today) days = 0;
    const QDate date = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), Qt::LocalTime).date().addDays(days);
    return start ? QDateTime(date, QTime(0, 0, 0, 0), Qt::LocalTime) : QDateTime(date, QTime(23, 59, 59, 999), Qt::LocalTime);
}

std::optional<QDateTime> BConfiguration::getSyncRangeStart() const { return syncRangeBound(SYNCHRONIZATION_START_OFFSET, true); }

std::optional<QDateTime> BConfiguration::getSyncRangeEnd() const { return syncRangeBound(SYNCHRONIZATION_END_OFFSET, false); }

// Stored as milliseconds since the epoch; unset reads as the epoch itself, while a non-number
// throws.
QDateTime BConfiguration::getLastSynchronized() const {
    const auto value = get(LAST_SYNCHRONIZED);
    return QDateTime::fromMSecsSinceEpoch(value ? parseMillis(LAST_SYNCHRONIZED, *value) : 0, QTimeZone::utc());
}

void BConfiguration::setLastSynchronized(const QDateTime& date) { set(LAST_SYNCHRONIZED, QString::number(date.toMSecsSinceEpoch())); }

// Unlike getLastSynchronized, an unset value throws here.
QDateTime BConfiguration::getLastAlarmSynchronized() const {
    const auto value = get(ALARM_LAST_SYNCHRONIZATION_TIME);
    if (!value) throw missing(ALARM_LAST_SYNCHRONIZATION_TIME);
    return QDateTime::fromMSecsSinceEpoch(parseMillis(ALARM_LAST_SYNCHRONIZATION_TIME, *value), QTimeZone::utc());
}

void BConfiguration::setLastAlarmSynchronized(const QDateTime& date) {
    set(ALARM_LAST_SYNCHRONIZATION_TIME, QString::number(date.toMSecsSinceEpoch()));
}

// Stored as yy:MM:dd:HH:mm in local time. The pattern is not anchored at the end, so trailing text
// is ignored. A failed match prints to stderr and gives none.
std::optional<QDateTime> BConfiguration::getFacebookLastPublishedDate() const {
    const auto value = get(FACEBOOK_AGENDA_PUBLISH_DATE);
    if (!value) return std::nullopt;
    // Lenient like the date formatter that writes it: out-of-range fields roll over.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+):([0-9]+):([0-9]+):([0-9]+):([0-9]+)"));
    const auto match = pattern.match(*value);
    if (!match.hasMatch()) {
        std::cerr << "Unparseable date: \"" << value->toStdString() << "\" (setting " << FACEBOOK_AGENDA_PUBLISH_DATE
                  << ", pattern yy:MM:dd:HH:mm)" << std::endl;
        return std::nullopt;
    }
    const QString yearText = match.captured(1);
    const int year = yearText.size() == 2 ? resolveTwoDigitYear(yearText.toInt()) : yearText.toInt();
    // Fields roll over: month 2, day 30 is the first of February plus 29 days, a day in March;
    // hour 25 lands on the next day through addSecs.
    const QDate date = QDate(year, 1, 1).addMonths(match.captured(2).toInt() - 1).addDays(match.captured(3).toInt() - 1);
    QDateTime result(date, QTime(0, 0), Qt::LocalTime);
    return result.addSecs(match.captured(4).toLongLong() * 3600 + match.captured(5).toLongLong() * 60);
}

// None stores the empty string, which a later read fails to match and reports as unparseable,
// returning none.
void BConfiguration::setFacebookLastPublishedDate(const std::optional<QDateTime>& date) {
    if (!date) {
        set(FACEBOOK_AGENDA_PUBLISH_DATE, QString());
        return;
    }
    // Seconds are dropped and the year is cut to two zero-padded digits, so a read goes back
    // through resolveTwoDigitYear.
    const QDateTime local = date->toLocalTime();
    set(FACEBOOK_AGENDA_PUBLISH_DATE, QStringLiteral("%1:%2")
                                          .arg(local.date().year() % 100, 2, 10, QLatin1Char('0'))
                                          .arg(local.toString(QStringLiteral("MM:dd:HH:mm"))));
}

// Any case of "TRUE" counts; the setter writes upper case.
bool BConfiguration::getFacebookTagOnly() const {
    const auto value = get(FACEBOOK_TAGGED_EVENTS);
    return value && value->compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> BConfiguration::getFacebookTagOnlyAsString() const { return get(FACEBOOK_TAGGED_EVENTS); }

void BConfiguration::setFacebookTagOnly(bool flag) { set(FACEBOOK_TAGGED_EVENTS, flag ? QStringLiteral("TRUE") : QStringLiteral("FALSE")); }

std::optional<QString> BConfiguration::getFacebookInfiniteKey() const { return get(FACEBOOK_INFINITE_KEY); }

void BConfiguration::setFacebookInfiniteKey(const QString& key) { set(FACEBOOK_INFINITE_KEY, key); }

// Configured only when the key is set and non-empty.
bool BConfiguration::isFacebookConfigured() const {
    const auto value = get(FACEBOOK_INFINITE_KEY);
    return value && !value->isEmpty();
}

std::optional<QString> BConfiguration::getRegisteredUser() const { return get(REGISTERED_USER); }
void BConfiguration::setRegisteredUser(const QString& user) { set(REGISTERED_USER, user); }
std::optional<QString> BConfiguration::getShowTasks() const { return get(SHOW_TASKS); }
void BConfiguration::setShowTasks(const QString& value) { set(SHOW_TASKS, value); }
std::optional<QString> BConfiguration::getStatusTasks() const { return get(STATUS_TASKS); }
void BConfiguration::setStatusTasks(const QString& value) { set(STATUS_TASKS, value); }
std::optional<QString> BConfiguration::getTasksInView() const { return get(TASKS_IN_VIEW); }
void BConfiguration::setTasksInView(const QString& value) { set(TASKS_IN_VIEW, value); }
std::optional<QString> BConfiguration::getTimeZoneID() const { return get(TIME_ZONE); }
std::optional<QString> BConfiguration::getUpdateDownloadURL() const { return get(UPDATE_AVAILABLE_DOWNLOAD_URL_KEY); }
void BConfiguration::setUpdateDownloadURL(const QString& url) { set(UPDATE_AVAILABLE_DOWNLOAD_URL_KEY, url); }

// An unset value compares unequal, so it reads as false; only the exact "true" is true.
bool BConfiguration::isPrePostTimeView() const { return get(PRE_POST_TIME_VIEW) == trueText(); }

void BConfiguration::setPrePostTimeView(bool flag) { set(PRE_POST_TIME_VIEW, flag ? trueText() : QStringLiteral("false")); }

bool BConfiguration::isUpdateAvailable() const {
    const auto value = get(IS_UPDATE_AVAILABLE);
    return value && value->compare(trueText(), Qt::CaseInsensitive) == 0;
}

void BConfiguration::setUpdateAvailable(bool flag) { set(IS_UPDATE_AVAILABLE, flag ? trueText() : QStringLiteral("false")); }

// Throws when the key is unset; any value other than the exact "true" is false.
bool BConfiguration::requiredFlag(const char* key) const {
    const auto value = get(key);
    if (!value) throw missing(key);
    return *value == trueText();
}

bool BConfiguration::getShowTimeConflictDialog() const { return requiredFlag(SHOW_TIMECONFLICT_DIALOG); }
void BConfiguration::setShowTimeConflictDialog(const QString& value) { set(SHOW_TIMECONFLICT_DIALOG, value); }
bool BConfiguration::getShowTimeConflictDialogPast() const { return requiredFlag(SHOW_TIMECONFLICT_DIALOG_PAST); }
void BConfiguration::setShowTimeConflictDialogPast(const QString& value) { set(SHOW_TIMECONFLICT_DIALOG_PAST, value); }

// A stored "true" or "false" decides; anything else, unset included, follows the locale: a short
// date-time format without an AM/PM marker means 24-hour time.
bool BConfiguration::isTimeIn24HourFormat() const {
    const auto value = get(TIME_FORMAT_24);
    if (value == trueText()) return true;
    if (value == QStringLiteral("false")) return false;
    const QLocale locale;
    return !patternHasDayPeriod(locale.dateTimeFormat(QLocale::ShortFormat));
}

// Unset gives an empty list, which the getters read as none or -1; too few parts throw, while
// extra parts are ignored.
QStringList BConfiguration::screenParts(const char* key, int needed) const {
    const auto value = get(key);
    if (!value) return {};
    const QStringList parts = value->split(QLatin1Char(':'));
    if (parts.size() < needed) {
        throw std::runtime_error(("Setting \"" + QString::fromLatin1(key) + "\" has too few parts: \"" + *value + "\"").toStdString());
    }
    return parts;
}

std::optional<QPoint> BConfiguration::getAppLastLocation() const {
    // Stored as "x:y:device"; the position needs two parts, the device getter three, so a value of
    // "x:y" makes that getter throw.
    const QStringList parts = screenParts(APP_LAST_LOCATION, 2);
    if (parts.isEmpty()) return std::nullopt;
    return QPoint(parseInt(APP_LAST_LOCATION, parts[0]), parseInt(APP_LAST_LOCATION, parts[1]));
}

int BConfiguration::getAppLastLocationGraphicsDev() const {
    const QStringList parts = screenParts(APP_LAST_LOCATION, 3);
    if (parts.isEmpty()) return -1;
    return parseInt(APP_LAST_LOCATION, parts[2]);
}

void BConfiguration::setAppLastLocation(const QPoint& point, int graphicsDevice) {
    set(APP_LAST_LOCATION, QStringLiteral("%1:%2:%3").arg(point.x()).arg(point.y()).arg(graphicsDevice));
}

std::optional<QSize> BConfiguration::getAppLastSize() const {
    const QStringList parts = screenParts(APP_LAST_SIZE, 2);
    if (parts.isEmpty()) return std::nullopt;
    return QSize(parseInt(APP_LAST_SIZE, parts[0]), parseInt(APP_LAST_SIZE, parts[1]));
}

void BConfiguration::setAppLastSize(const QSize& size) {
    set(APP_LAST_SIZE, QStringLiteral("%1:%2").arg(size.width()).arg(size.height()));
}

void BConfiguration::setProductVersion(ProductVersion variant) {
    // Indexed by the enum's ordinal, so the order must follow ProductVersion's.
    static const char* names[] = {"CALENDAR", "ZOVADIV", "HUB"};
    set(BRELVO_PRODUCT_VERSION, QString::fromLatin1(names[variant.ordinal()]));
    // The cache is set after the store write, so getProductVersion returns this variant from now
    // on, ahead of the product property.
    QMutexLocker lock(&stateMutex);
    cachedVariant = variant;
}

void BConfiguration::resetTaskView() {
    // Sets all four task view settings to "all".
    const QString all = QStringLiteral("all");
    set(SHOW_TASKS, all);
    set(CALENDAR_TASKS, all);
    set(PRIORITY_TASKS, all);
    set(STATUS_TASKS, all);
}

// ---------------------------------------------------------------------------------
// Time zones and flags

QTimeZone BConfiguration::getSystemTimeZone() { return systemZoneAtSetUp(); }

// Order of look-up: unset or "Default" gives the system zone, then GMT offsets, then known zone
// ids; anything else falls back to UTC. "GMT+5" becomes a fixed 18000-second zone.
QTimeZone BConfiguration::getUserTimeZone() const {
    const auto id = getTimeZoneID();
    if (!id || *id == QLatin1String("Default")) return QTimeZone::systemTimeZone();
    if (const auto offset = customOffsetSeconds(*id)) return QTimeZone(*offset);
    const QByteArray ianaId = id->toUtf8();
    if (QTimeZone::isTimeZoneIdAvailable(ianaId)) return QTimeZone(ianaId);
    LOG4CXX_DEBUG(logger, "Unknown time zone \"" << id->toStdString() << "\", using GMT");
    return QTimeZone::utc();
}

// The process default zone is what QDateTime's local time and the C library use, so
// it is switched through TZ; this runs on the start-up thread before other threads exist.
void BConfiguration::applyDefaultTimeZone(const QTimeZone& zone, const QString& id) {
    QByteArray tz;
    // A set TZ is left alone, and the system zone is named only when its zone file exists under
    // TZDIR or /usr/share/zoneinfo and the id has no "..".
    if (id.isEmpty() || id == QLatin1String("Default")) {
        // The system zone stays in force. With TZ unset the C library checks its zone file
        // again at every local-time conversion (a file-system look-up each, thousands per
        // pass); naming the same zone once spares those look-ups.
        if (qEnvironmentVariableIsSet("TZ")) return;
        const QByteArray system = QTimeZone::systemTimeZoneId();
        const QByteArray dir = qEnvironmentVariableIsSet("TZDIR") ? qgetenv("TZDIR") : QByteArrayLiteral("/usr/share/zoneinfo");
        if (system.isEmpty() || system.contains("..") || !QFileInfo(QString::fromLatin1(dir + '/' + system)).isFile()) return;
        // The leading colon makes the C library read the named zone file.
        tz = QByteArrayLiteral(":") + system;
    } else if (const auto offset = customOffsetSeconds(id)) {
        tz = posixOffsetZone(*offset).toLatin1();
    } else if (zone == QTimeZone::utc() && !QTimeZone::isTimeZoneIdAvailable(id.toUtf8())) {
        tz = QByteArrayLiteral("UTC0");
    } else {
        tz = QByteArrayLiteral(":") + zone.id();
    }
    // Recorded once, before the first replacement, so resetForTesting restores what the process
    // started with.
    if (!originalTz) {
        originalTz = qEnvironmentVariableIsSet("TZ") ? std::optional<QByteArray>(qgetenv("TZ")) : std::nullopt;
    }
    qputenv("TZ", tz);
    // tzset makes the C library reread TZ at once.
    tzset();
    LOG4CXX_DEBUG(logger, "Application time zone: " << zone.id().toStdString());
}

// The instance's zone; setTimeZone changes only this field, not TZ or the stored id.
QTimeZone BConfiguration::getTimeZone() const { return timeZone_; }

void BConfiguration::setTimeZone(const QTimeZone& zone) { timeZone_ = zone; }

bool BConfiguration::isInDeletion() { return inDeletionFlag.load(); }
void BConfiguration::setInDeletion(bool flag) { inDeletionFlag.store(flag); }
bool BConfiguration::isInCleanup() { return inCleanupFlag.load(); }
void BConfiguration::setInCleanup(bool flag) { inCleanupFlag.store(flag); }
bool BConfiguration::isSyncMissed() { return syncMissedFlag.load(); }
void BConfiguration::setSyncMissed(bool flag) { syncMissedFlag.store(flag); }

// ---------------------------------------------------------------------------------
// UI texts, product variant, platform, network

QString BConfiguration::getLocaleString(const QString& key) {
    // The pointer is copied under the lock and the map read without it. A missing bundle or key
    // gives the empty string.
    std::shared_ptr<const QMap<QString, QString>> bundle;
    {
        QMutexLocker lock(&stateMutex);
        bundle = messages;
    }
    if (!bundle) {
        LOG4CXX_DEBUG(logger, "No resource bundle set.");
        return QString(QLatin1String(""));
    }
    const auto it = bundle->constFind(key);
    if (it == bundle->constEnd()) {
        LOG4CXX_DEBUG(logger, "Missing resource string: " << key.toStdString());
        return QString(QLatin1String(""));
    }
    QString text = *it;
    if (const auto variant = getProductVersion()) {
        // "<this_version>" is filled in only when a product variant is known.
        text.replace(QStringLiteral("<this_version>"), variant->getName());
    }
    return text;
}

// Later files override earlier ones key by key: a key in both the base file and the en_US file
// takes the en_US text. Missing files are skipped, unreadable ones logged and skipped.
bool BConfiguration::loadMessageBundle(const QString& directory) {
    // Base file first, then the language, then the country: later files win.
    const QStringList names = {QStringLiteral("messagebundle.properties"), QStringLiteral("messagebundle_en.properties"),
                               QStringLiteral("messagebundle_en_US.properties")};
    QMap<QString, QString> merged;
    bool found = false;
    for (const QString& name : names) {
        const QString path = directory + QLatin1Char('/') + name;
        if (!QFileInfo::exists(path)) continue;
        const auto entries = PropertiesFile::loadUtf8(path);
        if (!entries) {
            LOG4CXX_ERROR(logger, "Cannot read message bundle " << path.toStdString());
            continue;
        }
        found = true;
        for (auto it = entries->constBegin(); it != entries->constEnd(); ++it) merged.insert(it.key(), it.value());
    }
    // False when no file was read, leaving the previous bundle in place.
    if (!found) return false;
    QMutexLocker lock(&stateMutex);
    messages = std::make_shared<const QMap<QString, QString>>(std::move(merged));
    return true;
}

void BConfiguration::setLanguage() {
    const QString directory = ApplicationLauncher::getBrelvoDirectory();
    if (!loadMessageBundle(directory)) {
        LOG4CXX_ERROR(logger, "Message bundle messagebundle_en_US.properties not found in " << directory.toStdString());
    }
}

// None clears the bundle, so every text then reads as the empty string.
void BConfiguration::setMessagesForTesting(std::optional<QMap<QString, QString>> texts) {
    QMutexLocker lock(&stateMutex);
    messages = texts ? std::make_shared<const QMap<QString, QString>>(std::move(*texts)) : nullptr;
}

// The lock is released while the system property is read; a variant set meanwhile wins. An
// unrecognised or missing property gives none, is not cached and is read again next time.
std::optional<ProductVersion> BConfiguration::getProductVersion() {
    {
        QMutexLocker lock(&stateMutex);
        if (cachedVariant) return cachedVariant;
    }
    const auto product = SystemProperties::get(QStringLiteral("brelvo.product"));
    if (!product) return std::nullopt;
    std::optional<ProductVersion> variant;
    if (*product == QLatin1String("Brelvo")) variant = ProductVersion::CALENDAR;
    else if (*product == QLatin1String("Brelvo Vuzivad")) variant = ProductVersion::ZOVADIV;
    else if (*product == QLatin1String("Brelvo Hub Plugin")) variant = ProductVersion::HUB;
    if (!variant) return std::nullopt;
    QMutexLocker lock(&stateMutex);
    if (!cachedVariant) cachedVariant = variant;
    return cachedVariant;
}

bool BConfiguration::isWindows() { return Platform::isWindows(); }

bool BConfiguration::isMac() { return Platform::isMac(); }

// Any exception from the probe counts as offline.
bool BConfiguration::isOnline() {
    try {
        return HttpClient::probe(Endpoints::get(QStringLiteral("online.probe")), 1000);
    } catch (...) {
        return false;
    }
}

bool BConfiguration::verifyBrelvoCredentials(const QString& userName, const QString& password) {
    return CalinfoService::accepts(userName, password);
}

// Any PROXY_ENABLED value other than "false" turns the proxy on and is copied into proxySet; an
// unset value counts as "false".
void BConfiguration::setProxySettings() {
    const QMap<QString, QString> all = getAll();
    const QString enabled = all.value(QString::fromLatin1(PROXY_ENABLED), QStringLiteral("false"));
    auto value = [&all](const char* key) { return all.value(QString::fromLatin1(key), QString()); };
    if (enabled == QLatin1String("false")) {
        clearProxySettings();
    } else {
        SystemProperties::set(QStringLiteral("proxySet"), enabled);
        SystemProperties::set(QStringLiteral("http.proxyHost"), value(PROXY_HTTP_HOST));
        SystemProperties::set(QStringLiteral("http.proxyPort"), value(PROXY_HTTP_PORT));
        SystemProperties::set(QStringLiteral("https.proxyHost"), value(PROXY_HTTPS_HOST));
        SystemProperties::set(QStringLiteral("https.proxyPort"), value(PROXY_HTTPS_PORT));
    }
    // The proxy credentials are passed on whether or not the proxy is on.
    setProxyAuthenticaton(value(PROXY_USER), value(PROXY_PASSWORD));
}

void BConfiguration::clearProxySettings() {
    for (const char* key : {"proxySet", "http.proxyHost", "http.proxyPort", "https.proxyHost", "https.proxyPort"}) {
        SystemProperties::remove(QString::fromLatin1(key));
    }
}

void BConfiguration::setProxyAuthenticaton(const QString& userName, const QString& password) {
    HttpClient::setProxyCredentials(userName, password);
}

// ---------------------------------------------------------------------------------

void BConfiguration::resetForTesting() {
    // The message bundle is left as it is; the other process-wide state is cleared below.
    instance.reset();
    inDeletionFlag = false;
    inCleanupFlag = false;
    syncMissedFlag = false;
    {
        QMutexLocker lock(&stateMutex);
        cachedVariant.reset();
        sourceResetter.reset();
    }
    clearProxySettings();
    HttpClient::setProxyCredentials(QString(), QString());
    // TZ goes back to its first recorded value, or is unset if it had none; forgetting the record
    // lets the next instance record afresh.
    if (originalTz) {
        if (*originalTz) qputenv("TZ", **originalTz);
        else qunsetenv("TZ");
        tzset();
        originalTz.reset();
    }
}

} // namespace brelvo
