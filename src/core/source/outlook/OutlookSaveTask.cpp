/*
 * Writes one batch of events into a single Outlook calendar folder, taking one UPDATE or DELETE
 * use of the pooled connection per batch and giving it back before posting the count. create()
 * makes an appointment for each new event and sets series exceptions aside for
 * saveEventExceptions(), which rewrites each of their series. update() rewrites each affected
 * series once, and remove() deletes whole appointments or single occurrences. Each written event's
 * link to the source gets the Outlook id it is found by, and each event passes through
 * updateEvent(). A per-event failure lowers the posted count; most failures also set the source to
 * ERROR and raise OutlookBatchError once the batch is done.
 */
#include "core/source/outlook/OutlookSaveTask.h"

#include "core/business/BEvent.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/source/outlook/OutlookTransformation.h"
#include "core/source/outlook/transform/OutlookExportFactory.h"
#include "core/util/Clock.h"
#include "core/util/Platform.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

namespace brelvo {
namespace {

// The batch failed for at least one event; the source was set to ERROR.
class OutlookBatchError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Looks up the item by its id string and requires an appointment. A missing connection or a
// non-appointment item raises ComponentObjectModelException, which the callers' per-event catch
// turns into a failed event; remove() treats it as a refusal that does not fail the batch.
std::shared_ptr<OutlookAppointment> appointmentOf(const std::shared_ptr<Outlook>& outlook, const QString& id) {
    if (!outlook) throw ComponentObjectModelException("No connection to Outlook", 0x80004005u);
    auto appointment = std::dynamic_pointer_cast<OutlookAppointment>(outlook->getItem(OutlookItemID(id)));
    if (!appointment) throw ComponentObjectModelException("The item is no appointment", 0x80004005u);
    return appointment;
}

// The link of the event to the source, made when the event has none.
EventSource& linkOf(Event& event, const std::shared_ptr<SyncSource>& source) {
    if (EventSource* link = event.getEventSourceOnCalendar(*source)) return *link;
    event.addEventSource(EventSource(source));
    return *event.getEventSourceOnCalendar(*source);
}

// The id recorded on the event's link to this source, or a null QString when the event has no
// link; a null id is still passed on to getItem by appointmentOf.
QString sourceStringOf(Event& event, const SyncSource& source) {
    const EventSource* link = event.getEventSourceOnCalendar(source);
    return link ? link->getSourceString() : QString();
}

// The date that names an occurrence: the original start when valid (a moved exception keeps its
// first slot), else the current start, else an invalid QDateTime. It keys the exception's source
// string and is remove()'s fallback start.
QDateTime occurrenceDate(Event& event) {
    if (event.getOriginalStartDate().isValid()) return event.getOriginalStartDate();
    const auto span = event.getTimeSpace();
    return span ? span->getStartDate() : QDateTime();
}

} // namespace

OutlookSaveTask::OutlookSaveTask(std::shared_ptr<SyncSource> source, EventList list, DataAccessAction kind)
    : AbstractSaveTask(std::move(source), std::move(list), kind, "OutlookSaveTask") {}

void OutlookSaveTask::create(const EventList& list) {
    const QString name = syncSource->getName();
    const auto pool = OutlookServicePool::getInstance();
    // The action log is sized by the whole list, deferred exceptions included, because
    // countActionLog() runs for each event that gets past the reconnect step.
    initActionLog(static_cast<int>(list.size()));
    LOG4CXX_DEBUG(logger, "Save " << list.size() << " new event(s) in Outlook calendar '" << name.toStdString() << "'");
    LOG4CXX_DEBUG(logger, "Open connection to Outlook for saving from local db");
    std::shared_ptr<Outlook> outlook = pool->getZovadivion(DataAccessAction::UPDATE);
    std::shared_ptr<OutlookProfileFolder> folder;
    try {
        // A missing connection or a failing folder lookup stops the batch before any write. Off
        // Windows the pool returns null without counting a use, so the catch closes only when
        // there is a connection or on Windows, where even a failed open counted one.
        if (!outlook) throw ComponentObjectModelException("No connection to Outlook", 0x80004005u);
        folder = outlook->getFolder(OutlookFolderID(syncSource->getOutlookEntry(), syncSource->getOutlookStore()));
    } catch (...) {
        // Nothing was written; the use taken above is given back.
        if (outlook || Platform::isWindows()) pool->closeZovadivion(outlook, DataAccessAction::UPDATE);
        throw;
    }
    OutlookExportFactory factory(syncSource);
    // Starts at the list size and loses one per failed event, so exceptions passed on to
    // saveEventExceptions() count as done whatever happens to them there; for example, 5 events of
    // which 1 fails post "Saved 4".
    qsizetype done = list.size();
    bool failed = false;
    EventList exceptions;
    int i = 0;
    for (const auto& event : list) {
        ++i;
        try {
            // i counts from 1, so the use is renewed just before the 100th, 200th… event. A
            // reconnect that fails raises inside the try and counts as that event's failure.
            if (i % 100 == 0) {
                // A long batch takes a fresh use of the connection every hundred items.
                pool->closeZovadivion(outlook, DataAccessAction::UPDATE);
                outlook = pool->getZovadivion(DataAccessAction::UPDATE);
                if (!outlook) throw ComponentObjectModelException("No connection to Outlook", 0x80004005u);
                folder = outlook->getFolder(OutlookFolderID(syncSource->getOutlookEntry(), syncSource->getOutlookStore()));
            }
            countActionLog();
            // An original PK other than -1 marks an exception of a series. It is kept for
            // saveEventExceptions() after the loop and gets no appointment or updateEvent() here.
            if (event->getOriginalPK() != -1) {
                exceptions.append(event);
                continue;
            }
            const std::shared_ptr<OutlookAppointment> appointment = folder->createAppointment();
            factory.createEvent(*event, *appointment);
            // The literal is the name OutlookProperties::ORIGIN_ID holds, the property the import
            // mapping reads back.
            appointment->setUserProperty(QStringLiteral("X-BRELVO-ORIGIN-ID"), event->getOriginSourceId());
            const auto span = event->getTimeSpace();
            // The reminder is cleared for every recurring event and for any event starting before
            // Clock::now(); a later single event keeps what the export mapping set.
            if (event->isRecurring() || (span && span->getStartDate() < Clock::now())) appointment->setReminderSet(false);
            // Only when updateResponseStatus() returns false is save() called here and the link
            // filled with the item id (what update() and remove() look up), the global id and the
            // modification time. Otherwise the appointment is disposed without them, and the event
            // still goes to updateEvent().
            if (!OutlookTransformation::updateResponseStatus(*appointment, *event)) {
                appointment->save();
                EventSource& link = linkOf(*event, syncSource);
                link.setSourceString(appointment->getItemId().toString());
                link.setAlternateSourceString(OutlookTransformation::getGlobalId(*appointment));
                link.setEventLastSynchronized(appointment->getLastModificationTime());
            }
            appointment->dispose();
            updateEvent(event);
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, "Error while saving events to Outlook " << e.what());
            --done;
            failed = true;
        }
    }
    // Runs only while a connection remains. Failures inside it are logged there and neither lower
    // `done` nor set `failed`.
    if (!exceptions.isEmpty() && outlook) saveEventExceptions(exceptions, list, outlook);
    LOG4CXX_DEBUG(logger, "Close connection to Outlook for saving events from local db");
    pool->closeZovadivion(outlook, DataAccessAction::UPDATE);
    if (failed) syncSource->setCalSyncState(CalSyncState::ERROR);
    // The message is posted before the raise, so the log shows the count even for a failed batch.
    postMessage(QStringLiteral("Saved %1 new event(s) to Outlook calendar '%2'").arg(done).arg(name));
    if (failed) throw OutlookBatchError("Some events could not be saved to Outlook");
}

