/*
 * Builds calendars, with their tags, sync sources and accounts, from SQLite rows and writes them
 * back. Loading has two phases: one query selects the calendar rows, then fillCalendars reads
 * tags, sources and accounts for all of them in batched IN queries and links each source to its
 * calendar. Sources are loaded by first loading their owning calendars. Saving writes the
 * calendar, rebuilds its tag links, writes each source after any new account it needs, and deletes
 * stored sources the calendar no longer lists. Every function uses a connection the caller holds.
 */
#include "core/dao/CalendarRows.h"

#include "core/dao/AccountDAOImpl.h"
#include "core/dao/ModelRows.h"
#include "core/dao/SqlValues.h"
#include "core/util/Clock.h"

#include <QSet>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace brelvo {
namespace {

// readCalendar reads these columns by index, from 0 to 10, so the order here must match it.
const char* const kCalendarColumns =
    "c.\"calendar_id\", c.\"name\", c.\"event_last_modified\", c.\"modified_since_last_sync\", c.\"enabled\", c.\"sync_enabled\", "
    "c.\"facebook_enabled\", c.\"featured\", c.\"color\", c.\"deleted\", c.\"default\"";

// readSource reads indexes 0 to 16; fillCalendars itself reads account_id at 17 and calendar_id at
// 18.
const char* const kSourceColumns =
    "s.\"syncsource_id\", s.\"name\", s.\"url\", s.\"last_synchronized\", s.\"access_level\", s.\"description\", s.\"published_date\", "
    "s.\"last_updated\", s.\"calendar_type\", s.\"outlook_store\", s.\"outlook_entry\", s.\"profile\", s.\"sync_type\", s.\"date_added\", "
    "s.\"sync_state\", s.\"hash_value\", s.\"shared\", s.\"account_id\", s.\"calendar_id\"";

// The prefix must end with the opening parenthesis. The result is the prefix, then the SqlValues
// placeholders for n values, then ")", then the suffix.
std::string inList(const char* prefix, int n, const char* suffix = "") {
    return prefix + SqlValues::placeholders(n).toStdString() + ")" + suffix;
}

// Binds the keys at consecutive positions starting at first. first must come after any parameter
// bound earlier, as in saveCalendar's drop statement, which binds the calendar key at 1 and the
// kept keys from 2.
void bindKeys(SQLite::Statement& st, const QList<qint64>& keys, int first = 1) {
    for (int i = 0; i < keys.size(); ++i) SqlValues::bindKey(st, first + i, keys[i]);
}

std::shared_ptr<BrCalendar> readCalendar(SQLite::Statement& st) {
    auto calendar = std::make_shared<BrCalendar>();
    calendar->setPrimaryKey(st.getColumn(0).getInt64());
    calendar->setName(SqlValues::text(st.getColumn(1)));
    calendar->setEventLastModified(SqlValues::date(st.getColumn(2)));
    calendar->setModifiedSinceLastSync(SqlValues::boolean(st.getColumn(3)));
    // Enabled and sync-enabled pass true as the second argument to SqlValues::boolean, unlike the
    // other flags read here.
    calendar->setEnabled(SqlValues::boolean(st.getColumn(4), true));
    calendar->setSyncEnabled(SqlValues::boolean(st.getColumn(5), true));
    calendar->setFacebookEnabled(SqlValues::boolean(st.getColumn(6)));
    calendar->setIsFeatured(SqlValues::boolean(st.getColumn(7)));
    // A NULL color gives an empty optional, not 0.
    calendar->setColorValue(st.getColumn(8).isNull() ? std::nullopt : std::optional<qint32>(st.getColumn(8).getInt()));
    calendar->setDeleted(SqlValues::boolean(st.getColumn(9)));
    calendar->setDefault(SqlValues::boolean(st.getColumn(10)));
    return calendar;
}

std::shared_ptr<SyncSource> readSource(SQLite::Statement& st) {
    auto source = std::make_shared<SyncSource>();
    source->setPrimaryKey(st.getColumn(0).getInt64());
    source->setName(SqlValues::text(st.getColumn(1)));
    source->setSource(SqlValues::text(st.getColumn(2)));
    source->setLastSynchronizedDate(SqlValues::date(st.getColumn(3)));
    // When enumValue gives no value, access level, sync type and sync state keep the object's own
    // values, while the calendar type is set to the optional as it is.
    if (auto level = SqlValues::enumValue<AccessLevel>(st.getColumn(4), accessLevelFromOrdinal)) source->setAccessLevel(*level);
    source->setDescription(SqlValues::text(st.getColumn(5)));
    source->setPublishedDate(SqlValues::date(st.getColumn(6)));
    source->setLastUpdated(SqlValues::date(st.getColumn(7)));
    source->setCalendarType(SqlValues::enumValue<CalendarType>(st.getColumn(8), calendarTypeFromOrdinal));
    source->setOutlookStore(SqlValues::text(st.getColumn(9)));
    source->setOutlookEntry(SqlValues::text(st.getColumn(10)));
    source->setProfile(SqlValues::text(st.getColumn(11)));
    if (auto type = SqlValues::enumValue<SyncType>(st.getColumn(12), syncTypeFromOrdinal)) source->setSyncType(*type);
    source->setDateAdded(SqlValues::date(st.getColumn(13)));
    if (auto state = SqlValues::enumValue<CalSyncState>(st.getColumn(14), calSyncStateFromOrdinal)) source->setCalSyncState(*state);
    source->setHashValue(SqlValues::key(st.getColumn(15)));
    source->setShared(SqlValues::boolean(st.getColumn(16)));
    return source;
}

// Fills the tags and sources (with accounts) of the calendars, one query per table.
void fillCalendars(SQLite::Database& db, const QList<std::shared_ptr<BrCalendar>>& calendars) {
    // With no calendars, no query runs.
    if (calendars.isEmpty()) return;
    QHash<qint64, std::shared_ptr<BrCalendar>> byKey;
    QList<qint64> keys;
    for (const auto& c : calendars) {
        byKey.insert(c->getPrimaryKey(), c);
        keys.append(c->getPrimaryKey());
    }
    QHash<qint64, QList<Tag>> tags;
    QHash<qint64, AbstractCalendar::SourceList> sources;
    // Maps each account key to the sources that use it, together with their calendar key, so each
    // distinct account is read only once.
    QHash<qint64, QList<std::pair<std::shared_ptr<SyncSource>, qint64>>> accountUsers;
    for (const auto& chunk : SqlValues::chunks(keys)) {
        SQLite::Statement tagRows(db, std::string("SELECT ct.\"calendar_id\", ") + ModelRows::tagColumns() +
                                          " FROM \"Calendar_Tags\" ct JOIN \"Tags\" t ON t.\"tag_id\" = ct.\"tag_id\" " +
                                          inList("WHERE ct.\"calendar_id\" IN (", chunk.size(), " ORDER BY ct.rowid"));
        bindKeys(tagRows, chunk);
        while (tagRows.executeStep()) tags[tagRows.getColumn(0).getInt64()].append(ModelRows::readTag(tagRows, 1));

        SQLite::Statement sourceRows(db, std::string("SELECT ") + kSourceColumns + " FROM \"SyncSource\" s " +
                                             inList("WHERE s.\"calendar_id\" IN (", chunk.size(), " ORDER BY s.\"syncsource_id\""));
        bindKeys(sourceRows, chunk);
        while (sourceRows.executeStep()) {
            auto source = readSource(sourceRows);
            const qint64 calendarKey = sourceRows.getColumn(18).getInt64();
            // A source with a NULL account_id is not queued for an account lookup; it is only
            // added to its calendar's list.
            if (!sourceRows.getColumn(17).isNull())
                accountUsers[sourceRows.getColumn(17).getInt64()].append({source, calendarKey});
            sources[calendarKey].append(source);
        }
    }
    const QList<qint64> accountKeys = accountUsers.keys();
    for (const auto& chunk : SqlValues::chunks(accountKeys)) {
        SQLite::Statement st(db, std::string("SELECT ") + AccountDAOImpl::selectColumns() + " FROM \"Account\" a " +
                                     inList("WHERE a.\"account_id\" IN (", chunk.size()));
        bindKeys(st, chunk);
        while (st.executeStep()) {
            // One Account object is made per account row and handed to every source that refers to
            // it, so sources sharing an account within this load share the object.
            auto account = std::make_shared<Account>(AccountDAOImpl::readRow(st));
            for (auto& [source, calendarKey] : accountUsers.value(account->getPrimaryKey())) source->setAccount(account);
        }
    }
    for (const auto& calendar : calendars) {
        const qint64 key = calendar->getPrimaryKey();
        // Every calendar gets its tag and source lists set, even when empty because no rows were
        // found, and each source is pointed back at its calendar.
        calendar->setTags(tags.value(key));
        for (const auto& source : sources.value(key)) source->setCalendar(calendar);
        calendar->setSyncSources(sources.value(key));
    }
}

} // namespace

