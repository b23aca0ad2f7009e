/*
 * Turns one Apple iCal source's contents into sync changes. It loads Apple's events in the
 * configured range and matches them by item id against the source's stored events. It emits
 * CREATE, UPDATE or DELETE for each difference, then DELETE for stored events Apple no longer
 * holds. install() registers this task and the save task for APPLE_ICAL with TaskFactory, plus a
 * pass-start hook that flushes AppleICalService's maps.
 */
#include "core/source/appleIcal/AppleICalLoadTask.h"

#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/appleIcal/AppleICalSaveTask.h"
#include "core/source/appleIcal/AppleICalService.h"
#include "core/source/ical/ICalProperties.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/Clock.h"

#include <QHash>
#include <QSet>
#include <stdexcept>

namespace brelvo {
namespace {

QString itemIdOf(Event& event, const SyncSource& source) {
    const EventSource* link = event.getEventSourceOnCalendar(source);
    // The result is "" when the event has no link to the source, which keeps it out of the stored
    // index.
    return link ? link->getSourceString() : QString();
}

// An empty text counts as none; blanks around a text do not count.
bool textChanged(const QString& a, const QString& b) { return a.trimmed() != b.trimmed(); }

bool locationChanged(const Event& stored, const Event& loaded) {
    const auto& a = stored.getLocation();
    const auto& b = loaded.getLocation();
    // When both are present they are compared. When only one is present, it counts as a change
    // only if its text is not blank, so "" against no location is no change.
    if (a && b) return a->compareTo(b.get()) != 0;
    const auto& present = a ? a : b;
    return present && !present->getLocation().trimmed().isEmpty();
}

bool attendeesChanged(const Event& stored, const Event& loaded) {
    // With the same count, and every loaded primary address (trimmed) found among the stored ones,
    // the attendees count as unchanged; order does not matter.
    if (stored.getAttendees().size() != loaded.getAttendees().size()) return true;
    QSet<QString> known;
    for (const EventAttendee& attendee : stored.getAttendees()) known.insert(attendee.getPrimaryEmail().trimmed());
    for (const EventAttendee& attendee : loaded.getAttendees()) {
        if (!known.contains(attendee.getPrimaryEmail().trimmed())) return true;
    }
    return false;
}

} // namespace

AppleICalLoadTask::AppleICalLoadTask(std::shared_ptr<SyncSource> source) : AbstractLoadTask(std::move(source), "AppleICalLoadTask") {}

void AppleICalLoadTask::install() {
    TaskFactory::registerKind(
        CalendarType::APPLE_ICAL, [](const std::shared_ptr<SyncSource>& source) { return std::make_shared<AppleICalLoadTask>(source); },
        [](const std::shared_ptr<SyncSource>& source, const QList<std::shared_ptr<Event>>& events, DataAccessAction action) {
            return std::make_shared<AppleICalSaveTask>(source, events, action);
        });
    TaskFactory::registerPassStart(CalendarType::APPLE_ICAL, [] { AppleICalService::flushMaps(); });
}

// Returns true at the first difference, checked in this order: name, description, location,
// attendees, recurrence, time span, attendee names.
bool AppleICalLoadTask::hasAppleIcalContentChange(Event& stored, Event& loaded) {
    if (textChanged(stored.getName(), loaded.getName())) return true;
    if (textChanged(stored.getDescription(), loaded.getDescription())) return true;
    if (locationChanged(stored, loaded)) return true;
    if (attendeesChanged(stored, loaded)) return true;
    if (stored.isRecurring() != loaded.isRecurring()) return true;
    // Both sides recur at this point, since a mismatch in recurring already returned true just
    // above.
    if (stored.isRecurring() && stored.getRecurrence()->compareTo(*loaded.getRecurrence()) != 0) {
        LOG4CXX_DEBUG(log4cxx::Logger::getLogger("AppleICalLoadTask"), "recurrence has changed");
        return true;
    }
    const std::shared_ptr<TimeSpace> a = stored.getTimeSpace();
    const std::shared_ptr<TimeSpace> b = loaded.getTimeSpace();
    if (static_cast<bool>(a) != static_cast<bool>(b)) return true;
    if (a && a->compareTo(*b) != 0) return true;
    const QString names = QString::fromLatin1(ICalProperties::PROPERTY_ATTENDEE_NAMES);
    const XProperty* x = stored.getXProperty(names);
    const XProperty* y = loaded.getXProperty(names);
    if (static_cast<bool>(x) != static_cast<bool>(y)) return true;
    // Attendee names compare exactly, blanks included, unlike name and description.
    return x && x->getValue() != y->getValue();
}

QList<SyncEvent> AppleICalLoadTask::call() {
    const QString name = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Load from ICAL " << name.toStdString());
    try {
        const BConfiguration& config = BConfiguration::getInstance();
        // An unset range bound is passed on as an invalid date-time.
        const QDateTime start = config.getSyncRangeStart().value_or(QDateTime());
        const QDateTime end = config.getSyncRangeEnd().value_or(QDateTime());
        const std::optional<QList<std::shared_ptr<Event>>> loaded = AppleICalService::getEvents(syncSource, start, end);
        // Thrown so that the catch below marks the source as failed, instead of every stored event
        // being treated as deleted.
        if (!loaded) throw std::runtime_error("Apple iCal returned no calendar for the source");

        BEvent& bevent = BEvent::getInstance();
        QHash<QString, std::shared_ptr<Event>> stored;
        for (const auto& event : bevent.loadEventsOnSource(syncSource)) {
            // Stored events outside the range or without an item id are left out, so this pass
            // never deletes them.
            if (!event || !BEvent::isInRange(*event, start, end)) continue;
            const QString itemId = itemIdOf(*event, *syncSource);
            if (!itemId.isEmpty()) stored.insert(itemId, event);
        }
        QHash<QString, std::shared_ptr<Event>> loadedById;
        // Keyed by item id so that a master arriving in the same pass can be found; a later event
        // with the same id replaces an earlier one.
        for (const auto& event : *loaded) loadedById.insert(itemIdOf(*event, *syncSource), event);

        const QDateTime lastSync = syncSource->getLastSynchronizedDate();
        // The stored copy was not edited here since the last pass.
        auto unchangedHere = [&lastSync](const Event& event) {
            // Without a previous sync date this is false, so a first pass neither updates nor
            // deletes stored events. An event modified after the last sync is left for the save
            // side.
            return lastSync.isValid() && !(event.getLastModifiedDate() > lastSync);
        };
        QList<SyncEvent> result;
        for (const auto& event : *loaded) {
            SyncEvent change(syncSource, event);
            // take() removes the match, so what remains in `stored` after the loop is what Apple
            // iCal no longer returns.
            const std::shared_ptr<Event> mine = stored.take(itemIdOf(*event, *syncSource));
            const QString masterId = event->getOriginalSourceString();
            if (!masterId.isEmpty()) {
                if (const std::shared_ptr<Event> master = bevent.loadEventOnSource(masterId)) {
                    event->setOriginalPK(master->getPrimaryKey());
                } else if (const std::shared_ptr<Event> fresh = loadedById.value(masterId); fresh && fresh != event) {
                    // The master arrives in this pass too: the engine ties the occurrence
                    // to it once the master is stored.
                    change.setOriginalEvent(fresh);
                }
            }
            const bool cancelled = event->getStatus() == EventStatus::CANCELED;
            // Any case other than the three below yields NONE and is not reported. Examples are a
            // cancelled event not stored here, or a stored one edited here since the last pass.
            if (!mine && !cancelled) {
                change.setAction(SyncAction::CREATE);
            } else if (mine && cancelled) {
                BEvent::toDeleteEvent(*mine, *event);
                change.setAction(SyncAction::DELETE);
            } else if (mine && unchangedHere(*mine) && hasAppleIcalContentChange(*mine, *event)) {
                LOG4CXX_DEBUG(logger, event->getName().toStdString() << " event content changed");
                BEvent::toUpdateEvent(*mine, *event);
                change.setAction(SyncAction::UPDATE);
            }
            if (change.getAction() != SyncAction::NONE) result.append(change);
        }
        // What Apple iCal no longer holds goes, unless it was edited here since the last pass
        // (then the save side writes it back).
        const QDateTime now = Clock::now();
        for (const auto& event : stored) {
            // An event with no last-modified date is also kept, as is one already cancelled.
            if (!event->getLastModifiedDate().isValid() || !unchangedHere(*event) || event->getStatus() == EventStatus::CANCELED) continue;
            event->setStatus(EventStatus::CANCELED);
            // The link's last-synchronised time is set to this pass's time, the same value for
            // every deletion.
            if (EventSource* link = event->getEventSourceOnCalendar(*syncSource)) link->setEventLastSynchronized(now);
            LOG4CXX_DEBUG(logger, "going to delete: " << event->getName().toStdString());
            result.append(SyncEvent(syncSource, event, SyncAction::DELETE));
        }
        LOG4CXX_DEBUG(logger, "Loading " << result.size() << " events from APPLE ICAL " << name.toStdString() << " completed");
        return result;
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Failed to load events from APPLE ICAL calendar: " << name.toStdString() << " " << e.what());
        postMessage(QStringLiteral("Failed to synchronize with APPLE ICAL calendar: ") + name);
        syncSource->setCalSyncState(CalSyncState::ERROR);
    }
    // A failed source reports no changes; its state keeps its last-synchronised date.
    return {};
}

} // namespace brelvo