// Rewrites each series that the deferred exceptions belong to. The master's appointment is written
// and saved first, then every stored exception of the master is applied to it, each in the batch's
// copy where the batch holds one. All links of the series then get one modification time, and each
// exception's source string becomes the master's id, "_" and its occurrence key.
void OutlookSaveTask::saveEventExceptions(const EventList& exceptions, const EventList& batch, const std::shared_ptr<Outlook>& outlook) {
    BEvent& bevent = BEvent::getInstance();
    QHash<qint64, std::shared_ptr<Event>> inBatch;
    for (const auto& event : batch) inBatch.insert(event->getPrimaryKey(), event);
    // The batch's own copy of an event when it has one (its links go back to the store
    // with the batch), else the stored event, which is written back here.
    auto pick = [&](qint64 key) -> std::pair<std::shared_ptr<Event>, bool> {
        if (const auto event = inBatch.value(key)) return {event, true};
        return {bevent.loadEventOnPK(key), false};
    };

    // Original PKs with duplicates dropped, in first-seen order; exceptions with original PKs 7,
    // 9, 7 give [7, 9], so series 7 is written once.
    QList<qint64> masters;
    for (const auto& exception : exceptions) {
        if (!masters.contains(exception->getOriginalPK())) masters.append(exception->getOriginalPK());
    }
    OutlookExportFactory factory(syncSource);
    for (qint64 key : masters) {
        const auto [master, masterInBatch] = pick(key);
        // A master that is neither in the batch nor stored is skipped without a log line.
        if (!master) continue;
        try {
            const QString masterId = sourceStringOf(*master, *syncSource);
            const auto appointment = appointmentOf(outlook, masterId);
            factory.createEvent(*master, *appointment, false);
            appointment->save();
            QList<std::pair<std::shared_ptr<Event>, bool>> written;
            // All stored exceptions of the master are applied, not only the batch's, so one left
            // out of the batch is rewritten too.
            for (const auto& stored : bevent.loadEventExceptions(*master)) {
                const auto chosen = inBatch.contains(stored->getPrimaryKey()) ? std::make_pair(inBatch.value(stored->getPrimaryKey()), true)
                                                                              : std::make_pair(stored, false);
                factory.toExceptionEvent(*chosen.first, *appointment);
                written.append(chosen);
            }
            // Read once after the exceptions are applied and set on every link of the series.
            const QDateTime modified = appointment->getLastModificationTime();
            linkOf(*master, syncSource).setEventLastSynchronized(modified);
            for (const auto& [exception, fromBatch] : written) {
                EventSource& link = linkOf(*exception, syncSource);
                link.setEventLastSynchronized(modified);
                // For a master id "AB" this gives "AB_" followed by the occurrence key; remove()
                // takes the part before the first "_" to find the master again.
                link.setSourceString(masterId + QLatin1Char('_') + OutlookTransformation::occurrenceKey(occurrenceDate(*exception)));
                updateEvent(exception);
                if (!fromBatch) bevent.updateEvent(exception, true);
            }
            updateEvent(master);
            if (!masterInBatch) bevent.updateEvent(master, true);
            appointment->dispose();
        } catch (const std::exception& e) {
            // A failed series is only logged and does not lower create()'s count or fail its
            // batch.
            LOG4CXX_DEBUG(logger, "Unable to save exception to Outlook for event '" << master->getName().toStdString() << "' " << e.what());
        }
    }
}

