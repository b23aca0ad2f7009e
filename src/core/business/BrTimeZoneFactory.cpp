/*
 * Keeps a TZID-keyed registry of time zones, each held both as a QTimeZone and as a libical zone.
 * buildEntry checks a VTIMEZONE, clones it into a libical zone and picks a matching platform zone.
 * put stores the result under a mutex, replacing any earlier entry with that TZID. Lookups try the
 * registry first and then fall back to the platform or libical's built-in zones. When storing is
 * on, the constructor reloads the stored zones, and addTimeZone saves each new zone before
 * registering it.
 */
#include "core/business/BrTimeZoneFactory.h"

#include "core/dao/TimeZoneDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"

#include <QDate>
#include <algorithm>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BrTimeZoneFactory");
// Created by the first getInstance call, whose flag is kept; the argument of later calls is
// ignored.
std::unique_ptr<BrTimeZoneFactory> singleton;

// Empty when the component lacks a TZID property or its value.
QString tzidOf(const icalcomponent* vtimezone) {
    icalproperty* prop = icalcomponent_get_first_property(const_cast<icalcomponent*>(vtimezone), ICAL_TZID_PROPERTY);
    if (!prop) return QString();
    const char* value = icalproperty_get_tzid(prop);
    return value ? QString::fromUtf8(value) : QString();
}

// True once any STANDARD or DAYLIGHT sub-component carries a TZOFFSETTO, so a zone with no offset
// at all is refused.
bool hasObservance(const icalcomponent* vtimezone) {
    auto* c = const_cast<icalcomponent*>(vtimezone);
    for (icalcomponent* sub = icalcomponent_get_first_component(c, ICAL_ANY_COMPONENT); sub;
         sub = icalcomponent_get_next_component(c, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(sub);
        if ((kind == ICAL_XSTANDARD_COMPONENT || kind == ICAL_XDAYLIGHT_COMPONENT) &&
            icalcomponent_get_first_property(sub, ICAL_TZOFFSETTO_PROPERTY)) {
            return true;
        }
    }
    return false;
}

// Milliseconds below a second are dropped. The result is in seconds, and the daylight flag is
// discarded.
int offsetAtUtc(icaltimezone* zone, qint64 utcMillis) {
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(utcMillis, Qt::UTC);
    icaltimetype tt = icaltime_null_time();
    tt.year = utc.date().year();
    tt.month = utc.date().month();
    tt.day = utc.date().day();
    tt.hour = utc.time().hour();
    tt.minute = utc.time().minute();
    tt.second = utc.time().second();
    tt.zone = icaltimezone_get_utc_timezone();
    int isDaylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone, &tt, &isDaylight);
}

// A platform zone for the TZID: the zone itself, the zone a Windows name stands for, or a
// zone fixed at the component's standard offset (the smaller of the winter and summer offsets).
QTimeZone platformZone(const QString& tzId, icaltimezone* ical) {
    const QByteArray id = tzId.toUtf8();
    if (QTimeZone::isTimeZoneIdAvailable(id)) return QTimeZone(id);
    const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(id);
    if (!iana.isEmpty() && QTimeZone::isTimeZoneIdAvailable(iana)) return QTimeZone(iana);
    // The fallback: for a zone at +3600 in January and +7200 in July, standard is 3600, giving a
    // fixed zone without daylight saving. Taking the minimum also works south of the equator, and
    // only the current year's rules are sampled.
    const int year = QDate::currentDate().year();
    const qint64 january = QDateTime(QDate(year, 1, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    const qint64 july = QDateTime(QDate(year, 7, 15), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    const int standard = std::min(offsetAtUtc(ical, january), offsetAtUtc(ical, july));
    return QTimeZone(id, standard, tzId, tzId);
}

} // namespace

// The plain form turns storing on.
BrTimeZoneFactory& BrTimeZoneFactory::getInstance() { return getInstance(true); }

BrTimeZoneFactory& BrTimeZoneFactory::getInstance(bool persist) {
    if (!singleton) singleton.reset(new BrTimeZoneFactory(persist));
    return *singleton;
}

void BrTimeZoneFactory::resetForTesting() { singleton.reset(); }

// Without storing, timeZoneDAO_ stays null; the add methods test persistTimeZones_ before touching
// it.
BrTimeZoneFactory::BrTimeZoneFactory(bool persist) : persistTimeZones_(persist) {
    if (!persist) return;
    ApplicationContext* context = AppContextManager::getContext();
    if (!context) throw std::logic_error("The store context is not set");
    timeZoneDAO_ = context->getBean<TimeZoneDAO>("timeZoneDAOTarget");
    // Each stored zone is rebuilt and put directly, not saved again. A broken row is only logged
    // at debug level, so it never stops start-up.
    for (const BrTimeZone& stored : timeZoneDAO_->loadTimeZones()) {
        try {
            IcalComponentPtr component = stored.toVTimeZone();
            if (!component) throw std::invalid_argument("no VTIMEZONE");
            put(buildEntry(component.get()));
        } catch (const std::exception&) {
            LOG4CXX_DEBUG(logger, "Unable to resolve timzone '" << stored.getTzId().toStdString() << "'");
        }
    }
}

std::pair<QString, BrTimeZoneFactory::Entry> BrTimeZoneFactory::buildEntry(const icalcomponent* vtimezone) {
    // Checks run in order: component kind, then TZID, then offsets. Each failure throws
    // invalid_argument.
    if (!vtimezone || icalcomponent_isa(const_cast<icalcomponent*>(vtimezone)) != ICAL_VTIMEZONE_COMPONENT) {
        throw std::invalid_argument("Not a VTIMEZONE component");
    }
    const QString tzId = tzidOf(vtimezone);
    if (tzId.isEmpty()) throw std::invalid_argument("The VTIMEZONE has no TZID");
    if (!hasObservance(vtimezone)) throw std::invalid_argument("The VTIMEZONE '" + tzId.toStdString() + "' has no offsets");
    // Cloned so the caller's component is untouched. On success the libical zone owns the clone
    // and the deleter frees both. On failure the clone was not taken, so it is freed here.
    icalcomponent* copy = icalcomponent_new_clone(const_cast<icalcomponent*>(vtimezone));
    std::shared_ptr<icaltimezone> ical(icaltimezone_new(), [](icaltimezone* z) { icaltimezone_free(z, 1); });
    if (!icaltimezone_set_component(ical.get(), copy)) {
        icalcomponent_free(copy);
        throw std::invalid_argument("The VTIMEZONE '" + tzId.toStdString() + "' cannot be read");
    }
    Entry entry{platformZone(tzId, ical.get()), ical};
    return {tzId, std::move(entry)};
}

void BrTimeZoneFactory::put(std::pair<QString, Entry> entry) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Adding an existing TZID again replaces the earlier entry.
    registered_.insert_or_assign(entry.first, std::move(entry.second));
}

std::optional<QTimeZone> BrTimeZoneFactory::getTimeZone(const QString& tzId) const {
    if (tzId.isEmpty()) return std::nullopt;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = registered_.find(tzId);
        if (it != registered_.end()) return it->second.zone;
    }
    // Unlike platformZone, no Windows-name mapping is tried for unregistered ids.
    const QByteArray id = tzId.toUtf8();
    if (QTimeZone::isTimeZoneIdAvailable(id)) return QTimeZone(id);
    return std::nullopt;
}