// The condition is spliced into the SQL as text and must use the alias c. Its values are bound by
// the optional binder after the statement is prepared, and results come in calendar_id order.
CalendarRows::CalendarList CalendarRows::loadWhere(SQLite::Database& db, const std::string& condition, const Binder& bind) {
    CalendarList calendars;
    SQLite::Statement st(db, std::string("SELECT ") + kCalendarColumns + " FROM \"BrelvoCalendar\" c WHERE " + condition +
                                 " ORDER BY c.\"calendar_id\"");
    if (bind) bind(st);
    while (st.executeStep()) calendars.append(readCalendar(st));
    fillCalendars(db, calendars);
    return calendars;
}

// Queries in the chunks SqlValues::chunks makes, then fills all the calendars together. A key with
// no row is simply absent from the returned hash.
QHash<qint64, std::shared_ptr<BrCalendar>> CalendarRows::loadByKeys(SQLite::Database& db, const QList<qint64>& keys) {
    QHash<qint64, std::shared_ptr<BrCalendar>> result;
    CalendarList all;
    for (const auto& chunk : SqlValues::chunks(keys)) {
        SQLite::Statement st(db, std::string("SELECT ") + kCalendarColumns + " FROM \"BrelvoCalendar\" c " +
                                     inList("WHERE c.\"calendar_id\" IN (", chunk.size()));
        bindKeys(st, chunk);
        while (st.executeStep()) all.append(readCalendar(st));
    }
    fillCalendars(db, all);
    for (const auto& c : all) result.insert(c->getPrimaryKey(), c);
    return result;
}

