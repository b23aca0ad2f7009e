/*
 * Loads an Outlook calendar source and compares it with the events stored for that source. The
 * result is a list of create, update and delete changes. call opens a pooled connection and reads
 * the folder's appointments within the configured sync range. Each appointment is matched to a
 * stored event by item id or global id and converted through OutlookImportFactory. Stored events
 * that nothing matched, and that lie in range, become deletions. Any failure clears the whole list
 * and records the source's sync state. install registers this task and OutlookSaveTask as the
 * factories for the Outlook calendar kind.
 */
#include "core/source/outlook/OutlookLoadTask.h"

#include "core/brelvoEvent/Message.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/exception/CalendarNotFoundException.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/OutlookSaveTask.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/source/outlook/OutlookTransformation.h"
#include "core/source/outlook/transform/OutlookImportFactory.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/DateUtils.h"
#include "core/util/Platform.h"
#include "core/util/RvOutlookFolder.h"

#include <QHash>
#include <QLocale>

namespace brelvo {
namespace {

// These bounds, in the default zone, stand in for a sync range start or end that the configuration
// does not give.
QDateTime minDate() { return QDateTime(QDate(1970, 1, 1), QTime(0, 0), DateUtils::defaultZone()); }
QDateTime maxDate() { return QDateTime(QDate(2029, 1, 1), QTime(23, 59), DateUtils::defaultZone()); }

// Produces the current locale's short date followed by an English 12-hour time; for example, 14:05
// becomes "2:05 PM".
QString outlookText(const QDateTime& date) {
    const QDateTime local = date.toTimeZone(DateUtils::defaultZone());
    return QLocale().toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           QLocale(QLocale::English).toString(local.time(), QStringLiteral("h:mm AP"));
}

// A BrelvoHubException contributes its own message text; any other exception gives its what()
// text.
QString textOf(const std::exception& e) {
    if (const auto* hub = dynamic_cast<const BrelvoHubException*>(&e)) return hub->getMessage();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

OutlookLoadTask::OutlookLoadTask(std::shared_ptr<SyncSource> source) : AbstractLoadTask(std::move(source), "OutlookLoadTask") {}

void OutlookLoadTask::install() {
    TaskFactory::registerKind(CalendarType::OUTLOOK, [](const std::shared_ptr<SyncSource>& source) {
        return std::make_shared<OutlookLoadTask>(source);
    }, [](const std::shared_ptr<SyncSource>& source, const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
        return std::make_shared<OutlookSaveTask>(source, events, action);
    });
}

// Missing bounds are replaced by minDate and maxDate. When either bound is set, the filter also
// admits recurring items whose start lies before or after the range, and recurringOutside records
// that this was done.
OutlookRestriction OutlookLoadTask::createDateFilter(const QDateTime& start, const QDateTime& end) {
    OutlookRestriction restriction;
    restriction.start = start.isValid() ? start : minDate();
    restriction.end = end.isValid() ? end : maxDate();
    const QString a = outlookText(restriction.start);
    const QString b = outlookText(restriction.end);
    if (start.isValid() || end.isValid()) {
        restriction.recurringOutside = true;
        restriction.filter = QStringLiteral("([Start] >= '%1' AND [Start] <= '%2') OR ([IsRecurring] = TRUE AND ([Start] < '%1' OR [Start] > '%2'))").arg(a, b);
    } else {
        restriction.filter = QStringLiteral("[Start] >= '%1' AND [Start] <= '%2'").arg(a, b);
    }
    return restriction;
}

QList<SyncEvent> OutlookLoadTask::call() {
    const QString name = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Load from OUTLOOK " << name.toStdString());
    LOG4CXX_DEBUG(logger, "Open connection to Outlook for loading events");
    const BConfiguration& config = BConfiguration::getInstance();
    const QDateTime start = config.getSyncRangeStart().value_or(QDateTime());
    const QDateTime end = config.getSyncRangeEnd().value_or(QDateTime());
    const auto pool = OutlookServicePool::getInstance();

    QList<SyncEvent> result;
    std::shared_ptr<Outlook> outlook;
    bool connected = false;
    try {
        outlook = pool->getZovadivion(DataAccessAction::LOAD);
        // On Windows the pool counts the use even when Outlook could not be reached.
        connected = outlook != nullptr || Platform::isWindows();
        if (!outlook) throw ComponentObjectModelException("No connection to Outlook", 0x80004005u);
        const auto folder =
            outlook->getFolder(RvOutlookFolder(syncSource->getOutlookEntry(), syncSource->getOutlookStore(), false).toOutlookFolderID());
        try {
            const auto parent = folder->getParentFolder();
            const auto deleted = outlook->getDefaultFolder(FolderType::DELETED_ITEMS);
            // A calendar whose parent is the Deleted Items folder is reported as not found.
            if (parent && deleted && parent->getFolderId() == deleted->getFolderId()) throw CalendarNotFoundException(folder->getName());
        } catch (const ComponentObjectModelException&) {
            // Whether the folder was thrown away cannot be told; it is read as it is.
        }

        // What the store holds for the source, by key and by both of its item ids.
        BEvent& bevent = BEvent::getInstance();
        const QList<std::shared_ptr<Event>> stored = bevent.loadEventsOnSource(syncSource);
        QHash<qint64, std::shared_ptr<Event>> byKey;
        QHash<QString, qint64> bySource;
        QHash<QString, qint64> byAlternate;
        byKey.reserve(stored.size() + 1);
        bySource.reserve(stored.size() + 1);
        byAlternate.reserve(stored.size() + 1);
        for (const auto& event : stored) {
            const EventSource* link = event->getEventSourceOnCalendar(*syncSource);
            // Stored events with no link to this source, or with a null source string, are left
            // out of the indexes, so they are neither matched nor deleted.
            if (!link || link->getSourceString().isNull()) continue;
            byKey.insert(event->getPrimaryKey(), event);
            bySource.insert(link->getSourceString(), event->getPrimaryKey());
            if (!link->getAlternateSourceString().trimmed().isEmpty()) byAlternate.insert(link->getAlternateSourceString(), event->getPrimaryKey());
        }
        // Looks up by item id first and falls back to the global id. The match is removed from
        // byKey, so whatever remains after the loop is what Outlook no longer holds. A second
        // lookup of the same event returns null.
        auto take = [&](const QString& id, const QString& globalId) -> std::shared_ptr<Event> {
            std::optional<qint64> key;
            if (bySource.contains(id)) key = bySource.value(id);
            else if (!globalId.trimmed().isEmpty() && byAlternate.contains(globalId)) key = byAlternate.value(globalId);
            if (!key) return nullptr;
            return byKey.take(*key);
        };

        const OutlookRestriction filter = createDateFilter(start, end);
        LOG4CXX_DEBUG(logger, "Filter for Outlook requests: '" << outlookText(filter.start).toStdString() << "' - '"
                                                               << outlookText(filter.end).toStdString() << "'");
        const int total = static_cast<int>(folder->getItems().size());
        const QList<std::shared_ptr<OutlookItem>> items = folder->findItems(filter);
        const int found = static_cast<int>(items.size());
        // With no range limits the filter should return every item. Finding fewer, for example 118
        // out of 120, raises an error instead of letting the missing two be reported as deletions.
        if (total > 0 && !start.isValid() && !end.isValid() && found < total) {
            throw ComponentObjectModelException(
                QStringLiteral("Outlook error: Found %1 items, %2 expected.").arg(found).arg(total).toStdString(), 0x80004005u);
        }
        LOG4CXX_DEBUG(logger, found << " Outlook items found (" << total << " total)");

        QList<std::shared_ptr<OutlookAppointment>> appointments;
        for (const auto& item : items) {
            if (auto appointment = std::dynamic_pointer_cast<OutlookAppointment>(item)) appointments.append(appointment);
        }
        // A source that was never synchronized compares against the epoch, so every modification
        // time counts as newer.
        const QDateTime lastSync = syncSource->getLastSynchronizedDate().isValid() ? syncSource->getLastSynchronizedDate()
                                                                                  : QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
        initActionLog(static_cast<int>(appointments.size()));
        OutlookImportFactory factory(syncSource);

        for (const auto& appointment : appointments) {
            const QString itemId = appointment->getItemId().toString();
            const QString globalId = OutlookTransformation::getGlobalId(*appointment);
            countActionLog();
            const std::shared_ptr<Event> local = take(itemId, globalId);
            const QDateTime modified = OutlookTransformation::toApplicationModificationTime(appointment->getLastModificationTime());

            QList<std::shared_ptr<Event>> events;
            if (!local) {
                // A cancelled meeting never seen before is not taken over.
                if (!OutlookTransformation::isCanceled(*appointment) || OutlookTransformation::hasExceptions(*appointment)) {
                    events = factory.createEvent(*appointment);
                } else {
                    continue;
                }
            } else if (modified != local->getLastModifiedDate() && modified > lastSync) {
                events = factory.createEvent(*appointment);
            } else {
                // Unchanged: its stored changed occurrences stay.
                const EventSource* link = local->getEventSourceOnCalendar(*syncSource);
                const QString master = link ? link->getSourceString() : itemId;
                // For an unchanged series, each stored changed occurrence has the key master + '_'
                // + occurrenceKey(date). Each such occurrence is removed from byKey, which keeps
                // it from being reported as deleted.
                for (const QDateTime& date : OutlookTransformation::getExceptionDates(*appointment)) {
                    const QString key = master + QLatin1Char('_') + OutlookTransformation::occurrenceKey(date);
                    if (bySource.contains(key)) byKey.remove(bySource.value(key));
                }
                continue;
            }
            // An appointment the factory cannot read aborts the whole load, and the catch below
            // clears every change gathered so far.
            if (events.isEmpty()) throw std::runtime_error("Outlook appointment '" + appointment->getSubject().toStdString() + "' could not be read");

            const std::shared_ptr<Event>& first = events.first();
            // A recurring series outside the range is dropped. Its stored counterpart was already
            // taken by take, so it is not deleted either.
            if (first->isRecurring() && !BEvent::isInRange(*first, start, end)) continue;
            const MeetingStatus meeting = appointment->getMeetingStatus();
            const bool invitation = isMeetingReceived(meeting) || isMeeting(meeting);

            for (qsizetype i = 0; i < events.size(); ++i) {
                const std::shared_ptr<Event>& event = events[i];
                SyncEvent change(syncSource, event);
                change.setIsInvitation(invitation);
                std::shared_ptr<Event> counterpart = local;
                // events[0] is the series and is paired with the local event. Later entries are
                // occurrences: each is paired by its own source string and points to the series as
                // its original.
                if (i > 0) {
                    change.setOriginalEvent(first);
                    const EventSource* link = event->getEventSourceOnCalendar(*syncSource);
                    counterpart = take(link ? link->getSourceString() : QString(), QString());
                }
                if (!counterpart) {
                    // A cancelled series with no stored counterpart is not created, but cancelled
                    // occurrences of it still are.
                    if (i == 0 && event->getStatus() == EventStatus::CANCELED) continue;
                    change.setAction(SyncAction::CREATE);
                    result.append(change);
                } else if (event->getLastModifiedDate() != counterpart->getLastModifiedDate() && event->getLastModifiedDate() > lastSync) {
                    BEvent::toUpdateEvent(*counterpart, *event);
                    change.setAction(SyncAction::UPDATE);
                    result.append(change);
                }
            }
            appointment->dispose();
        }

        int deletions = 0;
        // Only leftover events inside the sync range are deleted. Cancelled occurrences, which
        // have an original key other than -1, are skipped.
        for (const auto& event : std::as_const(byKey)) {
            if (!BEvent::isInRange(*event, start, end)) continue;
            if (event->getOriginalPK() != -1 && event->getStatus() == EventStatus::CANCELED) continue;
            result.append(SyncEvent(syncSource, event, SyncAction::DELETE));
            ++deletions;
        }
        if (deletions > 0) LOG4CXX_DEBUG(logger, "Found " << deletions << " deleted items in Outlook.");
    } catch (const CalendarNotFoundException& e) {
        LOG4CXX_DEBUG(logger, "Failed to load events from OUTLOOK calendar " << name.toStdString());
        syncSource->setCalSyncState(CalSyncState::CAL_NOT_FOUND);
        result.clear();
    } catch (const std::exception& e) {
        const QString text = textOf(e);
        LOG4CXX_DEBUG(logger, "Failed to load events from OUTLOOK calendar " << name.toStdString() << " " << text.toStdString());
        postMessage(QStringLiteral("Failed to synchronize with OUTLOOK calendar: ") + name);
        // An hresult of 0x8004010A, found either in the message text or on a
        // ComponentObjectModelException, is also treated as CAL_NOT_FOUND; any other failure sets
        // ERROR.
        const bool notFound = text.contains(QLatin1String("8004010A")) ||
                              (dynamic_cast<const ComponentObjectModelException*>(&e) &&
                               static_cast<const ComponentObjectModelException&>(e).getHResult() == 0x8004010Au);
        syncSource->setCalSyncState(notFound ? CalSyncState::CAL_NOT_FOUND : CalSyncState::ERROR);
        // Half a folder's changes would read as deletions of the rest on the next pass.
        result.clear();
    }
    // The connection is closed only if it was counted as connected, so an unreachable Outlook off
    // Windows is never closed.
    if (connected) {
        LOG4CXX_DEBUG(logger, "Close connection to Outlook for event loading");
        pool->closeZovadivion(outlook, DataAccessAction::LOAD);
        LOG4CXX_DEBUG(logger, "Loading " << result.size() << " events from OUTLOOK " << name.toStdString() << " completed");
    }
    return result;
}

} // namespace brelvo