icaltimezone* BrTimeZoneFactory::getIcalTimeZone(const QString& tzId) const {
    if (tzId.isEmpty()) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = registered_.find(tzId);
    if (it != registered_.end()) return it->second.ical.get();
    // "UTC" is mapped by hand; other ids go to libical's built-in lookup, which can return null.
    if (tzId == QLatin1String("UTC")) return icaltimezone_get_utc_timezone();
    return icaltimezone_get_builtin_timezone(tzId.toUtf8().constData());
}

std::optional<int> BrTimeZoneFactory::offsetFromUtc(const QString& tzId, qint64 utcMillis) const {
    {
        // This block releases the lock before getTimeZone locks again, since std::mutex is not
        // recursive.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = registered_.find(tzId);
        // libical expands the zone's changes lazily inside the zone object: keep that under the lock.
        if (it != registered_.end()) return offsetAtUtc(it->second.ical.get(), utcMillis);
    }
    // For registered zones the exact libical rules answer above, not the fixed-offset QTimeZone.
    const std::optional<QTimeZone> zone = getTimeZone(tzId);
    if (!zone) return std::nullopt;
    return zone->offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMillis, Qt::UTC));
}

void BrTimeZoneFactory::addTimeZone(const BrTimeZone& zone) {
    IcalComponentPtr component = zone.toVTimeZone();
    if (!component) throw std::invalid_argument("The time zone '" + zone.getTzId().toStdString() + "' holds no VTIMEZONE");
    // The entry is built before saving, so an unusable zone is never stored. Saving comes before
    // put, so a failed save registers nothing.
    auto entry = buildEntry(component.get());
    if (persistTimeZones_) timeZoneDAO_->saveTimeZone(zone);
    put(std::move(entry));
}

void BrTimeZoneFactory::addTimeZone(const icalcomponent* vtimezone) {
    auto entry = buildEntry(vtimezone);
    if (persistTimeZones_) timeZoneDAO_->saveTimeZone(wrap(vtimezone));
    put(std::move(entry));
}

void BrTimeZoneFactory::registerTimeZone(const icalcomponent* vtimezone) { put(buildEntry(vtimezone)); }

BrTimeZone BrTimeZoneFactory::wrap(const icalcomponent* vtimezone) {
    const QString tzId = tzidOf(vtimezone);
    if (tzId.isEmpty()) throw std::invalid_argument("The VTIMEZONE has no TZID");
    // The returned buffer belongs to the caller; it is copied and then freed.
    char* text = icalcomponent_as_ical_string_r(const_cast<icalcomponent*>(vtimezone));
    QString body = QString::fromUtf8(text);
    free(text);
    while (body.endsWith(QLatin1Char('\n')) || body.endsWith(QLatin1Char('\r'))) body.chop(1);
    return BrTimeZone(tzId, QStringLiteral("BEGIN:VCALENDAR\r\n") + body + QStringLiteral("\r\nEND:VCALENDAR"));
}

} // namespace brelvo
