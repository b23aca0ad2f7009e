/*
 * Shared machinery of save tasks: call() hands the task's fixed event list to the subclass's
 * create, update or remove according to the action, updateEvent(s) move link sequences forward
 * after writing, refuse collects events for getRefused, and the action-log pair posts progress
 * lines.
 */
#include "core/synchronize/AbstractSaveTask.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/Message.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"

#include <algorithm>

namespace brelvo {

AbstractSaveTask::AbstractSaveTask(std::shared_ptr<SyncSource> source, EventList list, DataAccessAction kind, const char* loggerName)
    : brelvoEventHandler(BrelvoEventHandler::getInstance()),
      events(std::move(list)),
      logger(log4cxx::Logger::getLogger(loggerName ? loggerName : "AbstractSaveTask")),
      action(kind),
      syncSource(std::move(source)) {}

AbstractSaveTask::~AbstractSaveTask() = default;

void AbstractSaveTask::call() {
    switch (action) {
    case DataAccessAction::CREATE: create(events); break;
    case DataAccessAction::UPDATE: update(events); break;
    case DataAccessAction::DELETE: remove(events); break;
    default: break;
    }
}

void AbstractSaveTask::updateEvent(const std::shared_ptr<Event>& event) {
    // A null event or a task without a source returns quietly, as does an event with no link on
    // this source.
    if (!event || !syncSource) return;
    if (EventSource* link = event->getEventSourceOnCalendar(*syncSource)) {
        // The sequence is only ever raised: a link at 7 with the event at 5 stays at 7, while a
        // link at 3 becomes 5.
        if (link->getUpdateSequence() < event->getLastUpdateSequence()) link->setUpdateSequence(event->getLastUpdateSequence());
    }
}

void AbstractSaveTask::updateEvents(const EventList& list) {
    for (const auto& event : list) updateEvent(event);
}

void AbstractSaveTask::refuse(const std::shared_ptr<Event>& event) {
    // Duplicates are dropped, so each event appears once in getRefused, in the order of its first
    // refusal.
    if (event && !refused_.contains(event)) refused_.append(event);
}

void AbstractSaveTask::initActionLog(int size) {
    logActionCount_ = 0;
    logActionSize_ = size;
}

void AbstractSaveTask::countActionLog() {
    ++logActionCount_;
    // Same spacing as in load tasks: with 120 events, counts 1, 51 and 101 post the ranges 1-50,
    // 51-100 and 101-120.
    if (logActionCount_ % 50 != 1 || logActionSize_ <= 1) return;
    QString prefix;
    QString preposition;
    // For an action outside the three, prefix and preposition stay empty and the line starts with
    // "events".
    switch (action) {
    case DataAccessAction::CREATE: prefix = QStringLiteral("Saving "); preposition = QStringLiteral(" to "); break;
    case DataAccessAction::UPDATE: prefix = QStringLiteral("Updating "); preposition = QStringLiteral(" in "); break;
    case DataAccessAction::DELETE: prefix = QStringLiteral("Deleting "); preposition = QStringLiteral(" from "); break;
    default: break;
    }
    // Without a calendar type the kind is left empty between the preposition and the quoted name.
    const QString kind = syncSource->getCalendarType() ? getLongTypeString(*syncSource->getCalendarType()) : QString();
    const QString text = prefix + QStringLiteral("events %1-%2 of %3").arg(logActionCount_).arg(std::min(logActionSize_, logActionCount_ + 49)).arg(logActionSize_) +
                         preposition + kind + QStringLiteral(" '") + syncSource->getName() + QLatin1Char('\'');
    postMessage(text);
}

void AbstractSaveTask::postMessage(const QString& text) {
    brelvoEventHandler.fireEvent(std::any(Message(text, Message::ProductTarget::ALL)), UIEventType::DISPLAY_MESSAGE_LOG);
}

} // namespace brelvo