void OutlookSaveTask::update(const EventList& list) {
    const QString name = syncSource->getName();
    const auto pool = OutlookServicePool::getInstance();
    initActionLog(static_cast<int>(list.size()));
    LOG4CXX_DEBUG(logger, "Update " << list.size() << " event(s) in Outlook calendar '" << name.toStdString() << "'");
    LOG4CXX_DEBUG(logger, "Open connection to Outlook for updating events");
    // The use is taken even when no connection comes back; appointmentOf() then fails each series
    // on its own.
    const std::shared_ptr<Outlook> outlook = pool->getZovadivion(DataAccessAction::UPDATE);
    BEvent& bevent = BEvent::getInstance();
    qsizetype done = list.size();
    bool failed = false;

    QHash<qint64, std::shared_ptr<Event>> inBatch;
    for (const auto& event : list) inBatch.insert(event->getPrimaryKey(), event);
    // A changed exception stands for its series: each series is written once.
    QList<qint64> keys;
    for (const auto& event : list) {
        // Example: a batch with master PK 4, its exception PK 8 (original PK 4) and single event
        // PK 5 gives keys [4, 5]. `done` starts at 3, and a failure of series 4 posts "Updated 2".
        const qint64 key = event->getOriginalPK() != -1 ? event->getOriginalPK() : event->getPrimaryKey();
        if (!keys.contains(key)) keys.append(key);
    }
    OutlookExportFactory factory(syncSource);
    for (qint64 key : keys) {
        std::shared_ptr<Event> master = inBatch.value(key);
        const bool masterInBatch = master != nullptr;
        try {
            // A master outside the batch is loaded here and written back to the store through
            // BEvent after the update.
            if (!master) master = bevent.loadEventOnPK(key);
            if (!master) throw std::runtime_error("The changed event is no longer stored");
            // Counted once per series, though the action log was sized by the number of events.
            countActionLog();
            const auto appointment = appointmentOf(outlook, sourceStringOf(*master, *syncSource));
            factory.createEvent(*master, *appointment, false);
            appointment->setUserProperty(QStringLiteral("X-BRELVO-ORIGIN-ID"), master->getOriginSourceId());
            if (!OutlookTransformation::updateResponseStatus(*appointment, *master)) {
                appointment->save();
                // Exceptions are applied only to recurring masters and only after save(), each in
                // the batch's copy where there is one.
                if (master->isRecurring()) {
                    for (const auto& stored : bevent.loadEventExceptions(*master)) {
                        const auto exception = inBatch.contains(stored->getPrimaryKey()) ? inBatch.value(stored->getPrimaryKey()) : stored;
                        factory.toExceptionEvent(*exception, *appointment);
                    }
                }
                EventSource& link = linkOf(*master, syncSource);
                link.setSourceString(appointment->getItemId().toString());
                link.setEventLastSynchronized(appointment->getLastModificationTime());
            }
            appointment->dispose();
            updateEvent(master);
            if (!masterInBatch) bevent.updateEvent(master, true);
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, "Error while updating events to Outlook " << e.what());
            --done;
            failed = true;
        }
    }
    LOG4CXX_DEBUG(logger, "Close connection to Outlook for updating events");
    // The same rule as create(): off Windows a null connection counted no use, so none is given
    // back.
    if (outlook || Platform::isWindows()) pool->closeZovadivion(outlook, DataAccessAction::UPDATE);
    if (failed) syncSource->setCalSyncState(CalSyncState::ERROR);
    postMessage(QStringLiteral("Updated %1 event(s) in Outlook calendar '%2'").arg(done).arg(name));
    if (failed) throw OutlookBatchError("Some events could not be updated in Outlook");
}

