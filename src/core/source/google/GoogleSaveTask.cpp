/*
 * Sends one pass's local inserts, updates and deletions for a Google calendar source to its Google
 * feed, then writes the service's ids and sync times back onto the events. The constructor only
 * gathers the service and the feed address. A failure there is kept in setupError_ and thrown by
 * service() when an operation first needs Google. create and update run inside
 * withExDatesDetached, which takes the exception dates off recurring events before sending and
 * puts them back by primary key from exDateMap; remove sends events as they are. A failing event
 * is reported on the message log and the loop goes on, while a quota answer stops the rest of the
 * group or list.
 */
#include "core/source/google/GoogleSaveTask.h"

#include "core/business/BEvent.h"
#include "core/exception/AuthenticationException.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/source/google/CalendarService.h"
#include "core/source/google/GoogleServicePool.h"
#include "core/source/google/GoogleTransformation.h"
#include "core/source/google/ResourceNotFoundException.h"
#include "core/source/google/ServiceForbiddenException.h"
#include "core/util/Validator.h"

#include <stdexcept>

namespace brelvo {
namespace {

// Only this phrase in the response body tells the quota answer apart from any other forbidden
// answer; those others are handled per event.
bool quotaReached(const ServiceForbiddenException& e) {
    return QString::fromUtf8(e.getResponseBody()).contains(QLatin1String("user has exceeded their quota"));
}

QString nameOf(const Event& event) { return event.getName(); }

// The quota was reached: the rest of the group is not sent.
struct QuotaReached {};

} // namespace

// Never throws for a missing service or a bad address: the first failure text is kept in
// setupError_, and service() throws it when an operation first reaches Google.
GoogleSaveTask::GoogleSaveTask(std::shared_ptr<SyncSource> source, EventList list, DataAccessAction kind)
    : AbstractSaveTask(std::move(source), std::move(list), kind, "GoogleSaveTask") {
    const QString userName = syncSource->getUserName();
    try {
        // GoogleServicePool builds a new service on every call and sets credentials only when both
        // the user name and the password are non-empty.
        googleService = GoogleServicePool::getInstance(userName, syncSource->getPassword());
    } catch (const AuthenticationException& e) {
        LOG4CXX_DEBUG(logger, "Authentication error with " << syncSource->getName().toStdString());
        // The authentication failure is only logged at debug level; its text waits in setupError_.
        setupError_ = QString::fromStdString(e.what());
    } catch (const std::exception& e) {
        // The service could not be reached: the operations report it.
        setupError_ = QString::fromStdString(e.what());
    }
    try {
        // An empty source address is built from the user name as its private full feed, and the
        // result must parse as an http or https URL with a host.
        calendarUrl = GoogleTransformation::toUrl(syncSource->getSource(), userName).toString(QUrl::FullyEncoded);
    } catch (const std::invalid_argument& e) {
        LOG4CXX_DEBUG(logger, "Incorrect URL for " << syncSource->getName().toStdString());
        // The address error is kept only when the service step left no error text before it.
        if (setupError_.isEmpty()) setupError_ = QString::fromStdString(e.what());
    }
}

GoogleSaveTask::~GoogleSaveTask() = default;

CalendarService& GoogleSaveTask::service() {
    // The std::runtime_error thrown here is not one of the service exception types handled per
    // event, so it ends the whole create, update or remove rather than one event.
    if (!googleService || calendarUrl.isEmpty()) throw std::runtime_error("Google calendar not available: " + setupError_.toStdString());
    return *googleService;
}

CalendarEventEntry GoogleSaveTask::loadEvent(const QString& itemId) {
    // The item id is the entry address stored on the event's link; parseUrl turns a basic address
    // into the full one before it is fetched.
    return service().getEntry(GoogleTransformation::parseUrl(itemId, syncSource->getUserName()));
}

// ---------------------------------------------------------------------------------
// Exception dates

void GoogleSaveTask::detachExDates(const EventList& list) {
    // Cleared on each call, so the map holds only the dates of the list now being sent.
    exDateMap.clear();
    for (const auto& event : list) {
        if (!event || !event->isRecurring()) continue;
        Recurrence& rule = *event->getRecurrence();
        // Edits are made between prepare() and commit(), the order every Recurrence change in
        // these files follows.
        rule.prepare();
        const QList<QDateTime> dates = rule.getExDates();
        if (dates.isEmpty()) continue;
        // Keyed by primary key; an event without exception dates gets no entry, and reattaching
        // then leaves it unchanged.
        exDateMap.insert(event->getPrimaryKey(), dates);
        rule.removeExDate(dates);
        rule.commit();
    }
}

void GoogleSaveTask::reattachExDates(Event& event) {
    if (!event.isRecurring()) return;
    // Non-recurring events and keys with no stored dates are left as they are.
    const auto it = exDateMap.constFind(event.getPrimaryKey());
    if (it == exDateMap.constEnd()) return;
    Recurrence& rule = *event.getRecurrence();
    rule.prepare();
    rule.addExDate(*it);
    rule.commit();
}

void GoogleSaveTask::reattachExDates(const EventList& list) {
    for (const auto& event : list) {
        if (event) reattachExDates(*event);
    }
}

void GoogleSaveTask::withExDatesDetached(const EventList& list, const std::function<void()>& send) {
    // Dates are put back on both paths: after send returns, and in catch (...) before the
    // exception is rethrown, so a failed send does not leave events without their dates.
    detachExDates(list);
    try {
        send();
    } catch (...) {
        reattachExDates(list);
        throw;
    }
    reattachExDates(list);
}

// ---------------------------------------------------------------------------------
// Create

int GoogleSaveTask::createGroup(const EventList& group) {
    const QString calendarName = syncSource->getName();
    int count = 0;
    for (const auto& event : group) {
        // Counted before any skip, so the action log advances once for every event in the group,
        // whether it is written or not.
        countActionLog();
        EventSource* link = event->getEventSourceOnCalendar(*syncSource);
        // An event with no link on this source is not sent and is not counted.
        if (!link) continue;
        // The key must be set because writtenIds_ and exDateMap are both indexed by it.
        if (event->isReadOnly() || event->getPrimaryKey() == 0) {
            LOG4CXX_DEBUG(logger, "Save event " << nameOf(*event).toStdString() << " Illegal timespace argument.");
            continue;
        }
        CalendarEventEntry entry;
        // writtenIds_ lets an instance name a recurring event that this task inserted earlier. A
        // null result means the event could not become an entry, and it is skipped without a
        // message.
        if (!GoogleTransformation::toGoogleEventEntry(*event, &entry, syncSource, writtenIds_)) continue;
        try {
            const CalendarEventEntry answer = service().insert(calendarUrl, entry);
            // Kept by event key for instances that follow in the same task.
            if (!answer.id.isEmpty()) writtenIds_.insert(event->getPrimaryKey(), answer.id);
            const std::shared_ptr<Event> saved = GoogleTransformation::toZrnEvent(answer, syncSource);
            // When the answer cannot be read back, the link still gets the answer's id and update
            // time, and the event counts as written.
            if (!saved || saved->getEventSources().isEmpty()) {
                GoogleTransformation::fixEventSourceAfterExceptionError(*event, answer, *syncSource);
                LOG4CXX_DEBUG(logger, "Save event " << nameOf(*event).toStdString() << " Illegal event returned.");
                reattachExDates(*event);
                updateEvent(event);
                ++count;
                continue;
            }
            // The answer read back has the one link toZrnEvent adds, and its id, web address and
            // sync time are copied onto the local link.
            const EventSource& written = saved->getEventSources().first();
            link->setSourceString(written.getSourceString());
            link->setAlternateSourceString(written.getAlternateSourceString());
            link->setEventLastSynchronized(written.getEventLastSynchronized());
            event->setPublishedDate(saved->getPublishedDate());
            event->setAuthors(saved->getAuthors());
            // The dates go back before updateEvent, so the event it receives has its exception
            // dates again.
            reattachExDates(*event);
            updateEvent(event);
            ++count;
        } catch (const ServiceForbiddenException& e) {
            // The quota answer ends this group through QuotaReached; create catches it and goes on
            // with the next group.
            if (quotaReached(e)) {
                const QString text = QStringLiteral("Saving events to Google calendar '") + calendarName + QStringLiteral("' currently not possible - quota reached");
                LOG4CXX_DEBUG(logger, text.toStdString());
                postMessage(text);
                throw QuotaReached{};
            }
            if (event->getOriginalPK() != -1 && event->getStatus() == EventStatus::CANCELED) {
                // Google refuses a cancelled instance it already knows as cancelled: it
                // counts as written (the pass stores the link's time).
                link->setEventLastSynchronized(event->getLastModifiedDate());
                updateEvent(event);
                LOG4CXX_DEBUG(logger, "Remove canceled exception event." << event->getPrimaryKey());
                continue;
            }
            // Any other forbidden answer is reported for this event and the loop continues.
            postMessage(QStringLiteral("Service Exception: Error saving event ") + nameOf(*event));
            LOG4CXX_DEBUG(logger, "Service Exception: " << e.what());
        } catch (const ServiceException& e) {
            postMessage(QStringLiteral("Service Exception: Error saving event ") + nameOf(*event));
            LOG4CXX_DEBUG(logger, "Service Exception: " << e.what());
        }
    }
    return count;
}

void GoogleSaveTask::create(const EventList& list) {
    const QString calendarName = syncSource->getName();
    // One action-log step is expected per event of the whole list, across both groups.
    initActionLog(static_cast<int>(list.size()));
    LOG4CXX_DEBUG(logger, "Save " << list.size() << " event(s) to Google calendar '" << calendarName.toStdString() << "'");
    // Recurring events first: the instances after the first one that is not at the head.
    qsizetype split = list.size();
    // The loop starts at 1, so an instance at index 0 never opens the second group. For [A, B, C*,
    // D], where only C is an instance, split is 2 and the groups are [A, B] and [C*, D]. With no
    // instance after the head, split stays at the size and the second group is empty.
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (list[i]->getOriginalPK() != -1) {
            split = i;
            break;
        }
    }
    int count = 0;
    // Both groups run inside one detach, so the exception dates of every recurring event in the
    // list stay off until the last insert.
    withExDatesDetached(list, [&] {
        for (const EventList& group : {list.mid(0, split), list.mid(split)}) {
            if (group.isEmpty()) continue;
            try {
                count += createGroup(group);
            } catch (const QuotaReached&) {
                // The next group still runs.
            }
        }
    });
    // No summary is posted when nothing was written.
    if (count > 0) postMessage(QStringLiteral("Saved %1 new event(s) to Google calendar '").arg(count) + calendarName + QLatin1Char('\''));
}

