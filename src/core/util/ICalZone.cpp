/*
 * Converts between iCalendar clock readings and instants in milliseconds since 1970 for one zone.
 * The factories build the zone, and resolve looks first for a VTIMEZONE in the calendar, then for
 * libical's built-in zones, treating "UTC" and "GMT" as UTC. When a libical zone is held, toMSecs,
 * fromMSecs and offsetSeconds go through libical. Otherwise they go through QDateTime in the given
 * QTimeZone, or DateUtils::defaultZone when none was given, and this includes a NAMED zone that
 * found nothing.
 */
#include "core/util/ICalZone.h"

#include "core/util/DateUtils.h"
#include "core/util/ICalTextComponent.h"

#include <QDateTime>
#include <QTimeZone>

namespace brelvo {
namespace {

// Tries the id first as a built-in zone's location, then as a built-in TZID; the zones returned
// belong to libical, not to the caller.
icaltimezone* builtin(const QString& tzid) {
    const QByteArray id = tzid.toUtf8();
    if (icaltimezone* z = icaltimezone_get_builtin_timezone(id.constData())) return z;
    if (icaltimezone* z = icaltimezone_get_builtin_timezone_from_tzid(id.constData())) return z;
    return nullptr;
}

// Parses the VTIMEZONE's text again through libical to build a zone this object owns; the deleter
// frees the zone together with its data.
std::shared_ptr<icaltimezone> fromComponent(const ICalTextComponent& vtimezone) {
    const QByteArray text = vtimezone.toString().toUtf8();
    icalcomponent* component = icalparser_parse_string(text.constData());
    if (!component) return nullptr;
    // Text that parses to some other kind of component is rejected.
    if (icalcomponent_isa(component) != ICAL_VTIMEZONE_COMPONENT) {
        icalcomponent_free(component);
        return nullptr;
    }
    icaltimezone* zone = icaltimezone_new();
    // On failure both are freed here; on success the component is not freed, since the zone now
    // holds it.
    if (!icaltimezone_set_component(zone, component)) {
        icalcomponent_free(component);
        icaltimezone_free(zone, 1);
        return nullptr;
    }
    return std::shared_ptr<icaltimezone>(zone, [](icaltimezone* z) { icaltimezone_free(z, 1); });
}

} // namespace

ICalZone ICalZone::utc() {
    ICalZone z;
    z.kind_ = Kind::UTC;
    z.tzid_ = QStringLiteral("UTC");
    return z;
}

ICalZone ICalZone::floating(const QTimeZone& local) {
    ICalZone z;
    z.local_ = local;
    return z;
}

ICalZone ICalZone::fromCalendar(const QString& tzid, const ICalTextComponent& calendar) {
    ICalZone z;
    z.kind_ = Kind::NAMED;
    z.tzid_ = tzid;
    for (const auto& child : calendar.components()) {
        if (!child.hasName(QStringLiteral("VTIMEZONE"))) continue;
        const auto* id = child.property(QStringLiteral("TZID"));
        if (!id || id->value().trimmed() != tzid) continue;
        // A TZID that matches but fails to build leaves zone_ null, and the search goes on to the
        // next VTIMEZONE; with none left the result is invalid.
        z.zone_ = fromComponent(child);
        if (z.zone_) return z;
    }
    return z;
}

ICalZone ICalZone::fromLibical(const QString& tzid, icaltimezone* zone) {
    // The tzid is kept as written, so "gmt" stays "gmt" while the kind becomes UTC.
    if (tzid.compare(QStringLiteral("UTC"), Qt::CaseInsensitive) == 0
        || tzid.compare(QStringLiteral("GMT"), Qt::CaseInsensitive) == 0) {
        ICalZone u = utc();
        u.tzid_ = tzid;
        return u;
    }
    ICalZone z;
    z.kind_ = Kind::NAMED;
    z.tzid_ = tzid;
    // The no-op deleter leaves the zone to its owner; with nullptr the result stays NAMED and
    // invalid.
    if (zone) z.zone_ = std::shared_ptr<icaltimezone>(zone, [](icaltimezone*) {});
    return z;
}

ICalZone ICalZone::resolve(const QString& tzid, const ICalTextComponent* calendar) {
    if (calendar) {
        ICalZone z = fromCalendar(tzid, *calendar);
        if (z.isValid()) return z;
    }
    // Also reached when the calendar has the TZID but its VTIMEZONE cannot be built.
    return fromLibical(tzid, builtin(tzid));
}

icaltimezone* ICalZone::zone() const {
    if (kind_ == Kind::UTC) return icaltimezone_get_utc_timezone();
    return zone_.get();
}

qint64 ICalZone::toMSecs(const icaltimetype& local) const {
    // Also reached for a NAMED zone with no libical zone, which is then read like a floating one.
    if (kind_ == Kind::FLOATING || !zone()) {
        const QDate date(local.year, local.month, local.day);
        const QTime time = local.is_date ? QTime(0, 0) : QTime(local.hour, local.minute, local.second);
        return QDateTime(date, time, local_.isValid() ? local_ : DateUtils::defaultZone()).toMSecsSinceEpoch();
    }
    icaltimetype t = local;
    // Clearing the zone makes libical read the fields as a clock reading in zone(), not in any
    // zone they carry.
    t.zone = nullptr;
    return static_cast<qint64>(icaltime_as_timet_with_zone(t, zone())) * 1000;
}

icaltimetype ICalZone::fromMSecs(qint64 msecs, bool asDate) const {
    // Rounds down to whole seconds, also before 1970: -1500 ms gives -2 s, not -1 s, so the
    // reading never lies after the instant.
    const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
    if (kind_ == Kind::FLOATING || !zone()) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(seconds * 1000, local_.isValid() ? local_ : DateUtils::defaultZone());
        icaltimetype t = icaltime_null_time();
        t.year = local.date().year();
        t.month = local.date().month();
        t.day = local.date().day();
        if (asDate) t.is_date = 1;
        else {
            t.hour = local.time().hour();
            t.minute = local.time().minute();
            t.second = local.time().second();
        }
        return t;
    }
    icaltimetype t = icaltime_from_timet_with_zone(static_cast<time_t>(seconds), asDate ? 1 : 0, zone());
    // Returned without a zone pointer, in the same form that toMSecs expects as input.
    t.zone = nullptr;
    return t;
}

int ICalZone::offsetSeconds(qint64 msecs) const {
    if (kind_ == Kind::FLOATING || !zone())
        return QDateTime::fromMSecsSinceEpoch(msecs, local_.isValid() ? local_ : DateUtils::defaultZone()).offsetFromUtc();
    // Truncates toward zero to whole seconds, then asks libical for the offset at that UTC
    // instant; the daylight flag is dropped.
    icaltimetype t = icaltime_from_timet_with_zone(static_cast<time_t>(msecs / 1000), 0, icaltimezone_get_utc_timezone());
    int daylight = 0;
    return icaltimezone_get_utc_offset_of_utc_time(zone(), &t, &daylight);
}

} // namespace brelvo
