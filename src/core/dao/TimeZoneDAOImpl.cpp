/*
 * Stores time zones as pairs of identifier and zone text. Loading reads every row, and saving
 * inserts or updates on the identifier, so each identifier has at most one row.
 */
#include "core/dao/TimeZoneDAOImpl.h"

#include "core/dao/Database.h"

#include <SQLiteCpp/Statement.h>
#include <stdexcept>

namespace brelvo {
namespace {

QString textOf(const SQLite::Column& column) {
    if (column.isNull()) return QString();
    // A NULL cell maps to a null QString, which keeps a missing zone text apart from an empty one.
    return QString::fromStdString(column.getString());
}

} // namespace

QList<BrTimeZone> TimeZoneDAOImpl::loadTimeZones() {
    return database_->withConnection([](SQLite::Database& db) {
        QList<BrTimeZone> zones;
        SQLite::Statement st(db, "SELECT \"timezone_id\", \"timezone_string\" FROM \"TimeZone\"");
        while (st.executeStep()) zones << BrTimeZone(textOf(st.getColumn(0)), textOf(st.getColumn(1)));
        return zones;
    });
}

void TimeZoneDAOImpl::saveTimeZone(const BrTimeZone& zone) {
    // The identifier is the conflict key of the statement below, so an empty one is refused before
    // any connection is taken.
    if (zone.getTzId().isEmpty()) throw std::invalid_argument("A time zone is stored under its identifier, which is missing");
    database_->withConnection([&](SQLite::Database& db) {
        SQLite::Statement st(db, "INSERT INTO \"TimeZone\" (\"timezone_id\", \"timezone_string\") VALUES (?, ?) "
                                 "ON CONFLICT(\"timezone_id\") DO UPDATE SET \"timezone_string\" = excluded.\"timezone_string\"");
        st.bind(1, zone.getTzId().toStdString());
        // A null zone text is written as NULL and not as an empty string.
        if (zone.getTzString().isNull()) st.bind(2);
        else st.bind(2, zone.getTzString().toStdString());
        st.exec();
    });
}

} // namespace brelvo
