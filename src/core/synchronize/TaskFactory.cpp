/*
 * Keeps one process-wide registry of per-kind task makers, reachability results and pass-start
 * steps in a State guarded by a single mutex. A pass calls testZovadivions to fill the
 * reachability table and startPass to run the pass-start steps, then createLoadTask or
 * createSaveTask for each source. Each create call filters by reachability, sync direction,
 * platform and registration before it asks the kind's maker for a task and wraps that task in a
 * future. Makers, tests and steps are copied out of the table and run after the lock is released,
 * so they may call back into the factory without deadlocking on the non-recursive mutex.
 */
#include "core/synchronize/TaskFactory.h"

#include "core/business/BConfiguration.h"
#include "core/model/calendar/SyncSource.h"
#include "core/synchronize/AbstractLoadTask.h"
#include "core/synchronize/AbstractSaveTask.h"
#include "core/util/Endpoints.h"
#include "core/util/HttpClient.h"

#include <QHash>
#include <log4cxx/logger.h>
#include <mutex>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("TaskFactory");

// One kind's makers and optional test, copied out whole so that callers can invoke them without
// the lock; an empty std::function means the part is absent.
struct Registration {
    TaskFactory::LoadMaker load;
    TaskFactory::SaveMaker save;
    TaskFactory::ReachabilityTest test;
};

// kinds and passStart are keyed by the CalendarType's int value. connectionReady holds the last
// test result per kind and has no entry until a test has run for that kind. initialised guards the
// one-time read of the platform flags.
struct State {
    std::mutex mutex;
    QHash<int, Registration> kinds;
    QHash<int, bool> connectionReady;
    QHash<int, std::function<void()>> passStart;
    bool initialised = false;
    bool isWindows = false;
    bool isMac = false;
};

// A function-local static, so the state is built on first use whatever order the files' statics
// are initialised in.
State& state() {
    static State s;
    return s;
}

// Any exception from looking up or probing the endpoint counts as unreachable, so a test built on
// this never throws.
bool probe(const char* endpoint) {
    try {
        return HttpClient::probe(Endpoints::get(QString::fromLatin1(endpoint)), 1000);
    } catch (...) {
        return false;
    }
}

// The fallback testZovadivions uses for kinds that registered no test of their own; only GOOGLE
// and HUB cost a network probe.
bool builtInTest(CalendarType kind) {
    switch (kind) {
    case CalendarType::GOOGLE: return probe("google.home");
    case CalendarType::HUB: return probe("brelvo.website");
    default: return true;
    }
}

// Reads the platform flags on first use; true when this call did it.
bool initialisePlatformFlags() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The flag is checked and set under the lock, so when two first calls race, only one reads the
    // flags and gets true.
    if (s.initialised) return false;
    s.initialised = true;
    s.isWindows = BConfiguration::isWindows();
    s.isMac = BConfiguration::isMac();
    return true;
}

// First use: platform flags once, then one reachability test.
void ensureInitialised() {
    // Runs outside the lock because testZovadivions takes the mutex itself for each kind. The test
    // runs only when no earlier call, including startPass, has read the flags.
    if (initialisePlatformFlags()) TaskFactory::testZovadivions();
}

// The registration of the kind when the source may get a task of that kind on this
// platform; none otherwise. MULTISYNC throws.
std::optional<Registration> registrationFor(CalendarType kind) {
    // Checked before anything else, so MULTISYNC throws even if it was registered.
    if (kind == CalendarType::MULTISYNC) throw std::logic_error("Not implemented");
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // LOCAL never gets a task, even when a maker was registered for it.
    if (kind == CalendarType::LOCAL) return std::nullopt;
    if (kind == CalendarType::OUTLOOK && !s.isWindows) return std::nullopt;
    if (kind == CalendarType::APPLE_ICAL && !s.isMac) return std::nullopt;
    auto it = s.kinds.constFind(static_cast<int>(kind));
    if (it == s.kinds.constEnd()) return std::nullopt;
    // Returns a copy, so the makers run after the lock is released.
    return *it;
}

// A kind that has never been tested, such as one missing from the test order, counts as not ready.
bool ready(CalendarType kind) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.connectionReady.value(static_cast<int>(kind), false);
}

} // namespace

// insert replaces an earlier registration of the same kind. connectionReady is left as it is, so a
// test registered after testZovadivions has run counts only from its next call.
void TaskFactory::registerKind(CalendarType kind, LoadMaker load, SaveMaker save, ReachabilityTest test) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.kinds.insert(static_cast<int>(kind), Registration{std::move(load), std::move(save), std::move(test)});
}

