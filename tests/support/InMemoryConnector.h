#pragma once

#include "core/dao/util/DataAccessAction.h"
#include "core/model/calendar/CalendarType.h"
#include "core/synchronize/SyncEvent.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>

namespace brelvo {
class Event;
class SyncSource;
} // namespace brelvo

namespace brelvo::test {

// One fake outside calendar: the changes its next load reports, what was written to it,
// and the faults to inject.
struct FakeCalendar {
    std::mutex mutex;
    QList<SyncEvent> changes;          // handed out (and kept) by every load
    bool failOnLoad = false;           // the load raises
    bool returnNothing = false;        // the load returns an empty list
    int failOnSave = 0;                // the n-th save task (from 1) raises; 0: never
    QStringList refuseDeleting;        // item ids whose deletion is refused one by one
    int loads = 0;
    int saves = 0;
    // Every save task run, in order: the action and the events it carried.
    QList<QPair<DataAccessAction, QList<std::shared_ptr<Event>>>> written;
    // The items the calendar holds after the saves: item id -> event name.
    QMap<QString, QString> items;
    int nextItem = 0;
};

// A source kind served from memory, for tests of the engine: registers load and save
// tasks for `kind` with TaskFactory (always reachable). Sources are matched to their
// fake calendar by name.
class InMemoryConnector {
public:
    static void install(CalendarType kind = CalendarType::THIRTY_BOXES);
    // The fake calendar of the source named `name`, created on first use.
    static std::shared_ptr<FakeCalendar> calendar(const QString& name);
    // Forgets every fake calendar (TaskFactory is reset by the store fixture).
    static void reset();
};

} // namespace brelvo::test
