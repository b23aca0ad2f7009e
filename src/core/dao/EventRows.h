#pragma once

#include "core/model/event/Event.h"

#include <QHash>
#include <QList>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace SQLite {
class Database;
class Statement;
}

namespace brelvo {

// Row mapping of events. Loading takes a list of event keys and reads the whole graph with
// one query per table for the set (never one query per event); persons, calendars, sources
// and locations are shared objects within one load. Writing keeps its prepared statements
// for the life of the writer, so a batch prepares each statement once. Callers hold the
// connection (and the transaction).
class EventRows {
public:
    using Binder = std::function<void(SQLite::Statement&)>;
    using EventList = QList<std::shared_ptr<Event>>;

    // The first column of every row of `sql` (event keys, duplicates kept, in row order).
    static QList<qint64> keys(SQLite::Database& db, const std::string& sql, const Binder& bind = {});
    // The events with those keys, in that order; a repeated key repeats the same object.
    static EventList load(SQLite::Database& db, const QList<qint64>& keys);

    explicit EventRows(SQLite::Database& db) : db_(db) {}
    EventRows(const EventRows&) = delete;
    EventRows& operator=(const EventRows&) = delete;
    ~EventRows();

    // Inserts or updates the event row and rewrites its span, rule, links, tags, comments,
    // authors, attendees, reminders and extra properties; rows the event no longer holds
    // are deleted. Persons, the location and the links' sources must be stored.
    void write(Event& event);
    // Deletes the event row and every row that belongs to it.
    void purge(qint64 key);

private:
    SQLite::Statement& statement(const char* sql);
    // Statements whose text is built (lists of keys), kept by their text.
    SQLite::Statement& statement(const std::string& sql);
    void writeAttachments(Event& event);

    SQLite::Database& db_;
    std::map<const char*, std::unique_ptr<SQLite::Statement>> statements_;
    std::map<std::string, std::unique_ptr<SQLite::Statement>> builtStatements_;
};

} // namespace brelvo
