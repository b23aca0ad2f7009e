/*
 * Sends one source's local creations, updates and deletions to Apple iCal through AppleICalService
 * and feeds the outcome back to the local store. Each of create, update and remove filters its
 * list, calls the service once, and reads the answer position by position. A null entry marks an
 * event the service did not send, and it is logged by the name of the event at the same index of
 * the filtered list. Any exception goes through fail, which logs it, posts a message and sets the
 * source to ERROR before the exception is rethrown.
 */
#include "core/source/appleIcal/AppleICalSaveTask.h"

#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/source/appleIcal/AppleICalService.h"

namespace brelvo {
namespace {

// A null event is not a task here; nulls are dropped separately by sendable and by remove.
bool isTask(const std::shared_ptr<Event>& event) { return event && event->getEventType() == EventType::TODO; }

// What create and update send: no tasks, nothing deleted or cancelled.
AbstractSaveTask::EventList sendable(const AbstractSaveTask::EventList& events) {
    AbstractSaveTask::EventList result;
    for (const auto& event : events) {
        // Nulls are checked first, so the getters below are never called on an empty pointer.
        if (!event || isTask(event) || event->isDeleted() || event->getStatus() == EventStatus::CANCELED) continue;
        result.append(event);
    }
    return result;
}

} // namespace

AppleICalSaveTask::AppleICalSaveTask(std::shared_ptr<SyncSource> source, EventList list, DataAccessAction kind)
    : AbstractSaveTask(std::move(source), std::move(list), kind, "AppleICalSaveTask") {}

void AppleICalSaveTask::fail(const std::exception& e, const QString& line) {
    const QString name = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Failed to synchronize with calendar: " << name.toStdString() << " " << e.what());
    postMessage(line);
    syncSource->setCalSyncState(CalSyncState::ERROR);
}

void AppleICalSaveTask::create(const EventList& list) {
    const QString name = syncSource->getName();
    try {
        const EventList toSend = sendable(list);
        LOG4CXX_DEBUG(logger, "Save " << toSend.size() << " event(s) to APPLE ICAL calendar '" << name.toStdString() << "'");
        const EventList answer = AppleICalService::insertEvents(toSend, syncSource);
        EventList sent;
        // The service answers with one entry per sent event, in the same order, so answer[i] and
        // toSend[i] are the same event. Only the accepted events, which the service has just
        // linked to their new record ids, go to updateEvents.
        for (qsizetype i = 0; i < answer.size(); ++i) {
            if (answer[i]) {
                sent.append(answer[i]);
            } else {
                LOG4CXX_DEBUG(logger, "Insert event failed on Apple ICAL calendar '" << name.toStdString() << "' , event '"
                                                                                    << toSend[i]->getName().toStdString() << "'");
            }
        }
        LOG4CXX_DEBUG(logger, "Update event source information in local database, size: " << sent.size());
        updateEvents(sent);
        LOG4CXX_DEBUG(logger, "Saved events on Apple ICAL calendar '" << name.toStdString());
        // No message is posted when nothing was created, for instance when every insert failed or
        // every event was filtered out.
        if (!sent.isEmpty()) postMessage(QStringLiteral("Saved %1 new event(s) to Apple ICAL calendar '%2'").arg(sent.size()).arg(name));
    } catch (const std::exception& e) {
        fail(e, QStringLiteral("Failed to synchronize with calendar: ") + name + QStringLiteral(". There was an error connecting to Brelvo Apple ICAL."));
        // The exception is rethrown after fail has recorded it, so the caller sees the failure as
        // well as the user.
        throw;
    }
}

void AppleICalSaveTask::update(const EventList& list) {
    const QString name = syncSource->getName();
    try {
        const EventList toSend = sendable(list);
        LOG4CXX_DEBUG(logger, "Update " << toSend.size() << " event(s) in Apple ICAL calendar '" << name.toStdString() << "'");
        const EventList answer = AppleICalService::updateEvents(toSend, syncSource);
        int sent = 0;
        for (qsizetype i = 0; i < answer.size(); ++i) {
            if (answer[i]) {
                // Accepted events are written back one at a time; the service has already stamped
                // their last-synchronised time.
                updateEvent(answer[i]);
                ++sent;
            } else {
                LOG4CXX_DEBUG(logger, "Update event failed on Apple ICAL calendar '" << name.toStdString() << "' , event '"
                                                                                    << toSend[i]->getName().toStdString() << "'");
            }
        }
        LOG4CXX_DEBUG(logger, "Updated events on Apple ICAL calendar '" << name.toStdString());
        if (sent > 0) postMessage(QStringLiteral("Updated %1 event(s) in Apple ICAL calendar '%2'").arg(sent).arg(name));
    } catch (const std::exception& e) {
        fail(e, QStringLiteral("Failed to synchronize with calendar: ") + name + QStringLiteral(". There was an error connecting to Brelvo Apple ICAL."));
        throw;
    }
}

void AppleICalSaveTask::remove(const EventList& list) {
    const QString name = syncSource->getName();
    try {
        // Deleted and cancelled events are kept here, unlike in sendable, because they are the
        // ones to remove; only nulls and tasks are dropped.
        EventList toSend;
        for (const auto& event : list)
            if (event && !isTask(event)) toSend.append(event);
        LOG4CXX_DEBUG(logger, "Delete " << toSend.size() << " event(s) from Apple ICAL calendar '" << name.toStdString() << "'");
        const EventList answer = AppleICalService::deleteEvents(toSend, syncSource);
        int deleted = 0;
        for (qsizetype i = 0; i < answer.size(); ++i) {
            if (answer[i]) {
                ++deleted;
            } else {
                LOG4CXX_DEBUG(logger, "Delete event failed on Apple ICAL calendar '" << name.toStdString() << "' , event '"
                                                                                    << toSend[i]->getName().toStdString() << "'");
            }
        }
        LOG4CXX_DEBUG(logger, "Deleted events from Apple ICAL calendar '" << name.toStdString());
        // This message is posted even when the count is zero, unlike in create and update. The
        // count includes events Apple iCal no longer held, because deleteEvents returns those as
        // non-null.
        postMessage(QStringLiteral("Deleted %1 event(s) from Apple ICAL calendar '%2'").arg(deleted).arg(name));
    } catch (const std::exception& e) {
        // Unlike in create and update, this message has no sentence about the connection.
        fail(e, QStringLiteral("Failed to synchronize with calendar: ") + name);
        throw;
    }
}

} // namespace brelvo