// ---------------------------------------------------------------------------------
// Update

void GoogleSaveTask::update(const EventList& list) {
    const QString calendarName = syncSource->getName();
    LOG4CXX_DEBUG(logger, "Update " << list.size() << " events in Google calendar '" << calendarName.toStdString() << "'");
    initActionLog(static_cast<int>(list.size()));
    int count = 0;
    withExDatesDetached(list, [&] {
        for (const auto& event : list) {
            countActionLog();
            EventSource* link = event->getEventSourceOnCalendar(*syncSource);
            // A missing link yields the empty id, which then goes through the same Validator
            // check.
            const QString itemId = link ? link->getSourceString() : QString(QLatin1String(""));
            if (event->isReadOnly()) {
                LOG4CXX_DEBUG(logger, "Update event Not Updateable Event - " << nameOf(*event).toStdString());
                continue;
            }
            if (event->getPrimaryKey() == 0) {
                LOG4CXX_DEBUG(logger, "Update event Invalid PK");
                continue;
            }
            if (!Validator::isValidStrings({itemId})) {
                LOG4CXX_DEBUG(logger, "Update event Validator.isValidStrings(sourceString) is false");
                continue;
            }
            try {
                // The current entry is fetched first and then overwritten field by field, so
                // fields toGoogleEventEntry does not set, such as the edit address, keep Google's
                // values.
                CalendarEventEntry entry = loadEvent(itemId);
                if (!GoogleTransformation::toGoogleEventEntry(*event, &entry, syncSource)) continue;
                const QString edit = entry.editLink();
                // Thrown as a ServiceException so the handler below reports it like any service
                // failure.
                if (edit.isEmpty()) throw ServiceException(0, QStringLiteral("The Google entry has no edit address"));
                const CalendarEventEntry answer = service().update(edit, entry);
                const std::shared_ptr<Event> saved = GoogleTransformation::toZrnEvent(answer, syncSource);
                if (!saved || saved->getEventSources().isEmpty()) {
                    LOG4CXX_DEBUG(logger, "Update event " << nameOf(*event).toStdString() << " Illegal event returned.");
                    continue;
                }
                // Only the sync time changes on an update; the link's id stays as it was.
                link->setEventLastSynchronized(saved->getEventSources().first().getEventLastSynchronized());
                reattachExDates(*event);
                updateEvent(event);
                ++count;
            } catch (const ResourceNotFoundException&) {
                // Deleted on Google meanwhile: the local copy goes too.
                const QString text = QStringLiteral("Unable to update ") + nameOf(*event);
                LOG4CXX_DEBUG(logger, text.toStdString());
                postMessage(text);
                BEvent::getInstance().purge(*event);
            } catch (const ServiceForbiddenException& e) {
                if (quotaReached(e)) {
                    const QString text = QStringLiteral("Updating events in Google calendar '") + calendarName + QStringLiteral("' currently not possible - quota reached");
                    LOG4CXX_DEBUG(logger, text.toStdString());
                    postMessage(text);
                    // On quota the remaining updates are not sent, and update returns normally
                    // after its summary.
                    break;
                }
                postMessage(QStringLiteral("Service Exception: Error updating event ") + nameOf(*event));
                LOG4CXX_DEBUG(logger, "Service Exception: " << e.what());
            } catch (const ServiceException& e) {
                postMessage(QStringLiteral("Service Exception: Error updating event ") + nameOf(*event));
                LOG4CXX_DEBUG(logger, "Service Exception: " << e.what());
            }
        }
    });
    if (count > 0) postMessage(QStringLiteral("Updated %1 event(s) in Google calendar '").arg(count) + calendarName + QLatin1Char('\''));
}