// The left joins keep sources that have no calendar or no account, so the condition may test s, c
// or a columns; the c or a columns read as NULL when that row is missing.
QList<qint64> CalendarRows::sourceKeysWhere(SQLite::Database& db, const std::string& condition, const Binder& bind) {
    QList<qint64> keys;
    SQLite::Statement st(db, "SELECT s.\"syncsource_id\" FROM \"SyncSource\" s LEFT JOIN \"BrelvoCalendar\" c ON c.\"calendar_id\" = "
                             "s.\"calendar_id\" LEFT JOIN \"Account\" a ON a.\"account_id\" = s.\"account_id\" WHERE " +
                                 condition + " ORDER BY s.\"syncsource_id\"");
    if (bind) bind(st);
    while (st.executeStep()) keys.append(st.getColumn(0).getInt64());
    return keys;
}

// Finds the calendars that own the keyed sources, loads them fully, and returns their sources in
// the order of the input keys. A key with no row, or whose row has no calendar, is left out, and a
// key given twice appears twice. For example, keys 9 and 4, where source 9 has no calendar, return
// only source 4.
QList<std::shared_ptr<SyncSource>> CalendarRows::loadSources(SQLite::Database& db, const QList<qint64>& keys) {
    QList<std::shared_ptr<SyncSource>> result;
    if (keys.isEmpty()) return result;
    QList<qint64> calendarKeys;
    for (const auto& chunk : SqlValues::chunks(keys)) {
        SQLite::Statement st(db, "SELECT DISTINCT \"calendar_id\" FROM \"SyncSource\" " + inList("WHERE \"syncsource_id\" IN (", chunk.size()));
        bindKeys(st, chunk);
        while (st.executeStep())
            if (!st.getColumn(0).isNull()) calendarKeys.append(st.getColumn(0).getInt64());
    }
    const auto calendars = loadByKeys(db, calendarKeys);
    QHash<qint64, std::shared_ptr<SyncSource>> byKey;
    for (const auto& calendar : calendars)
        for (const auto& source : calendar->getSyncSources()) byKey.insert(source->getPrimaryKey(), anchored(source, calendar));
    for (qint64 key : keys)
        if (byKey.contains(key)) result.append(byKey.value(key));
    return result;
}

