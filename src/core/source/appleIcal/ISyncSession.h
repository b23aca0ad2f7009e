#pragma once

#include "core/model/event/BrTimeZone.h"

#include <QList>

namespace brelvo {

// A read-only session of the Apple iCal bridge.
class ISyncSession {
public:
    virtual ~ISyncSession() = default;

    // Every calendar as a VCALENDAR whose X- properties ("X-TITLE", "X-RECORD-ID",
    // "X-BRELVO-LOCAL-ID", "X-READONLY", "X-COLOR") describe it and whose VEVENTs are its
    // events. The components are the caller's own copies. Raises ISyncException.
    virtual QList<IcalComponentPtr> listAllCalendars() = 0;
};

} // namespace brelvo