// ---------------------------------------------------------------------------------
// Delete

void GoogleSaveTask::remove(const EventList& list) {
    const QString calendarName = syncSource->getName();
    initActionLog(static_cast<int>(list.size()));
    LOG4CXX_DEBUG(logger, "Delete " << list.size() << " events from Google calendar '" << calendarName.toStdString() << "'");
    // No exception dates are detached here, because the entry is deleted as a whole.
    int count = 0;
    bool quota = false;
    for (const auto& event : list) {
        countActionLog();
        if (event->isReadOnly()) {
            LOG4CXX_DEBUG(logger, "Unable to delete event Illegal timespace argument.");
            continue;
        }
        const EventSource* link = event->getEventSourceOnCalendar(*syncSource);
        // Events never written to Google, with no link or a blank id, have nothing to delete.
        if (!link || link->getSourceString().trimmed().isEmpty()) continue;
        try {
            // The entry is loaded and filled as for an update, so the delete request carries the
            // event's notification flag and Google's current edit address.
            CalendarEventEntry entry = loadEvent(link->getSourceString());
            if (!GoogleTransformation::toGoogleEventEntry(*event, &entry, syncSource)) continue;
            entry.sendEventNotifications = event->isNotifyOnSync();
            const QString edit = entry.editLink();
            // An entry without an edit address is passed over silently.
            if (edit.isEmpty()) continue;
            service().remove(edit, entry);
            ++count;
        } catch (const ResourceNotFoundException&) {
            // Already gone on Google: not counted and not reported.
            LOG4CXX_DEBUG(logger, "Unable to delete event - Resource not found on Google");
        } catch (const ServiceForbiddenException& e) {
            // Other forbidden answers are passed over without a message, and exceptions of other
            // types leave remove before the summary.
            if (quotaReached(e)) {
                const QString text = QStringLiteral("Deleting events from Google calendar '") + calendarName + QStringLiteral("' currently not possible - quota reached");
                LOG4CXX_DEBUG(logger, text.toStdString());
                postMessage(text);
                quota = true;
                break;
            }
        }
    }
    // Posted even when nothing was deleted.
    postMessage(QStringLiteral("Deleted %1 event(s) from Google calendar '").arg(count) + calendarName + QLatin1Char('\''));
    // The deletions not sent are not done: the pass keeps them for the next one.
    if (quota) throw ServiceForbiddenException(QStringLiteral("Google quota reached while deleting from ") + calendarName);
}

} // namespace brelvo
