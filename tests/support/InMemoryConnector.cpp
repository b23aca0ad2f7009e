/*
 * Provides a source kind served from memory. `install` registers a load task, a save task and a
 * reachability check with TaskFactory. Both tasks find their FakeCalendar by the source's name in
 * a process-wide registry that has its own mutex. Loads hand out the fake's scripted changes.
 * Saves record each run and keep the fake's item map in step. Tests script and inspect a fake
 * through the same shared pointer and lock its mutex when they do.
 */
#include "support/InMemoryConnector.h"

#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/synchronize/AbstractLoadTask.h"
#include "core/synchronize/AbstractSaveTask.h"
#include "core/synchronize/TaskFactory.h"

#include <stdexcept>

namespace brelvo::test {
namespace {

std::mutex registryMutex;
QMap<QString, std::shared_ptr<FakeCalendar>> registry;

class InMemoryLoadTask : public AbstractLoadTask {
public:
    explicit InMemoryLoadTask(std::shared_ptr<SyncSource> source) : AbstractLoadTask(std::move(source), "InMemoryLoadTask") {}
    QList<SyncEvent> call() override {
        auto fake = InMemoryConnector::calendar(syncSource->getName());
        std::lock_guard<std::mutex> lock(fake->mutex);
        // The load is counted before the fault checks, so a failing or empty load still counts.
        ++fake->loads;
        if (fake->failOnLoad) throw std::runtime_error("injected load failure");
        if (fake->returnNothing) return {};
        // The action log is sized to the number of changes and advanced once per change handed
        // out.
        initActionLog(static_cast<int>(fake->changes.size()));
        QList<SyncEvent> result;
        // Each change is copied, so setting the source touches only the copy handed out, and the
        // loading source is attached afresh on every load.
        for (SyncEvent change : fake->changes) {
            countActionLog();
            if (!change.getSource()) change.setSource(syncSource);
            result.append(change);
        }
        return result;
    }
};

class InMemorySaveTask : public AbstractSaveTask {
public:
    InMemorySaveTask(std::shared_ptr<SyncSource> source, EventList list, DataAccessAction kind)
        : AbstractSaveTask(std::move(source), std::move(list), kind, "InMemorySaveTask") {}

protected:
    // Create, remove and update all go through `write`; the task's `action` tells them apart.
    void create(const EventList& list) override { write(list); }
    void remove(const EventList& list) override { write(list); }
    void update(const EventList& list) override { write(list); }

private:
    void write(const EventList& list) {
        auto fake = InMemoryConnector::calendar(syncSource->getName());
        {
            std::lock_guard<std::mutex> lock(fake->mutex);
            ++fake->saves;
            // The run is counted before the check. With failOnSave 2, the second save task raises
            // and leaves nothing in `written`. Because `saves` is at least 1 here, 0 never
            // matches.
            if (fake->failOnSave == fake->saves) throw std::runtime_error("injected save failure");
            fake->written.append({action, list});
            // Like a real calendar: created items get an id, every item written is synchronised
            // at its last change.
            for (const auto& event : list) {
                EventSource* link = event->getEventSourceOnCalendar(*syncSource);
                // Events with no link to this source leave the fake's items unchanged.
                if (!link) continue;
                if (action == DataAccessAction::DELETE) {
                    // A refused deletion keeps the item in `items`.
                    if (fake->refuseDeleting.contains(link->getSourceString())) {
                        refuse(event);
                    } else {
                        fake->items.remove(link->getSourceString());
                    }
                    continue;
                }
                // New items get ids "<source name>-<n>". For a source named S the ids are S-1,
                // then S-2, counted per fake.
                if (link->getSourceString().isEmpty()) link->setSourceString(QStringLiteral("%1-%2").arg(syncSource->getName()).arg(++fake->nextItem));
                link->setEventLastSynchronized(event->getLastModifiedDate());
                fake->items.insert(link->getSourceString(), event->getName());
            }
        }
        // This runs after the fake's lock is released and is skipped for deletions.
        if (action != DataAccessAction::DELETE) updateEvents(list);
    }
};

} // namespace

void InMemoryConnector::install(CalendarType kind) {
    TaskFactory::registerKind(
        kind, [](const std::shared_ptr<SyncSource>& source) { return std::make_shared<InMemoryLoadTask>(source); },
        [](const std::shared_ptr<SyncSource>& source, const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
            return std::make_shared<InMemorySaveTask>(source, events, action);
        },
        [] { return true; });
}

std::shared_ptr<FakeCalendar> InMemoryConnector::calendar(const QString& name) {
    std::lock_guard<std::mutex> lock(registryMutex);
    // operator[] inserts a null entry for an unknown name, which is then filled, so repeated calls
    // for one name return the same object.
    auto& entry = registry[name];
    if (!entry) entry = std::make_shared<FakeCalendar>();
    return entry;
}

void InMemoryConnector::reset() {
    std::lock_guard<std::mutex> lock(registryMutex);
    // Later calls create fresh fakes. Pointers that tests already hold keep the old objects.
    registry.clear();
}

} // namespace brelvo::test
