#pragma once

#include <QDate>
#include <QString>
#include <QTimeZone>
#include <libical/ical.h>
#include <memory>

namespace brelvo {

class ICalTextComponent;

// The zone in which iCalendar date-times are read: a named zone (a VTIMEZONE carried by
// the calendar, else libical's built-in zone of that id), UTC, or floating, which this
// program reads in the process's default time zone.
class ICalZone {
public:
    enum class Kind { FLOATING, UTC, NAMED };

    ICalZone() = default; // floating, read in the process's default zone at each use
    // Floating, read in `local` (saves looking the default zone up on every call).
    static ICalZone floating(const QTimeZone& local);
    static ICalZone utc();

    // The zone `tzid` names: a VTIMEZONE of `calendar` with that TZID first, then libical's
    // built-in zones ("UTC" and "GMT" are UTC). Invalid (isValid false) when unknown.
    static ICalZone resolve(const QString& tzid, const ICalTextComponent* calendar = nullptr);
    // Only a VTIMEZONE of `calendar` with that TZID; invalid when it has none.
    static ICalZone fromCalendar(const QString& tzid, const ICalTextComponent& calendar);
    // A zone owned elsewhere (a registry) that outlives this object; invalid for nullptr,
    // except that "UTC" and "GMT" always give UTC.
    static ICalZone fromLibical(const QString& tzid, icaltimezone* zone);

    bool isValid() const { return kind_ != Kind::NAMED || zone_ != nullptr; }
    Kind kind() const { return kind_; }
    bool isUtc() const { return kind_ == Kind::UTC; }
    bool isFloating() const { return kind_ == Kind::FLOATING; }
    const QString& tzid() const { return tzid_; }
    // libical's zone (the UTC zone for UTC); nullptr for floating.
    icaltimezone* zone() const;

    // The instant (ms since 1970 UTC) at which this zone's clock reads `local`
    // (a date reads as its midnight).
    qint64 toMSecs(const icaltimetype& local) const;
    // This zone's clock reading at `msecs` (seconds precision), as a date when `asDate`.
    icaltimetype fromMSecs(qint64 msecs, bool asDate = false) const;
    // Total UTC offset in seconds at the instant.
    int offsetSeconds(qint64 msecs) const;

private:
    Kind kind_ = Kind::FLOATING;
    QString tzid_;
    std::shared_ptr<icaltimezone> zone_;
    QTimeZone local_;
};

} // namespace brelvo