// The result points at the same SyncSource, but its no-op deleter captures both shared pointers,
// so the calendar stays alive as long as any copy of the returned pointer does. Without a
// calendar, the source is returned unchanged.
std::shared_ptr<SyncSource> CalendarRows::anchored(const std::shared_ptr<SyncSource>& source,
                                                   const std::shared_ptr<AbstractCalendar>& calendar) {
    if (!calendar) return source;
    return std::shared_ptr<SyncSource>(source.get(), [source, calendar](SyncSource*) {});
}

void CalendarRows::prepareAccount(SQLite::Database& db, SyncSource& source) {
    const auto kind = source.getCalendarType();
    // Sources of these calendar types are stored with no account: the account is cleared and
    // nothing is written.
    if (kind == CalendarType::OUTLOOK || kind == CalendarType::ICAL || kind == CalendarType::LOCAL || kind == CalendarType::MULTISYNC) {
        source.setAccount(nullptr);
        return;
    }
    std::shared_ptr<Account> account = source.getAccount();
    if (!account) return;
    // An unsaved account whose login and enciphered password match a stored row is replaced on the
    // source by a copy of that row, so no second row with the same credentials is inserted.
    if (account->getPrimaryKey() == 0) {
        if (auto stored = AccountDAOImpl::findByCredentials(db, account->getLogin(), account->getEncryptedPassword())) {
            account = std::make_shared<Account>(*stored);
            source.setAccount(account);
        }
    }
    account->setLastUsed(Clock::now());
    // writeRow then updates the matched row, or inserts the new account and sets its key, which
    // writeSource later binds as the source's account_id.
    AccountDAOImpl::writeRow(db, *account);
}

void CalendarRows::writeSource(SQLite::Database& db, SyncSource& source, qint64 calendarKey) {
    // A key of 0 or less means insert, and the new row id is written back after exec.
    const bool insert = source.getPrimaryKey() <= 0;
    SQLite::Statement st(
        db, insert ? "INSERT INTO \"SyncSource\" (\"name\", \"url\", \"last_synchronized\", \"access_level\", \"description\", "
                     "\"published_date\", \"last_updated\", \"calendar_type\", \"outlook_store\", \"outlook_entry\", \"profile\", "
                     "\"sync_type\", \"date_added\", \"sync_state\", \"hash_value\", \"shared\", \"account_id\", \"calendar_id\") "
                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                   : "UPDATE \"SyncSource\" SET \"name\" = ?, \"url\" = ?, \"last_synchronized\" = ?, \"access_level\" = ?, "
                     "\"description\" = ?, \"published_date\" = ?, \"last_updated\" = ?, \"calendar_type\" = ?, \"outlook_store\" = ?, "
                     "\"outlook_entry\" = ?, \"profile\" = ?, \"sync_type\" = ?, \"date_added\" = ?, \"sync_state\" = ?, "
                     "\"hash_value\" = ?, \"shared\" = ?, \"account_id\" = ?, \"calendar_id\" = ? WHERE \"syncsource_id\" = ?");
    SqlValues::bindText(st, 1, source.getName());
    SqlValues::bindText(st, 2, source.getSource());
    SqlValues::bindDate(st, 3, source.getLastSynchronizedDate());
    SqlValues::bindEnum(st, 4, source.getAccessLevel());
    SqlValues::bindText(st, 5, source.getDescription());
    SqlValues::bindDate(st, 6, source.getPublishedDate());
    SqlValues::bindDate(st, 7, source.getLastUpdated());
    SqlValues::bindEnum(st, 8, source.getCalendarType());
    SqlValues::bindText(st, 9, source.getOutlookStore());
    SqlValues::bindText(st, 10, source.getOutlookEntry());
    SqlValues::bindText(st, 11, source.getProfile());
    SqlValues::bindEnum(st, 12, source.getSyncType());
    SqlValues::bindDate(st, 13, source.getDateAdded());
    SqlValues::bindEnum(st, 14, source.getCalSyncState());
    st.bind(15, static_cast<int64_t>(source.getHashValue()));
    SqlValues::bindBool(st, 16, source.isShared());
    if (source.getAccount()) SqlValues::bindKeyOrNull(st, 17, source.getAccount()->getPrimaryKey());
    else st.bind(17);
    SqlValues::bindKeyOrNull(st, 18, calendarKey);
    if (!insert) SqlValues::bindKey(st, 19, source.getPrimaryKey());
    st.exec();
    if (insert) source.setPrimaryKey(db.getLastInsertRowid());
}

