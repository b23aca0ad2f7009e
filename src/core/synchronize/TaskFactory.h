#pragma once

#include "core/dao/util/DataAccessAction.h"
#include "core/model/calendar/CalendarType.h"
#include "core/synchronize/FutureTask.h"
#include "core/synchronize/SyncEvent.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace brelvo {

class AbstractLoadTask;
class AbstractSaveTask;
class Event;
class SyncSource;

// The only maker of connector tasks. The core knows no connector: each source kind
// registers its load and save task makers (and, where it needs one, its reachability
// test) at start-up. The factory decides which source gets a task at all: reachability,
// direction, platform, and the kinds that are never written.
class TaskFactory {
public:
    using LoadMaker = std::function<std::shared_ptr<AbstractLoadTask>(const std::shared_ptr<SyncSource>&)>;
    using SaveMaker = std::function<std::shared_ptr<AbstractSaveTask>(const std::shared_ptr<SyncSource>&, const QList<std::shared_ptr<Event>>&, DataAccessAction)>;
    using ReachabilityTest = std::function<bool()>;
    using LoadFuture = FutureTask<QList<SyncEvent>>;
    // Yields the events the source refused (AbstractSaveTask::getRefused).
    using SaveFuture = FutureTask<QList<std::shared_ptr<Event>>>;

    // Registers (or replaces) the tasks of one kind. A missing save maker: the kind is
    // read-only. A missing test: the kind's built-in test (a probe of the Google or the
    // maker's home page for GOOGLE and HUB, ready for the others).
    static void registerKind(CalendarType kind, LoadMaker load, SaveMaker save, ReachabilityTest test = {});

    // A task for the source, or null: kind not reachable (debug line), EXPORT source,
    // kind without tasks (LOCAL, not registered, OUTLOOK off Windows, APPLE_ICAL off Mac).
    // MULTISYNC throws std::logic_error("Not implemented").
    static std::shared_ptr<LoadFuture> createLoadTask(const std::shared_ptr<SyncSource>& source);
    // The same for writing: IMPORT sources and the read-only kinds (ICAL, LOCAL) get none.
    static std::shared_ptr<SaveFuture> createSaveTask(const std::shared_ptr<SyncSource>& source,
                                                      const QList<std::shared_ptr<Event>>& events, DataAccessAction action);

    // A step a kind runs at the start of every pass, before its tasks are made (dropping
    // what the kind cached during the previous pass). Runs only where the kind's tasks run.
    static void registerPassStart(CalendarType kind, std::function<void()> step);
    // Runs the registered pass-start steps; the pass calls it once it chose its sources.
    static void startPass();

    // Refreshes which kinds can be reached now; the pass calls it at its start.
    static void testZovadivions();
    // Whether the last test found the kind reachable; none for MULTISYNC.
    static std::optional<bool> isConnectionReady(CalendarType kind);

    // Tests: forget registrations, pass-start steps, reachability and the platform flags.
    static void resetForTesting();
};

} // namespace brelvo
