#pragma once

#include "core/model/event/BrTimeZone.h"

#include <QList>

namespace brelvo {

// Reads and writes the stored time zones of the "TimeZone" table.
class TimeZoneDAO {
public:
    virtual ~TimeZoneDAO() = default;
    virtual QList<BrTimeZone> loadTimeZones() = 0;
    // Inserts the zone, or replaces the row with the same identifier.
    virtual void saveTimeZone(const BrTimeZone& zone) = 0;
};

} // namespace brelvo