void OutlookSaveTask::remove(const EventList& list) {
    const QString name = syncSource->getName();
    const auto pool = OutlookServicePool::getInstance();
    initActionLog(static_cast<int>(list.size()));
    LOG4CXX_DEBUG(logger, "Delete " << list.size() << " event(s) from Outlook calendar '" << name.toStdString() << "'");
    LOG4CXX_DEBUG(logger, "Open connection to Outlook for deleting events");
    const std::shared_ptr<Outlook> outlook = pool->getZovadivion(DataAccessAction::DELETE);
    // On Windows a failed open still counted a use, so it is given back; off Windows nothing was
    // counted.
    if (!outlook) {
        // Without Outlook nothing was deleted; the deletions wait for the next pass.
        if (Platform::isWindows()) pool->closeZovadivion(outlook, DataAccessAction::DELETE);
        syncSource->setCalSyncState(CalSyncState::ERROR);
        throw OutlookBatchError("No connection to Outlook for deleting events");
    }
    qsizetype done = list.size();
    bool failed = false;
    for (const auto& event : list) {
        countActionLog();
        const EventSource* link = event->getEventSourceOnCalendar(*syncSource);
        // An event with no link or a null id never reached Outlook: it is skipped yet still
        // counted in the action log and in `done`.
        if (!link || link->getSourceString().isNull()) continue;
        try {
            // An exception's link holds "<master id>_<occurrence key>", so the part before the
            // first "_" is the master's item id.
            const QString id = event->getOriginalPK() != -1 ? link->getSourceString().section(QLatin1Char('_'), 0, 0) : link->getSourceString();
            const auto appointment = appointmentOf(outlook, id);
            if (event->getOriginalPK() != -1) {
                const auto span = event->getTimeSpace();
                // The occurrence is looked up by the exception's current start, or by
                // occurrenceDate() when it has no time span, on Outlook's clock. When
                // getOccurrence() returns nothing, nothing is removed and no error arises.
                const QDateTime start = OutlookTransformation::toOutlookDate(span ? span->getStartDate() : occurrenceDate(*event));
                if (const auto occurrence = appointment->getRecurrencePattern().getOccurrence(start)) {
                    occurrence->remove();
                    occurrence->dispose();
                }
            } else {
                appointment->remove();
            }
            appointment->dispose();
        } catch (const ComponentObjectModelException& e) {
            LOG4CXX_DEBUG(logger, "Cannot delete event from Outlook " << e.what());
            --done;
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, "Error while deleting events from Outlook " << e.what());
            --done;
            failed = true;
        }
    }
    LOG4CXX_DEBUG(logger, "Close connection to Outlook for deleting events");
    pool->closeZovadivion(outlook, DataAccessAction::DELETE);
    if (failed) syncSource->setCalSyncState(CalSyncState::ERROR);
    postMessage(QStringLiteral("Deleted %1 event(s) from Outlook calendar '%2'").arg(done).arg(name));
    // A deletion that failed for another reason than Outlook's refusal stays for the next pass.
    if (failed) throw OutlookBatchError("Some events could not be deleted from Outlook");
}

} // namespace brelvo