// The checks run in a fixed order: null source or no type, MULTISYNC, reachability, direction,
// then platform and registration. An unreachable kind is logged even for an EXPORT source. The
// maker runs on the calling thread, while task->call() runs only when the future is run; the
// future keeps the task alive through the captured shared pointer.
std::shared_ptr<TaskFactory::LoadFuture> TaskFactory::createLoadTask(const std::shared_ptr<SyncSource>& source) {
    // The first create call may block here on the reachability probes.
    ensureInitialised();
    if (!source || !source->getCalendarType()) return nullptr;
    const CalendarType kind = *source->getCalendarType();
    if (kind == CalendarType::MULTISYNC) throw std::logic_error("Not implemented");
    if (!ready(kind)) {
        LOG4CXX_DEBUG(logger, "Unable to establish connection to calendar '" << source->getName().toStdString() << "'");
        return nullptr;
    }
    // Export-only sources are only written, so they get no load task.
    if (source->getSyncType() == SyncType::EXPORT) return nullptr;
    const auto registration = registrationFor(kind);
    // A kind registered with an empty load maker gets no load task.
    if (!registration || !registration->load) return nullptr;
    std::shared_ptr<AbstractLoadTask> task = registration->load(source);
    if (!task) return nullptr;
    LOG4CXX_DEBUG(logger, "Create load task for calendar '" << source->getName().toStdString() << "'");
    return std::make_shared<LoadFuture>([task] { return task->call(); });
}

// Follows createLoadTask's order, with IMPORT in place of EXPORT and the ICAL rule before the
// lookup. The future reads getRefused only after call() has returned.
std::shared_ptr<TaskFactory::SaveFuture> TaskFactory::createSaveTask(const std::shared_ptr<SyncSource>& source,
                                                                     const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
    ensureInitialised();
    if (!source || !source->getCalendarType()) return nullptr;
    const CalendarType kind = *source->getCalendarType();
    if (kind == CalendarType::MULTISYNC) throw std::logic_error("Not implemented");
    if (!ready(kind)) {
        LOG4CXX_DEBUG(logger, "Unable to establish connection to calendar: " << source->getName().toStdString());
        return nullptr;
    }
    if (source->getSyncType() == SyncType::IMPORT) return nullptr;
    // iCalendar files and feeds are read-only whatever a registration says.
    if (kind == CalendarType::ICAL) return nullptr;
    const auto registration = registrationFor(kind);
    if (!registration || !registration->save) return nullptr;
    std::shared_ptr<AbstractSaveTask> task = registration->save(source, events, action);
    if (!task) return nullptr;
    LOG4CXX_DEBUG(logger, "Create save task for calendar '" << source->getName().toStdString() << "'");
    return std::make_shared<SaveFuture>([task] {
        task->call();
        return task->getRefused();
    });
}

// Replaces any earlier step for the same kind.
void TaskFactory::registerPassStart(CalendarType kind, std::function<void()> step) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.passStart.insert(static_cast<int>(kind), std::move(step));
}

// The platform flags are read first because they decide which steps run. Unlike the create calls,
// this never starts a reachability test.
void TaskFactory::startPass() {
    initialisePlatformFlags();
    QList<std::pair<int, std::function<void()>>> steps;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // QHash order is unspecified, so steps of different kinds run in no fixed order.
        for (auto it = s.passStart.cbegin(); it != s.passStart.cend(); ++it) {
            const auto kind = static_cast<CalendarType>(it.key());
            if (kind == CalendarType::OUTLOOK && !s.isWindows) continue;
            if (kind == CalendarType::APPLE_ICAL && !s.isMac) continue;
            steps.append({it.key(), it.value()});
        }
    }
    // The steps run on a copy made under the lock, so a step may register with or query the
    // factory.
    for (const auto& [kind, step] : steps) {
        try {
            step();
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, "Pass start of kind " << kind << " failed: " << e.what());
        }
    }
}

// Each kind is tested without the lock held and its result stored right after, so while the loop
// runs, isConnectionReady can show a mix of fresh and old results.
void TaskFactory::testZovadivions() {
    // GOOGLE and HUB first (the probes), then the kinds that are always ready.
    static const CalendarType order[] = {CalendarType::GOOGLE, CalendarType::HUB, CalendarType::ICAL, CalendarType::OUTLOOK,
                                         CalendarType::LOCAL, CalendarType::THIRTY_BOXES, CalendarType::APPLE_ICAL};
    initialisePlatformFlags();
    for (CalendarType kind : order) {
        ReachabilityTest test;
        {
            State& s = state();
            std::lock_guard<std::mutex> lock(s.mutex);
            auto it = s.kinds.constFind(static_cast<int>(kind));
            // An empty test leaves the built-in fallback in charge.
            if (it != s.kinds.constEnd()) test = it->test;
        }
        bool result = false;
        try {
            result = test ? test() : builtInTest(kind);
        } catch (...) {
            // A test that throws counts as unreachable.
            result = false;
        }
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        s.connectionReady.insert(static_cast<int>(kind), result);
    }
}

// Returns none for any kind that has not been tested yet, which covers MULTISYNC because it is not
// in the test order.
std::optional<bool> TaskFactory::isConnectionReady(CalendarType kind) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.connectionReady.constFind(static_cast<int>(kind));
    if (it == s.connectionReady.constEnd()) return std::nullopt;
    return *it;
}

// Clearing initialised as well means the next create call reads the platform flags and runs the
// tests again.
void TaskFactory::resetForTesting() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.kinds.clear();
    s.connectionReady.clear();
    s.passStart.clear();
    s.initialised = false;
    s.isWindows = false;
    s.isMac = false;
}

} // namespace brelvo
