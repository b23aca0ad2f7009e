#pragma once

#include "core/dao/util/DataAccessAction.h"

#include <QList>
#include <log4cxx/logger.h>
#include <memory>

namespace brelvo {

class BrelvoEventHandler;
class Event;
class SyncSource;

// Base of every connector's save task: creates, updates or deletes a list of local
// events in one source on a worker thread of the pass. Made only by TaskFactory; save
// tasks of one pass run one at a time. A failure leaves call() as an exception.
class AbstractSaveTask {
public:
    using EventList = QList<std::shared_ptr<Event>>;

    virtual ~AbstractSaveTask();
    AbstractSaveTask(const AbstractSaveTask&) = delete;
    AbstractSaveTask& operator=(const AbstractSaveTask&) = delete;

    // CREATE, UPDATE or DELETE on the task's events; any other action does nothing.
    virtual void call();
    virtual void countActionLog();
    virtual void initActionLog(int size);
    // After items were written (their links to this task's source carry the item ids):
    // raises the link's update sequence to the event's. The task works on copies shaped
    // for its source kind; the engine stores what the task wrote on the store's events
    // once the task has finished.
    virtual void updateEvent(const std::shared_ptr<Event>& event);
    virtual void updateEvents(const EventList& events);

    const std::shared_ptr<SyncSource>& getSyncSource() const { return syncSource; }
    const EventList& getEvents() const { return events; }
    DataAccessAction getAction() const { return action; }
    // The events of the list that the source answered as refused while the operation as
    // a whole went through: their deletion did not happen, so the pass keeps them marked.
    const EventList& getRefused() const { return refused_; }

protected:
    AbstractSaveTask(std::shared_ptr<SyncSource> source, EventList events, DataAccessAction action, const char* loggerName);

    virtual void create(const EventList& events) = 0;
    // The removal of items ("delete" is a C++ keyword).
    virtual void remove(const EventList& events) = 0;
    virtual void update(const EventList& events) = 0;
    void refuse(const std::shared_ptr<Event>& event);
    // Posts a line to the message log (for every product).
    void postMessage(const QString& text);

    BrelvoEventHandler& brelvoEventHandler;
    EventList events;
    log4cxx::LoggerPtr logger;
    DataAccessAction action;
    std::shared_ptr<SyncSource> syncSource;

private:
    EventList refused_;
    int logActionCount_ = 0;
    int logActionSize_ = 0;
};

} // namespace brelvo
