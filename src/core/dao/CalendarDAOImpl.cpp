/*
 * Implements the calendar store by taking a connection or a transaction from the shared Database
 * and handing the work to CalendarRows, or to StoreRemoval for deletion.
 */
#include "core/dao/CalendarDAOImpl.h"

#include "core/dao/CalendarRows.h"
#include "core/dao/Database.h"
#include "core/dao/SqlValues.h"
#include "core/dao/StoreRemoval.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {

QList<std::shared_ptr<BrCalendar>> CalendarDAOImpl::load() {
    return database_->withConnection([](SQLite::Database& db) { return CalendarRows::loadWhere(db, "c.\"deleted\" = 0"); });
}

std::shared_ptr<BrCalendar> CalendarDAOImpl::load(qint64 key) {
    return database_->withConnection([key](SQLite::Database& db) -> std::shared_ptr<BrCalendar> {
        // loadByKeys returns a hash, and value gives a null pointer when no row has that key.
        return CalendarRows::loadByKeys(db, {key}).value(key);
    });
}

void CalendarDAOImpl::save(const std::shared_ptr<BrCalendar>& calendar) {
    database_->inTransaction([&](SQLite::Database& db) { CalendarRows::saveCalendar(db, calendar); });
}

void CalendarDAOImpl::remove(const std::shared_ptr<BrCalendar>& calendar) {
    // A null calendar is ignored without touching the database.
    if (!calendar) return;
    database_->inTransaction([&](SQLite::Database& db) { StoreRemoval::deleteCalendarRows(db, calendar->getPrimaryKey()); });
}

} // namespace brelvo
