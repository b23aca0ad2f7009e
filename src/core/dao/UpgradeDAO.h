#pragma once

#include "core/model/ProductVersion.h"

namespace brelvo {

// The data steps of the version ladder and the defaults of a new store, run once at
// start by the upgrade service. Steps that only tidy up ignore the errors of their
// statements; the data copies raise theirs.
class UpgradeDAO {
public:
    virtual ~UpgradeDAO() = default;
    // Swaps the "type" and "status" columns of every attendee row.
    virtual void fixAttendees() = 0;
    // Default settings and the three Facebook tags of a new store.
    virtual void installDefault(ProductVersion version) = 0;
    // Removes the events and then the calendars marked deleted.
    virtual void purgeDeletedCalendars() = 0;
    virtual void upgradeV150(ProductVersion version) = 0;
    virtual void upgradeV160() = 0;
    virtual void upgradeV163() = 0;
    virtual void upgradeV170() = 0;
    virtual void upgradeV190() = 0;
    virtual void upgradeV200() = 0;
};

} // namespace brelvo
