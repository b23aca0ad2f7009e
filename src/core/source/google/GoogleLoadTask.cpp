/*
 * Reads the events of one Google calendar source and decides, entry by entry, whether each
 * creates, updates or deletes the stored event or leaves it alone. call wraps load and turns
 * service errors into a sync state on the source. load builds the query, walks the feed page by
 * page, then links changed or cancelled instances to their recurring series. install registers
 * this loader, the save task and the per-pass check with TaskFactory.
 */
#include "core/source/google/GoogleLoadTask.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/exception/AuthenticationException.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/source/google/GoogleSaveTask.h"
#include "core/source/google/GoogleServicePool.h"
#include "core/source/google/GoogleTransformation.h"
#include "core/source/google/NotModifiedException.h"
#include "core/source/google/ResourceNotFoundException.h"
#include "core/source/google/ServiceForbiddenException.h"
#include "core/synchronize/TaskFactory.h"

#include <QHash>
#include <atomic>

namespace brelvo {
namespace {

// Entries asked for per page, shared by all load tasks. setPageSizeForTesting changes it, and a
// size of zero or less restores MAX_RESULT.
std::atomic<int> pageSize{GoogleLoadTask::MAX_RESULT};

} // namespace

GoogleLoadTask::GoogleLoadTask(std::shared_ptr<SyncSource> source) : AbstractLoadTask(std::move(source), "GoogleLoadTask") {}

void GoogleLoadTask::setPageSizeForTesting(int size) { pageSize = size > 0 ? size : MAX_RESULT; }

void GoogleLoadTask::install() {
    TaskFactory::registerKind(
        CalendarType::GOOGLE, [](const std::shared_ptr<SyncSource>& source) { return std::make_shared<GoogleLoadTask>(source); },
        [](const std::shared_ptr<SyncSource>& source, const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
            return std::make_shared<GoogleSaveTask>(source, events, action);
        },
        [] {
            // Every pass begins with this test: persons read from Google are shared
            // within one pass only.
            GoogleTransformation::clearCache();
            return GoogleServicePool::testGoogleZovadivion();
        });
}

QList<SyncEvent> GoogleLoadTask::call() {
    const QString name = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Load from GOOGLE " << name.toStdString());
    std::optional<CalSyncState> failure;
    try {
        return load();
    } catch (const NotModifiedException&) {
        return {};
    } catch (const ServiceForbiddenException& e) {
        LOG4CXX_DEBUG(logger, e.what());
        failure = CalSyncState::NO_PERMISSION;
    } catch (const ResourceNotFoundException& e) {
        LOG4CXX_DEBUG(logger, e.what());
        failure = CalSyncState::CAL_NOT_FOUND;
    } catch (const ServiceException& e) {
        LOG4CXX_WARN(logger, e.what());
        failure = CalSyncState::ERROR;
    } catch (const AuthenticationException& e) {
        LOG4CXX_WARN(logger, e.what());
        failure = CalSyncState::ERROR;
    }
    // Every handler that reaches here has set failure; exceptions of other types propagate out of
    // call.
    syncSource->setCalSyncState(*failure);
    LOG4CXX_DEBUG(logger, "Failed to load events from GOOGLE calendar: " << name.toStdString());
    postMessage(QStringLiteral("Failed to synchronize with GOOGLE calendar: ") + name);
    // No part of the feed: the pages read so far are read again next pass.
    return {};
}

QList<SyncEvent> GoogleLoadTask::load() {
    const QString name = syncSource->getName();
    const QString userName = syncSource->getUserName();
    const auto service = GoogleServicePool::getInstance(userName, syncSource->getPassword());

    QString address = syncSource->getSource();
    const bool imported = address.contains(QLatin1String(GoogleTransformation::IMPORTED_CALENDAR_HOST));
    // An imported calendar read without a user name is asked for through its public address.
    if (imported && userName.isEmpty()) address.replace(QStringLiteral("/private/"), QStringLiteral("/public/"));
    CalendarQuery query(GoogleTransformation::toUrl(address, userName).toString(QUrl::FullyEncoded));
    // Only changes since the last sync are asked for, from one second after it. Imported calendars
    // are read in full every time.
    if (!imported && syncSource->getLastSynchronizedDate().isValid()) {
        query.setUpdatedMin(syncSource->getLastSynchronizedDate().addSecs(1));
    }
    query.setMaxResults(pageSize);
    const BConfiguration& config = BConfiguration::getInstance();
    if (const auto first = config.getSyncRangeStart()) query.setMinimumStartTime(*first);
    if (const auto last = config.getSyncRangeEnd()) query.setMaximumStartTime(*last);

    LOG4CXX_DEBUG(logger, "Start receiving events from Google for " << name.toStdString());
    CalendarEventFeed feed = service->query(query);
    LOG4CXX_DEBUG(logger, "End receiving events from Google for " << name.toStdString());
    if (imported) {
        // Only once Google answered: a failed read keeps what is stored.
        LOG4CXX_DEBUG(logger, "Purge events for readonly Google calendar " << name.toStdString() << ". Refresh all events.");
        BEvent::getInstance().deleteEventsOnSyncSource(syncSource, true);
    }
    // The count from the first page ends the paging and sizes the action log. changed starts at it
    // and loses one for each skipped or unchanged entry, giving the count logged at the end.
    const int total = feed.totalResults;
    initActionLog(total);
    int changed = total;

    QList<SyncEvent> result;
    result.reserve(total);
    QHash<QString, std::shared_ptr<Event>> read;
    // On calendars the user owns, an entry is marked an invitation unless the user both authored
    // it and is one of its attendees.
    const bool owner = syncSource->getAccessLevel() == AccessLevel::OWNER;
    int startIndex = 1;
    for (;;) {
        for (const CalendarEventEntry& entry : feed.entries) {
            countActionLog();
            const std::shared_ptr<Event> event = GoogleTransformation::toZrnEvent(entry, syncSource);
            // An entry that cannot be converted, or whose event has no source, is skipped. The
            // first source's string is what finds the stored copy.
            if (!event || event->getEventSources().isEmpty()) {
                LOG4CXX_WARN(logger, "Skipped a Google entry that cannot be read: " << entry.id.toStdString());
                --changed;
                continue;
            }
            const QString itemId = event->getEventSources().first().getSourceString();
            const std::shared_ptr<Event> local = BEvent::getInstance().loadEventOnSource(itemId);
            SyncEvent change(syncSource, event);
            if (owner) {
                const bool authored = GoogleTransformation::containsPerson(entry.authors, userName);
                const bool attending = std::any_of(event->getAttendees().cbegin(), event->getAttendees().cend(),
                                                   [&userName](const EventAttendee& a) { return a.getPrimaryEmail() == userName; });
                change.setIsInvitation(!(authored && attending));
            }
            const bool cancelled = event->getStatus() == EventStatus::CANCELED;
            // A new live event is created. A cancelled instance that names an original event is
            // created even when a stored copy exists. A stored event with the same modified date
            // needs nothing; otherwise a cancelled event is deleted and a live one updated. A
            // cancelled entry with neither a stored copy nor an original event keeps the action
            // SyncEvent starts with.
            if (!local && !cancelled) {
                change.setAction(SyncAction::CREATE);
            } else if (cancelled && !event->getOriginalSourceString().isEmpty()) {
                change.setAction(SyncAction::CREATE);
            } else if (local) {
                if (local->getLastModifiedDate() == event->getLastModifiedDate()) {
                    change.setAction(SyncAction::NONE);
                } else if (cancelled) {
                    BEvent::toDeleteEvent(*local, *event);
                    change.setAction(SyncAction::DELETE);
                } else {
                    BEvent::toUpdateEvent(*local, *event);
                    change.setAction(SyncAction::UPDATE);
                }
            }
            if (change.getAction() != SyncAction::NONE) {
                result.append(change);
                // Kept by source string, so the second pass finds a series read in this pass
                // without asking the store.
                read.insert(itemId, event);
            } else {
                --changed;
            }
        }
        // Pages are asked for by a 1-based start index. With a total of 120 and a page size of 50,
        // the reads start at 1, 51 and 101, and 151 ends the loop.
        startIndex += pageSize;
        if (startIndex > total) break;
        query.setStartIndex(startIndex);
        LOG4CXX_DEBUG(logger, "Start receiving more events from Google for " << name.toStdString());
        feed = service->query(query);
        LOG4CXX_DEBUG(logger, "End receiving more events from Google for " << name.toStdString());
    }

    // Changed and cancelled instances: exception dates on their recurring events.
    QList<std::shared_ptr<Event>> loadedMasters;
    // Each instance that names an original event looks up its series, first among the events read
    // here, then in the store.
    for (SyncEvent& change : result) {
        const std::shared_ptr<Event>& instance = change.getEvent();
        const QString masterId = instance->getOriginalSourceString();
        if (masterId.isEmpty()) continue;
        std::shared_ptr<Event> master = read.value(masterId);
        if (!master) {
            master = BEvent::getInstance().loadEventOnSource(masterId);
            if (master) {
                read.insert(masterId, master);
                loadedMasters.append(master);
            }
        }
        if (!master) continue;
        // The instance's original start becomes an exception date of the series between prepare
        // and commit. The series then takes the instance's modified date.
        if (master->isRecurring()) {
            master->getRecurrence()->prepare();
            master->getRecurrence()->addExDate(instance->getOriginalStartDate());
            master->getRecurrence()->commit();
            master->setLastModifiedDate(instance->getLastModifiedDate());
            // Google itself made this change: the series stays in step with it and is not
            // written back as a local change.
            if (EventSource* link = master->getEventSourceOnCalendar(*syncSource)) link->setEventLastSynchronized(instance->getLastModifiedDate());
        }
        change.setOriginalEvent(master);
    }
    // Series found only in the store are sent as updates so their new exception dates are saved.
    // They are appended after the loop because the loop walks result by reference.
    for (const auto& master : loadedMasters) result.append(SyncEvent(syncSource, master, SyncAction::UPDATE));

    LOG4CXX_DEBUG(logger, "Loading " << changed << " events from GOOGLE " << name.toStdString() << " completed");
    return result;
}

} // namespace brelvo
