#pragma once

#include <QString>
#include <libical/ical.h>
#include <memory>

namespace brelvo {

// An owned libical component, freed with its subtree.
using IcalComponentPtr = std::shared_ptr<icalcomponent>;
IcalComponentPtr makeIcalComponentPtr(icalcomponent* component);

// A time zone met in an imported calendar, stored so it is known again after a restart:
// its TZID and a complete iCalendar text holding its VTIMEZONE.
class BrTimeZone {
public:
    BrTimeZone() = default;
    BrTimeZone(const QString& tzId, const QString& tzString) : tzId_(tzId), tzString_(tzString) {}

    const QString& getTzId() const { return tzId_; }
    void setTzId(const QString& tzId) { tzId_ = tzId; }
    const QString& getTzString() const { return tzString_; }
    void setTzString(const QString& tzString) { tzString_ = tzString; }

    // The first VTIMEZONE of the stored text (a free-standing copy), or null when the text
    // holds none. Throws std::runtime_error when the text is not iCalendar at all.
    IcalComponentPtr toVTimeZone() const;

private:
    QString tzId_;
    QString tzString_;
};

} // namespace brelvo