void CalendarRows::saveCalendar(SQLite::Database& db, const std::shared_ptr<BrCalendar>& calendar) {
    // A key of 0 or less inserts the calendar, and the new row id becomes its key, which the tag
    // links and sources below depend on.
    const bool insert = calendar->getPrimaryKey() <= 0;
    {
        SQLite::Statement st(db, insert ? "INSERT INTO \"BrelvoCalendar\" (\"name\", \"event_last_modified\", \"modified_since_last_sync\", "
                                          "\"enabled\", \"sync_enabled\", \"facebook_enabled\", \"featured\", \"color\", \"deleted\", "
                                          "\"default\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                        : "UPDATE \"BrelvoCalendar\" SET \"name\" = ?, \"event_last_modified\" = ?, "
                                          "\"modified_since_last_sync\" = ?, \"enabled\" = ?, \"sync_enabled\" = ?, "
                                          "\"facebook_enabled\" = ?, \"featured\" = ?, \"color\" = ?, \"deleted\" = ?, \"default\" = ? "
                                          "WHERE \"calendar_id\" = ?");
        SqlValues::bindText(st, 1, calendar->getName());
        SqlValues::bindDate(st, 2, calendar->getEventLastModified());
        SqlValues::bindBool(st, 3, calendar->isModifiedSinceLastSync());
        SqlValues::bindBool(st, 4, calendar->isEnabled());
        SqlValues::bindBool(st, 5, calendar->isSyncEnabled());
        SqlValues::bindBool(st, 6, calendar->isFacebookEnabled());
        SqlValues::bindBool(st, 7, calendar->isFeatured());
        if (auto color = calendar->getColorValue()) st.bind(8, *color);
        else st.bind(8);
        SqlValues::bindBool(st, 9, calendar->isDeleted());
        SqlValues::bindBool(st, 10, calendar->isDefault());
        if (!insert) SqlValues::bindKey(st, 11, calendar->getPrimaryKey());
        st.exec();
        if (insert) calendar->setPrimaryKey(db.getLastInsertRowid());
    }
    const qint64 key = calendar->getPrimaryKey();
    {
        // Tag links are rebuilt from scratch: every link of the calendar is deleted, then one is
        // inserted per listed tag, in list order.
        SQLite::Statement clear(db, "DELETE FROM \"Calendar_Tags\" WHERE \"calendar_id\" = ?");
        SqlValues::bindKey(clear, 1, key);
        clear.exec();
        SQLite::Statement add(db, "INSERT INTO \"Calendar_Tags\" (\"calendar_id\", \"tag_id\") VALUES (?, ?)");
        for (Tag& tag : calendar->getTags()) {
            // An unsaved tag takes the key of a stored tag with the same name, or else is written
            // as a new tag, so each link is bound with a stored tag key.
            if (tag.getPrimaryKey() <= 0) {
                if (auto stored = ModelRows::findTagByName(db, tag.getName())) tag.setPrimaryKey(stored->getPrimaryKey());
                else ModelRows::writeTag(db, tag);
            }
            // The one prepared insert is reset before each row so it can be rebound and run again.
            add.reset();
            SqlValues::bindKey(add, 1, key);
            SqlValues::bindKey(add, 2, tag.getPrimaryKey());
            add.exec();
        }
    }
    QList<qint64> kept;
    for (const auto& source : calendar->getSyncSources()) {
        source->setCalendar(calendar);
        // Only sources whose account is unsaved go through prepareAccount; an account that already
        // has a key is not rewritten here.
        if (source->getAccount() && source->getAccount()->getPrimaryKey() == 0) prepareAccount(db, *source);
        writeSource(db, *source, key);
        // writeSource has written back the key of any new source, so kept holds the stored key of
        // every listed source.
        kept.append(source->getPrimaryKey());
    }
    // Sources dropped from the list go; the foreign keys refuse while events still link to them.
    std::string sql = "DELETE FROM \"SyncSource\" WHERE \"calendar_id\" = ?";
    // With kept keys 4 and 7, the statement deletes this calendar's sources other than 4 and 7.
    // With an empty list, every source of the calendar is deleted.
    if (!kept.isEmpty()) sql += " AND \"syncsource_id\" NOT IN (" + SqlValues::placeholders(kept.size()).toStdString() + ")";
    SQLite::Statement drop(db, sql);
    SqlValues::bindKey(drop, 1, key);
    bindKeys(drop, kept, 2);
    drop.exec();
}

} // namespace brelvo
