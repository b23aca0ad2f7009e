/*
 * Declares the tables and indexes of the local store as data and brings an SQLite file in line
 * with them. The Database constructor calls update after opening the file. update walks tables()
 * in order inside one transaction: a missing table is created whole, and an existing one only
 * gains the columns it lacks, through ALTER TABLE with the constraints SQLite cannot add stripped
 * by columnSql. Then every index of indexes() is created unless one of that name exists. Nothing
 * is dropped, renamed or retyped, so a changed type or constraint here reaches only tables created
 * from now on.
 */
#include "core/dao/DatabaseSchema.h"

#include "core/dao/Database.h"

#include <QRegularExpression>
#include <QSet>
#include <SQLiteCpp/Statement.h>

namespace brelvo {

// Booleans, timestamps (milliseconds UTC), times of day (milliseconds after midnight) and
// enums (ordinals) are INTEGER; texts are unbounded TEXT. Foreign keys are column
// constraints so that a column added to an older table keeps its reference.
const QList<DatabaseSchema::Table>& DatabaseSchema::tables() {
    // Plain locals rebuilt on every call; they are read only while the static list below is built
    // on the first call, which copies them into its columns.
    const QString INTEGER = QStringLiteral("INTEGER");
    const QString TEXT = QStringLiteral("TEXT");
    const QString BLOB = QStringLiteral("BLOB");
    // Built once on first use, with thread-safe static initialisation, and walked by update in
    // this order. A REFERENCES clause may name a table listed later, as Attachment names Event,
    // because SQLite checks references when rows are written, not at CREATE TABLE. Composite keys
    // such as Attachment's (event_id, file_name) sit in the third field, the table constraints,
    // and reach only newly created tables. Recurrence and TimeSpace use the event key as their own
    // primary key, so each event has at most one row in each.
    static const QList<Table> all = {
        {QStringLiteral("Configuration"),
         {{QStringLiteral("name"), QStringLiteral("TEXT"), QStringLiteral("PRIMARY KEY NOT NULL")},
          {QStringLiteral("value"), QStringLiteral("TEXT"), QString()}},
         {}},
        {QStringLiteral("Account"),
         {
          {QStringLiteral("account_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("account_type"), INTEGER, QString()},
          {QStringLiteral("username"), TEXT, QString()},
          {QStringLiteral("login"), TEXT, QString()},
          {QStringLiteral("password"), TEXT, QString()},
          {QStringLiteral("last_used"), INTEGER, QString()}},
         {}},
        {QStringLiteral("Attachment"),
         {
          {QStringLiteral("event_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Event\"(\"event_id\")")},
          {QStringLiteral("file_name"), TEXT, QStringLiteral("NOT NULL")},
          {QStringLiteral("attachment"), BLOB, QString()}},
         {QStringLiteral("PRIMARY KEY (\"event_id\", \"file_name\")")}},
        {QStringLiteral("Tags"),
         {
          {QStringLiteral("tag_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("tag_term"), TEXT, QStringLiteral("UNIQUE")},
          {QStringLiteral("facebook_tag"), INTEGER, QString()},
          {QStringLiteral("calendar_tag"), INTEGER, QString()},
          {QStringLiteral("enabled"), INTEGER, QString()}},
         {}},
        {QStringLiteral("BrelvoCalendar"),
         {
          {QStringLiteral("calendar_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("name"), TEXT, QString()},
          {QStringLiteral("event_last_modified"), INTEGER, QString()},
          {QStringLiteral("modified_since_last_sync"), INTEGER, QString()},
          {QStringLiteral("enabled"), INTEGER, QString()},
          {QStringLiteral("sync_enabled"), INTEGER, QString()},
          {QStringLiteral("facebook_enabled"), INTEGER, QString()},
          {QStringLiteral("featured"), INTEGER, QString()},
          {QStringLiteral("color"), INTEGER, QString()},
          {QStringLiteral("deleted"), INTEGER, QString()},
          {QStringLiteral("default"), INTEGER, QString()}},
         {}},
        {QStringLiteral("Calendar_Tags"),
         {
          {QStringLiteral("calendar_id"), INTEGER, QStringLiteral("REFERENCES \"BrelvoCalendar\"(\"calendar_id\")")},
          {QStringLiteral("tag_id"), INTEGER, QStringLiteral("REFERENCES \"Tags\"(\"tag_id\")")}},
         {}},
        {QStringLiteral("SyncSource"),
         {
          {QStringLiteral("syncsource_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("name"), TEXT, QString()},
          {QStringLiteral("url"), TEXT, QString()},
          {QStringLiteral("last_synchronized"), INTEGER, QString()},
          {QStringLiteral("access_level"), INTEGER, QString()},
          {QStringLiteral("description"), TEXT, QString()},
          {QStringLiteral("published_date"), INTEGER, QString()},
          {QStringLiteral("last_updated"), INTEGER, QString()},
          {QStringLiteral("calendar_type"), INTEGER, QString()},
          {QStringLiteral("outlook_store"), TEXT, QString()},
          {QStringLiteral("outlook_entry"), TEXT, QString()},
          {QStringLiteral("profile"), TEXT, QString()},
          {QStringLiteral("sync_type"), INTEGER, QString()},
          {QStringLiteral("date_added"), INTEGER, QString()},
          {QStringLiteral("sync_state"), INTEGER, QString()},
          {QStringLiteral("hash_value"), INTEGER, QString()},
          {QStringLiteral("shared"), INTEGER, QString()},
          {QStringLiteral("account_id"), INTEGER, QStringLiteral("REFERENCES \"Account\"(\"account_id\")")},
          {QStringLiteral("calendar_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"BrelvoCalendar\"(\"calendar_id\")")}},
         {}},
        {QStringLiteral("Person"),
         {
          {QStringLiteral("person_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("common_name"), TEXT, QString()},
          {QStringLiteral("title"), TEXT, QString()},
          {QStringLiteral("first_name"), TEXT, QString()},
          {QStringLiteral("last_name"), TEXT, QString()},
          {QStringLiteral("middle_name"), TEXT, QString()},
          {QStringLiteral("suffix"), TEXT, QString()},
          {QStringLiteral("job_title"), TEXT, QString()},
          {QStringLiteral("website"), TEXT, QString()},
          {QStringLiteral("image"), BLOB, QString()},
          {QStringLiteral("company"), TEXT, QString()},
          {QStringLiteral("department"), TEXT, QString()},
          {QStringLiteral("office"), TEXT, QString()},
          {QStringLiteral("profession"), TEXT, QString()},
          {QStringLiteral("manager"), TEXT, QString()},
          {QStringLiteral("assistant"), TEXT, QString()},
          {QStringLiteral("spouse"), TEXT, QString()},
          {QStringLiteral("notes"), TEXT, QString()},
          {QStringLiteral("outlook_source"), TEXT, QString()},
          {QStringLiteral("last_modified"), INTEGER, QString()},
          {QStringLiteral("buddy_list"), INTEGER, QString()},
          {QStringLiteral("added_from_brelvo"), INTEGER, QString()},
          {QStringLiteral("last_used"), INTEGER, QString()},
          {QStringLiteral("last_synchronized"), INTEGER, QString()}},
         {}},
        {QStringLiteral("Location"),
         {
          {QStringLiteral("location_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("location"), TEXT, QStringLiteral("UNIQUE")},
          {QStringLiteral("last_used"), INTEGER, QString()}},
         {}},
        {QStringLiteral("Event"),
         {
          {QStringLiteral("event_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("pre_time"), INTEGER, QString()},
          {QStringLiteral("pre_description"), TEXT, QString()},
          {QStringLiteral("post_time"), INTEGER, QString()},
          {QStringLiteral("post_description"), TEXT, QString()},
          {QStringLiteral("event_uuid"), TEXT, QString()},
          {QStringLiteral("origin_uuid"), TEXT, QString()},
          {QStringLiteral("summary"), TEXT, QString()},
          {QStringLiteral("content"), TEXT, QString()},
          {QStringLiteral("description"), TEXT, QString()},
          {QStringLiteral("tz_id"), TEXT, QString()},
          {QStringLiteral("utc"), INTEGER, QString()},
          {QStringLiteral("published_date"), INTEGER, QString()},
          {QStringLiteral("last_modified"), INTEGER, QString()},
          {QStringLiteral("priority"), INTEGER, QString()},
          {QStringLiteral("percent_completed"), INTEGER, QString()},
          {QStringLiteral("event_sequence"), INTEGER, QString()},
          {QStringLiteral("last_update_sequence"), INTEGER, QString()},
          {QStringLiteral("event_status"), INTEGER, QString()},
          {QStringLiteral("event_type"), INTEGER, QString()},
          {QStringLiteral("deleted"), INTEGER, QString()},
          {QStringLiteral("notify_on_sync"), INTEGER, QString()},
          {QStringLiteral("original_event_id"), INTEGER, QString()},
          {QStringLiteral("original_start_time"), INTEGER, QString()},
          {QStringLiteral("outlook_label"), INTEGER, QString()},
          {QStringLiteral("created_by"), INTEGER, QStringLiteral("REFERENCES \"Person\"(\"person_id\")")},
          {QStringLiteral("last_updated_by"), INTEGER, QStringLiteral("REFERENCES \"Person\"(\"person_id\")")},
          {QStringLiteral("location_id"), INTEGER, QStringLiteral("REFERENCES \"Location\"(\"location_id\")")},
          {QStringLiteral("outlook_show_as"), INTEGER, QString()},
          {QStringLiteral("calendar_id"), INTEGER, QStringLiteral("REFERENCES \"BrelvoCalendar\"(\"calendar_id\")")}},
         {}},
        {QStringLiteral("Event_SyncSource"),
         {
          {QStringLiteral("event_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Event\"(\"event_id\")")},
          {QStringLiteral("syncsource_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"SyncSource\"(\"syncsource_id\")")},
          {QStringLiteral("event_source"), TEXT, QString()},
          {QStringLiteral("alternate_event_source"), TEXT, QString()},
          {QStringLiteral("event_last_synchronized"), INTEGER, QString()},
          {QStringLiteral("update_sequence"), INTEGER, QString()},
          {QStringLiteral("transparency"), INTEGER, QString()},
          {QStringLiteral("visibility"), INTEGER, QString()},
          {QStringLiteral("origin"), INTEGER, QString()},
          {QStringLiteral("invitation"), INTEGER, QString()}},
         {QStringLiteral("PRIMARY KEY (\"event_id\", \"syncsource_id\")")}},
        {QStringLiteral("Event_Tags"),
         {
          {QStringLiteral("event_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Event\"(\"event_id\")")},
          {QStringLiteral("tag_id"), INTEGER, QStringLiteral("REFERENCES \"Tags\"(\"tag_id\")")}},
         {}},
        {QStringLiteral("Comment"),
         {
          {QStringLiteral("event_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Event\"(\"event_id\")")},
          {QStringLiteral("comment"), TEXT, QString()}},
         {}},
        {QStringLiteral("Event_Author"),
         {
          {QStringLiteral("event_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Event\"(\"event_id\")")},
          {QStringLiteral("person_id"), INTEGER, QStringLiteral("REFERENCES \"Person\"(\"person_id\")")}},
         {}},
        {QStringLiteral("Recurrence"),
         {
          {QStringLiteral("recurrence_id"), INTEGER, QStringLiteral("PRIMARY KEY NOT NULL REFERENCES \"Event\"(\"event_id\")")},
          {QStringLiteral("dtstart"), INTEGER, QString()},
          {QStringLiteral("recur_until"), INTEGER, QString()},
          {QStringLiteral("recurrence"), TEXT, QString()},
          {QStringLiteral("exrule"), INTEGER, QString()},
          {QStringLiteral("frequency"), INTEGER, QString()},
          {QStringLiteral("start_day_of_year"), INTEGER, QString()},
          {QStringLiteral("end_day_of_year"), INTEGER, QString()}},
         {}},
        {QStringLiteral("TimeSpace"),
         {
          {QStringLiteral("timespace_id"), INTEGER, QStringLiteral("PRIMARY KEY NOT NULL REFERENCES \"Event\"(\"event_id\")")},
          {QStringLiteral("start_date"), INTEGER, QString()},
          {QStringLiteral("end_date"), INTEGER, QString()},
          {QStringLiteral("all_day"), INTEGER, QString()}},
         {}},
        {QStringLiteral("Reminder"),
         {
          {QStringLiteral("reminder_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("reminder_type"), INTEGER, QString()},
          {QStringLiteral("relative_trigger"), INTEGER, QString()},
          {QStringLiteral("absolute_trigger"), INTEGER, QString()},
          {QStringLiteral("event_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Event\"(\"event_id\")")}},
         {}},
        {QStringLiteral("XProperty"),
         {
          {QStringLiteral("xproperty_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("name"), TEXT, QString()},
          {QStringLiteral("value"), TEXT, QString()},
          {QStringLiteral("event_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Event\"(\"event_id\")")}},
         {}},
        {QStringLiteral("TimeZone"),
         {
          {QStringLiteral("timezone_id"), TEXT, QStringLiteral("PRIMARY KEY NOT NULL")},
          {QStringLiteral("timezone_string"), TEXT, QString()}},
         {}},
        {QStringLiteral("Person_Tag"),
         {
          {QStringLiteral("person_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Person\"(\"person_id\")")},
          {QStringLiteral("tag_id"), INTEGER, QStringLiteral("REFERENCES \"Tags\"(\"tag_id\")")}},
         {}},
        {QStringLiteral("Email"),
         {
          {QStringLiteral("email_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("email_type"), INTEGER, QString()},
          {QStringLiteral("email_name"), TEXT, QString()},
          {QStringLiteral("email_address"), TEXT, QString()},
          {QStringLiteral("is_primary"), INTEGER, QString()},
          {QStringLiteral("person_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Person\"(\"person_id\")")}},
         {}},
        {QStringLiteral("Phone_Number"),
         {
          {QStringLiteral("phone_number_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("phone_number_type"), INTEGER, QString()},
          {QStringLiteral("phone_number"), TEXT, QString()},
          {QStringLiteral("person_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Person\"(\"person_id\")")}},
         {}},
        {QStringLiteral("address"),
         {
          {QStringLiteral("address_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("address_type"), INTEGER, QString()},
          {QStringLiteral("address_type_name"), TEXT, QString()},
          {QStringLiteral("street"), TEXT, QString()},
          {QStringLiteral("city"), TEXT, QString()},
          {QStringLiteral("zip_postal"), TEXT, QString()},
          {QStringLiteral("state_province"), TEXT, QString()},
          {QStringLiteral("country"), TEXT, QString()},
          {QStringLiteral("mailing_address"), INTEGER, QString()},
          {QStringLiteral("person_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Person\"(\"person_id\")")}},
         {}},
        {QStringLiteral("Event_Attendee"),
         {
          {QStringLiteral("event_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Event\"(\"event_id\")")},
          {QStringLiteral("person_id"), INTEGER, QStringLiteral("NOT NULL REFERENCES \"Person\"(\"person_id\")")},
          {QStringLiteral("role"), INTEGER, QString()},
          {QStringLiteral("type"), INTEGER, QString()},
          {QStringLiteral("status"), INTEGER, QString()},
          {QStringLiteral("rsvp"), INTEGER, QString()}},
         {QStringLiteral("PRIMARY KEY (\"event_id\", \"person_id\")")}},
        {QStringLiteral("Filter"),
         {
          {QStringLiteral("filter_id"), INTEGER, QStringLiteral("PRIMARY KEY AUTOINCREMENT")},
          {QStringLiteral("filter_name"), TEXT, QString()},
          {QStringLiteral("eval"), INTEGER, QString()},
          {QStringLiteral("enabled"), INTEGER, QString()},
          {QStringLiteral("start_time"), INTEGER, QString()},
          {QStringLiteral("end_time"), INTEGER, QString()},
          {QStringLiteral("weekdays"), TEXT, QString()},
          {QStringLiteral("time_column"), INTEGER, QString()},
          {QStringLiteral("text_column"), INTEGER, QString()},
          {QStringLiteral("text_eval"), INTEGER, QString()},
          {QStringLiteral("filter_term"), TEXT, QString()},
          {QStringLiteral("person_id"), INTEGER, QStringLiteral("REFERENCES \"Person\"(\"person_id\")")},
          {QStringLiteral("tag_id"), INTEGER, QStringLiteral("REFERENCES \"Tags\"(\"tag_id\")")}},
         {}},
    };
    // Returns the one static list, so every call sees the same objects and references into it stay
    // valid for the rest of the run.
    return all;
}

// Secondary indexes, each given as name, table and column list. No entry sets the unique flag, so
// each gets that field's default.
const QList<DatabaseSchema::Index>& DatabaseSchema::indexes() {
    // A column named here must be in that table's list in tables(); otherwise CREATE INDEX throws
    // and the whole update rolls back.
    static const QList<Index> all = {
        {QStringLiteral("IDX_CALENDAR_NAME"), QStringLiteral("BrelvoCalendar"), {QStringLiteral("name")}},
        {QStringLiteral("IDX_SYNCSOURCE_NAME"), QStringLiteral("SyncSource"), {QStringLiteral("name")}},
        {QStringLiteral("IDX_CALENDAR_SOURCE"), QStringLiteral("SyncSource"), {QStringLiteral("url")}},
        {QStringLiteral("IDX_EVENT_ORIGIN_UUID"), QStringLiteral("Event"), {QStringLiteral("origin_uuid")}},
        {QStringLiteral("IDX_EVENT_MODIFIED"), QStringLiteral("Event"), {QStringLiteral("last_modified")}},
        {QStringLiteral("IDX_ORIGINAL_PK"), QStringLiteral("Event"), {QStringLiteral("original_event_id")}},
        {QStringLiteral("IDX_EVENTSOURCE_SOURCE"), QStringLiteral("Event_SyncSource"), {QStringLiteral("event_source")}},
        {QStringLiteral("IDX_EVENTSOURCE_SYNCHRONIZED"), QStringLiteral("Event_SyncSource"), {QStringLiteral("event_last_synchronized")}},
        {QStringLiteral("IDX_PERSON_NAME"), QStringLiteral("Person"), {QStringLiteral("common_name")}},
        {QStringLiteral("IDX_EMAIL"), QStringLiteral("Email"), {QStringLiteral("email_address")}},
        // Lookups by owner key: the eager loads read every child table per set of keys, and
        // the foreign-key checks of a delete look children up by these columns.
        {QStringLiteral("IDX_EVENT_CALENDAR"), QStringLiteral("Event"), {QStringLiteral("calendar_id")}},
        {QStringLiteral("IDX_EVENT_UUID"), QStringLiteral("Event"), {QStringLiteral("event_uuid")}},
        {QStringLiteral("IDX_EVENTSOURCE_SYNCSOURCE"), QStringLiteral("Event_SyncSource"), {QStringLiteral("syncsource_id")}},
        {QStringLiteral("IDX_EVENT_TAGS_EVENT"), QStringLiteral("Event_Tags"), {QStringLiteral("event_id")}},
        {QStringLiteral("IDX_COMMENT_EVENT"), QStringLiteral("Comment"), {QStringLiteral("event_id")}},
        {QStringLiteral("IDX_EVENT_AUTHOR_EVENT"), QStringLiteral("Event_Author"), {QStringLiteral("event_id")}},
        {QStringLiteral("IDX_REMINDER_EVENT"), QStringLiteral("Reminder"), {QStringLiteral("event_id")}},
        {QStringLiteral("IDX_XPROPERTY_EVENT"), QStringLiteral("XProperty"), {QStringLiteral("event_id")}},
        {QStringLiteral("IDX_EVENT_ATTENDEE_PERSON"), QStringLiteral("Event_Attendee"), {QStringLiteral("person_id")}},
        {QStringLiteral("IDX_CALENDAR_TAGS_CALENDAR"), QStringLiteral("Calendar_Tags"), {QStringLiteral("calendar_id")}},
        {QStringLiteral("IDX_SYNCSOURCE_CALENDAR"), QStringLiteral("SyncSource"), {QStringLiteral("calendar_id")}},
        {QStringLiteral("IDX_SYNCSOURCE_ACCOUNT"), QStringLiteral("SyncSource"), {QStringLiteral("account_id")}},
        {QStringLiteral("IDX_PERSON_TAG_PERSON"), QStringLiteral("Person_Tag"), {QStringLiteral("person_id")}},
        {QStringLiteral("IDX_EMAIL_PERSON"), QStringLiteral("Email"), {QStringLiteral("person_id")}},
        {QStringLiteral("IDX_PHONE_NUMBER_PERSON"), QStringLiteral("Phone_Number"), {QStringLiteral("person_id")}},
        {QStringLiteral("IDX_ADDRESS_PERSON"), QStringLiteral("address"), {QStringLiteral("person_id")}},
    };
    return all;
}

// Wraps an identifier in double quotes and doubles any quote inside it, so a"b becomes "a""b" and
// a keyword such as default can serve as a column name.
QString DatabaseSchema::quoted(const QString& identifier) {
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

QSet<QString> existingColumns(SQLite::Database& db, const QString& table) {
    QSet<QString> names;
    SQLite::Statement info(db, ("PRAGMA table_info(" + DatabaseSchema::quoted(table) + ")").toStdString());
    while (info.executeStep()) names.insert(QString::fromStdString(info.getColumn(1).getString()).toLower());
    return names;
}

// Column definition for CREATE TABLE, or for ALTER TABLE ADD COLUMN when forAlter is set. An empty
// constraint adds no trailing space, giving for example "value" TEXT.
QString columnSql(const DatabaseSchema::Column& c, bool forAlter) {
    QString sql = DatabaseSchema::quoted(c.name) + QLatin1Char(' ') + c.type;
    QString constraints = c.constraints;
    if (forAlter) {
        // SQLite cannot add a key, unique or not-null column to a table that has rows; the
        // column comes without them (its reference, if any, is kept).
        static const QRegularExpression unaddable(
            QStringLiteral("PRIMARY KEY( AUTOINCREMENT)?|UNIQUE|NOT NULL"), QRegularExpression::CaseInsensitiveOption);
        // Worked case: PRIMARY KEY NOT NULL REFERENCES "Event"("event_id") loses both key phrases
        // in one global pass, and simplified then trims the leading spaces, leaving REFERENCES
        // "Event"("event_id"). The optional group removes AUTOINCREMENT together with its PRIMARY
        // KEY, so no lone AUTOINCREMENT is left behind.
        constraints.remove(unaddable);
        constraints = constraints.simplified();
    }
    if (!constraints.isEmpty()) sql += QLatin1Char(' ') + constraints;
    return sql;
}

} // namespace

// All changes run in one transaction, and SQLite keeps CREATE and ALTER inside it. So a statement
// that throws rolls back every table, column and index this call added, and the file keeps its
// earlier schema.
void DatabaseSchema::update(Database& database) {
    // If a transaction of this Database is already open, inTransaction lets this work join it, and
    // it commits only with that outer transaction.
    database.inTransaction([](SQLite::Database& db) {
        for (const Table& table : tables()) {
            if (!db.tableExists(table.name.toStdString())) {
                QStringList parts;
                for (const Column& c : table.columns) parts << columnSql(c, false);
                // Table constraints must follow every column definition in CREATE TABLE, so for
                // Attachment the statement ends with PRIMARY KEY ("event_id", "file_name").
                parts << table.tableConstraints;
                // Example: Configuration becomes CREATE TABLE "Configuration" ("name" TEXT PRIMARY
                // KEY NOT NULL, "value" TEXT).
                db.exec(("CREATE TABLE " + quoted(table.name) + " (" + parts.join(QStringLiteral(", ")) + ")").toStdString());
                // A table created here already has every listed column, so the column check below
                // is skipped.
                continue;
            }
            // Read once per table. Stored columns with another type or other constraints are left
            // as they are, and stored columns missing from the list stay.
            const QSet<QString> present = existingColumns(db, table.name);
            for (const Column& c : table.columns) {
                // Compared in lower case, to match existingColumns.
                if (present.contains(c.name.toLower())) continue;
                // ALTER appends the column at the end, so column order in an upgraded file can
                // differ from a new one, and existing rows read NULL in it. For example,
                // calendar_id added to an older SyncSource carries only its reference, without NOT
                // NULL.
                db.exec(("ALTER TABLE " + quoted(table.name) + " ADD COLUMN " + columnSql(c, true)).toStdString());
            }
        }
        // Indexes come after the table loop, so every column they name exists, including columns
        // added just above.
        for (const Index& index : indexes()) {
            QStringList cols;
            for (const QString& c : index.columns) cols << quoted(c);
            // Example: IDX_EVENT_CALENDAR gives CREATE INDEX IF NOT EXISTS "IDX_EVENT_CALENDAR" ON
            // "Event" ("calendar_id"). IF NOT EXISTS checks only the name, so an existing index of
            // that name over other columns is kept unchanged. The four-argument arg fills %1 to %4
            // in one pass, so a percent sign inside a name is not substituted again.
            db.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(index.name), quoted(index.table),
                             cols.join(QStringLiteral(", ")))
                        .toStdString());
        }
    });
}

} // namespace brelvo
