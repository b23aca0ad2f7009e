/*
 * Declares the SQLite-backed implementation of the EventDAO interface. Its public overrides load,
 * save, remove and purge events by key, calendar, sync source or single event. The private helpers
 * work on an SQLite::Database connection and, for saving, on an EventRows writer. The only state
 * is the shared database handle given to the constructor.
 */
#pragma once

#include "core/dao/EventDAO.h"

namespace SQLite {
class Database;
}

namespace brelvo {

// This is a separate type from SQLite::Database above: the DAO stores a shared pointer to this
// one, while the private helpers take the SQLite connection by reference.
class Database;
class EventRows;

class EventDAOImpl : public EventDAO {
public:
    // The handle is moved in, so the DAO shares ownership and the database lives at least as long
    // as this object.
    explicit EventDAOImpl(std::shared_ptr<Database> database) : database_(std::move(database)) {}

    EventPtr loadOnId(qint64 key) override;
    EventPtr loadOnSource(const QString& id) override;
    EventPtr loadOrigin(const AbstractCalendar& calendar, const QString& originId) override;
    EventList load(const AbstractCalendar& calendar) override;
    EventList load(const AbstractCalendar& calendar, const QString& name) override;
    EventList load(const AbstractCalendar& calendar, const QDateTime& from, const QDateTime& to) override;
    EventList load(const AbstractCalendar& calendar, const QDateTime& from, const QDateTime& to, ReminderType type) override;
    EventList loadTasks(const AbstractCalendar& calendar) override;
    EventList load(const std::shared_ptr<AbstractSyncSource>& source) override;
    EventList load(const std::shared_ptr<AbstractSyncSource>& source, const QDateTime& since) override;
    EventList load(const std::shared_ptr<AbstractSyncSource>& source, bool deleted) override;
    QList<EventSource> loadEventSources(const Event& event) override;
    EventList loadEventExceptions(const Event& event) override;
    QDateTime loadLastSynchronizationTime(const AbstractSyncSource& source) override;

    void save(const EventPtr& event) override;
    void save(const EventPtr& event, RecurrenceFlag flag) override;
    void save(const EventList& events) override;
    void correctStateOnUuid(Event& event) override;
    void correctEventSource(const Event& event, EventSource& link) override;

    void remove(const EventPtr& event) override;
    void remove(const EventPtr& event, RecurrenceFlag flag) override;
    void deleteOnCalendar(const AbstractCalendar& calendar) override;
    void deleteSources(const AbstractSyncSource& source) override;
    void purge(const Event& event) override;
    void purge(const EventList& events) override;
    void purgeOnCalendar(const AbstractCalendar& calendar) override;

private:
    EventList loadSourceEvents(const std::shared_ptr<AbstractSyncSource>& source, bool deleted, std::optional<qint64> since);
    EventList window(const AbstractCalendar& calendar, const QDateTime& from, const QDateTime& to, std::optional<ReminderType> type);
    // Takes the connection and an EventRows writer by reference and the event as non-const, so the
    // event may change here, as EventRows::write does when it assigns keys to new rows.
    void saveIn(SQLite::Database& db, EventRows& rows, Event& event);
    void prepareSave(SQLite::Database& db, Event& event);
    void correctStateOnUuid(SQLite::Database& db, Event& event);

    // This is the only member, shared with whoever constructed the DAO.
    std::shared_ptr<Database> database_;
};

} // namespace brelvo
