#pragma once

// The kinds of entries that lists, combo boxes and check-box lists carry in their item
// data, so renderers can tell them apart.

#include "core/model/Tag.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/FreeBusyType.h"
#include "core/model/filter/FilterType.h"
#include "core/model/person/EventAttendee.h"
#include "core/model/person/RvPerson.h"
#include "core/util/RvOutlookFolder.h"

#include <QVariant>
#include <memory>

Q_DECLARE_METATYPE(brelvo::Tag)
Q_DECLARE_METATYPE(std::shared_ptr<brelvo::BrCalendar>)
Q_DECLARE_METATYPE(std::shared_ptr<brelvo::SyncSource>)
Q_DECLARE_METATYPE(brelvo::FilterType)
Q_DECLARE_METATYPE(brelvo::FreeBusyType)
Q_DECLARE_METATYPE(std::shared_ptr<brelvo::RvPerson>)
Q_DECLARE_METATYPE(std::shared_ptr<brelvo::EventAttendee>)
Q_DECLARE_METATYPE(std::shared_ptr<brelvo::RvOutlookFolder>)

namespace brelvo {

// The entry's value when it holds a T, else nothing.
template <typename T>
std::optional<T> entryAs(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<T>()) return value.value<T>();
    return std::nullopt;
}

} // namespace brelvo

namespace brelvo {

// The sources of a calendar that its list pictures count: every source that is not the
// local calendar and not shared, in list order.
inline AbstractCalendar::SourceList countedSources(const BrCalendar& calendar) {
    AbstractCalendar::SourceList counted;
    for (const auto& source : calendar.getSyncSources())
        if (source && source->getCalendarType() != CalendarType::LOCAL && !source->isShared()) counted.append(source);
    return counted;
}

} // namespace brelvo
