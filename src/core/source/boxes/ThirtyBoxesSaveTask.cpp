/*
 * Writes a pass's local changes to 30Boxes through ThirtyBoxesService, one list per create, remove
 * or update. Each method first narrows the list it is given. The client answers with a list of the
 * same length, where a null entry marks an event that was not written. The method counts those
 * nulls, writes back what succeeded, posts a summary, and only then calls failIfAny, so partial
 * success is recorded before the task throws.
 */
#include "core/source/boxes/ThirtyBoxesSaveTask.h"

#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"

#include <stdexcept>

namespace brelvo {
namespace {

// True only when the event has a link to this source with a non-empty source string, which
// insertEvents fills with the 30Boxes id.
bool hasItemId(Event& event, const SyncSource& source) {
    const EventSource* link = event.getEventSourceOnCalendar(source);
    return link && !link->getSourceString().isEmpty();
}

} // namespace

ThirtyBoxesSaveTask::ThirtyBoxesSaveTask(std::shared_ptr<SyncSource> source, EventList list, DataAccessAction kind)
    : AbstractSaveTask(source, std::move(list), kind, "ThirtyBoxesSaveTask"), thirtyBoxesClient(source ? source->getAccount() : nullptr) {}

// Example: failed 2, tried 5, verb "saved to" gives "2 of 5 event(s) could not be saved to 30
// boxes calendar 'Name'". A failed count of zero returns without throwing.
void ThirtyBoxesSaveTask::failIfAny(int failed, int tried, const char* verb) {
    if (failed == 0) return;
    throw std::runtime_error(std::to_string(failed) + " of " + std::to_string(tried) + " event(s) could not be " + verb + " 30 boxes calendar '" +
                             syncSource->getName().toStdString() + "'");
}

// CANCELED events are not sent. results lines up index by index with toSend, so toSend[i] names
// the event behind a null entry.
void ThirtyBoxesSaveTask::create(const EventList& list) {
    const std::string name = syncSource->getName().toStdString();
    EventList toSend;
    for (const auto& event : list) {
        if (event->getStatus() != EventStatus::CANCELED) toSend.append(event);
    }
    LOG4CXX_DEBUG(logger, "Save " << toSend.size() << " event(s) to 30 boxes calendar '" << name << "' server location:" << ThirtyBoxesService::HOST().toStdString());
    const EventList results = thirtyBoxesClient.insertEvents(toSend, syncSource);
    EventList saved;
    int failed = 0;
    for (qsizetype i = 0; i < results.size(); ++i) {
        if (results[i]) {
            saved.append(results[i]);
        } else {
            ++failed;
            LOG4CXX_DEBUG(logger, "Insert event failed on 30 boxes calendar '" << name << "' , event '" << toSend[i]->getName().toStdString() << "'");
        }
    }
    LOG4CXX_DEBUG(logger, "Update event source information in local database");
    // Runs before failIfAny, so the ids of the events that were added are stored even when others
    // failed and the task throws.
    updateEvents(saved);
    LOG4CXX_DEBUG(logger, "Saved events on 30 boxes calendar '" << name << " server location:" << ThirtyBoxesService::HOST().toStdString());
    if (!saved.isEmpty()) {
        postMessage(QStringLiteral("Saved %1 new event(s) to 30 boxes calendar '").arg(saved.size()) + syncSource->getName() + QLatin1Char('\''));
    }
    failIfAny(failed, static_cast<int>(toSend.size()), "saved to");
}

// Events without a 30Boxes id are dropped before the request; they count neither as deleted nor as
// failed.
void ThirtyBoxesSaveTask::remove(const EventList& list) {
    const std::string name = syncSource->getName().toStdString();
    const qsizetype handedIn = list.size();
    LOG4CXX_DEBUG(logger, "Delete " << handedIn << " event(s) from 30 boxes calendar '" << name << "'"
                                    << " server location:" << ThirtyBoxesService::HOST().toStdString());
    // An event that never reached 30Boxes has nothing to delete there.
    EventList toDelete;
    for (const auto& event : list) {
        if (hasItemId(*event, *syncSource)) toDelete.append(event);
    }
    int unreachable = 0;
    const EventList results = thirtyBoxesClient.deleteEvents(toDelete, syncSource, &unreachable);
    int failed = 0;
    for (qsizetype i = 0; i < results.size(); ++i) {
        if (results[i]) continue;
        ++failed;
        LOG4CXX_DEBUG(logger, "Delete event failed on 30 boxes calendar '" << name << "' , event '" << toDelete[i]->getName().toStdString() << "'");
    }
    LOG4CXX_DEBUG(logger, "Deleted events from 30 boxes calendar '" << name << "'"
                                                                    << " server location:" << ThirtyBoxesService::HOST().toStdString());
    // The count is events handed in minus unreachable ones, and it is posted even when nothing was
    // deleted. Example: 5 handed in, 1 without an id, 1 refused and 1 unreachable posts "Deleted
    // 4" and then throws "1 of 4 event(s) could not be deleted from…".
    postMessage(QStringLiteral("Deleted %1 event(s) from 30 boxes calendar '").arg(handedIn - unreachable) + syncSource->getName() + QLatin1Char('\''));
    // A refusal is final (the event is mostly gone there already); an exchange that failed
    // keeps the local deletion for the next pass.
    failIfAny(unreachable, static_cast<int>(toDelete.size()), "deleted from");
}

// Invitations are dropped first. Events without a 30Boxes id are then skipped, not added. Each
// success is written back through updateEvent one at a time.
void ThirtyBoxesSaveTask::update(const EventList& list) {
    const std::string name = syncSource->getName().toStdString();
    EventList owned;
    for (const auto& event : list) {
        const EventSource* link = event->getEventSourceOnCalendar(*syncSource);
        if (!(link && link->isInvitation())) owned.append(event);
    }
    LOG4CXX_DEBUG(logger, "Update " << owned.size() << " event(s) in 30 boxes calendar '" << name << "'");
    EventList toChange;
    for (const auto& event : owned) {
        if (hasItemId(*event, *syncSource)) toChange.append(event);
    }
    const EventList results = thirtyBoxesClient.updateEvents(toChange, syncSource);
    int failed = 0;
    for (qsizetype i = 0; i < results.size(); ++i) {
        if (results[i]) {
            updateEvent(results[i]);
        } else {
            ++failed;
            LOG4CXX_DEBUG(logger, "Update event failed on 30 boxes calendar '" << name << "' , event '" << toChange[i]->getName().toStdString() << "'"
                                                                                << " server location:" << ThirtyBoxesService::HOST().toStdString());
        }
    }
    LOG4CXX_DEBUG(logger, "Updated events on 30 boxes calendar '" << name << "'");
    // results has the length of toChange, so this is the number of events 30Boxes accepted; a
    // message is posted only when at least one was accepted.
    const qsizetype changed = results.size() - failed;
    if (changed > 0) postMessage(QStringLiteral("Updated %1 event(s) in 30 boxes calendar '").arg(changed) + syncSource->getName() + QLatin1Char('\''));
    failIfAny(failed, static_cast<int>(toChange.size()), "changed in");
}

} // namespace brelvo
