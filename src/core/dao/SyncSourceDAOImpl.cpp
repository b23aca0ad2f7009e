/*
 * Implements the sync-source store on top of the calendar row helpers. Each look-up writes a WHERE
 * condition against the aliases s, a and c and binds its values through a small callback. The
 * helper then finds the matching source keys and loads the full sources inside one withConnection
 * call. Saves run inside a transaction, so the account step and the source row are written
 * together. The two removals delete only SyncSource rows.
 */
#include "core/dao/SyncSourceDAOImpl.h"

#include "core/dao/CalendarRows.h"
#include "core/dao/Database.h"
#include "core/dao/SqlValues.h"
#include "core/util/EncryptionUtils.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {
namespace {

// Sources of calendars not marked deleted (a source without a calendar is kept).
const std::string kLive = "c.\"deleted\" IS NOT 1";

// bind fills the condition's markers in order. It stays empty when the condition has no markers,
// as for the live filter alone.
SyncSourceDAO::SourceList sourcesWhere(Database& database, const std::string& condition, const CalendarRows::Binder& bind = {}) {
    return database.withConnection([&](SQLite::Database& db) {
        return CalendarRows::loadSources(db, CalendarRows::sourceKeysWhere(db, condition, bind));
    });
}

std::shared_ptr<SyncSource> firstWhere(Database& database, const std::string& condition, const CalendarRows::Binder& bind) {
    const auto found = sourcesWhere(database, condition, bind);
    // Only the first match is returned, and any further matches are dropped.
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

SyncSourceDAO::SourceList SyncSourceDAOImpl::load() { return sourcesWhere(*database_, kLive); }

SyncSourceDAO::SourceList SyncSourceDAOImpl::load(CalendarType kind) {
    return sourcesWhere(*database_, "s.\"calendar_type\" = ? AND " + kLive,
                        [kind](SQLite::Statement& st) { SqlValues::bindEnum(st, 1, kind); });
}

SyncSourceDAO::SourceList SyncSourceDAOImpl::load(bool) {
    return sourcesWhere(*database_, "s.\"access_level\" >= ? AND " + kLive,
                        [](SQLite::Statement& st) { SqlValues::bindEnum(st, 1, AccessLevel::CONTRIBUTOR); });
}

SyncSourceDAO::SourceList SyncSourceDAOImpl::load(CalendarType kind, bool writable) {
    return sourcesWhere(*database_, "s.\"calendar_type\" = ? AND s.\"access_level\" >= ? AND " + kLive, [&](SQLite::Statement& st) {
        SqlValues::bindEnum(st, 1, kind);
        // With the flag off, the lower bound is NONE, so any source whose stored level compares at
        // or above NONE's ordinal is kept.
        SqlValues::bindEnum(st, 2, writable ? AccessLevel::CONTRIBUTOR : AccessLevel::NONE);
    });
}

SyncSourceDAO::SourceList SyncSourceDAOImpl::loadOnAccount(const Account& account) {
    return sourcesWhere(*database_, "s.\"account_id\" = ? AND " + kLive,
                        [&](SQLite::Statement& st) { SqlValues::bindKey(st, 1, account.getPrimaryKey()); });
}

SyncSourceDAO::SourceList SyncSourceDAOImpl::loadOnCredentials(const QString& login, const QString& password) {
    // The password is compared in its enciphered form, so the column must hold the output of the
    // same encrypt call. When that result is null, the condition becomes IS NULL and only the
    // login is bound, since a marker compared with = never matches NULL.
    const QString enciphered = EncryptionUtils::encrypt(password);
    const std::string condition =
        std::string("a.\"login\" = ? AND ") + (!enciphered.isNull() ? "a.\"password\" = ?" : "a.\"password\" IS NULL") + " AND " + kLive;
    return sourcesWhere(*database_, condition, [&](SQLite::Statement& st) {
        SqlValues::bindText(st, 1, login);
        if (!enciphered.isNull()) SqlValues::bindText(st, 2, enciphered);
    });
}

std::shared_ptr<SyncSource> SyncSourceDAOImpl::loadOnId(qint64 key) {
    // No live filter here, so sources of calendars marked deleted are found too.
    return firstWhere(*database_, "s.\"syncsource_id\" = ?", [key](SQLite::Statement& st) { SqlValues::bindKey(st, 1, key); });
}

std::shared_ptr<SyncSource> SyncSourceDAOImpl::loadOnName(const QString& name) {
    return firstWhere(*database_, "s.\"name\" = ?", [&](SQLite::Statement& st) { SqlValues::bindText(st, 1, name); });
}

std::shared_ptr<SyncSource> SyncSourceDAOImpl::loadOnSource(const QString& address) {
    return firstWhere(*database_, "s.\"url\" = ?", [&](SQLite::Statement& st) { SqlValues::bindText(st, 1, address); });
}

namespace {
// Gives 0 when the source has no calendar; the row writer receives that key as it is.
qint64 calendarKeyOf(const SyncSource& source) {
    const auto calendar = source.getCalendar();
    return calendar ? calendar->getPrimaryKey() : 0;
}
} // namespace

void SyncSourceDAOImpl::save(const std::shared_ptr<SyncSource>& source) {
    database_->inTransaction([&](SQLite::Database& db) {
        // The account step runs first, so the source row written next can refer to the account it
        // prepared.
        CalendarRows::prepareAccount(db, *source);
        CalendarRows::writeSource(db, *source, calendarKeyOf(*source));
    });
}

void SyncSourceDAOImpl::save(const SourceList& sources) {
    database_->inTransaction([&](SQLite::Database& db) {
        for (const auto& source : sources) {
            // An account never stored gets its row (or the stored one with equal credentials).
            if (source->getAccount() && source->getAccount()->getPrimaryKey() == 0) CalendarRows::prepareAccount(db, *source);
            CalendarRows::writeSource(db, *source, calendarKeyOf(*source));
        }
    });
}

void SyncSourceDAOImpl::remove(const std::shared_ptr<SyncSource>& source) {
    database_->withConnection([&](SQLite::Database& db) {
        // Only the source row goes; its calendar and any event links are left as they are.
        SQLite::Statement st(db, "DELETE FROM \"SyncSource\" WHERE \"syncsource_id\" = ?");
        SqlValues::bindKey(st, 1, source->getPrimaryKey());
        st.exec();
    });
}

void SyncSourceDAOImpl::removeAll() {
    // Removes every source row and touches no other table.
    database_->withConnection([](SQLite::Database& db) { db.exec("DELETE FROM \"SyncSource\""); });
}

} // namespace brelvo
