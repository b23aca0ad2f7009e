#pragma once

#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <string>

namespace SQLite {
class Database;
class Statement;
}

namespace brelvo {

// Row mapping of connectors: a calendar with its tags and its sources, each source with
// its account. Loads read a whole set of calendars with one query per table; accounts
// with the same key are one shared object within a load. Callers hold the connection.
class CalendarRows {
public:
    using Binder = std::function<void(SQLite::Statement&)>;
    using CalendarList = QList<std::shared_ptr<BrCalendar>>;

    // The calendars of "SELECT ... FROM BrelvoCalendar c WHERE <condition>", in key order.
    static CalendarList loadWhere(SQLite::Database& db, const std::string& condition, const Binder& bind = {});
    static QHash<qint64, std::shared_ptr<BrCalendar>> loadByKeys(SQLite::Database& db, const QList<qint64>& keys);

    // Keys of the sources of "SELECT s.syncsource_id FROM SyncSource s JOIN BrelvoCalendar c ...
    // WHERE <condition>", in key order.
    static QList<qint64> sourceKeysWhere(SQLite::Database& db, const std::string& condition, const Binder& bind = {});
    // The stored sources with those keys, in the given order, each inside its fully loaded
    // calendar. The returned pointers keep that calendar alive while they are held.
    static QList<std::shared_ptr<SyncSource>> loadSources(SQLite::Database& db, const QList<qint64>& keys);

    // Inserts or updates the calendar, rewrites its tag rows, saves its sources (pointed at
    // it) and deletes the stored sources it no longer lists.
    static void saveCalendar(SQLite::Database& db, const std::shared_ptr<BrCalendar>& calendar);
    // Inserts or updates one source under the calendar key; the account must be stored.
    static void writeSource(SQLite::Database& db, SyncSource& source, qint64 calendarKey);
    // Account of a source about to be written: Outlook, iCal, local and multi-source kinds
    // drop it; an unsaved one is replaced by a stored account with equal login and
    // enciphered password, else stored; a stored one is written with its last use now.
    static void prepareAccount(SQLite::Database& db, SyncSource& source);

    // A shared pointer to `source` that also keeps `calendar` alive.
    static std::shared_ptr<SyncSource> anchored(const std::shared_ptr<SyncSource>& source,
                                                const std::shared_ptr<AbstractCalendar>& calendar);
};

} // namespace brelvo
