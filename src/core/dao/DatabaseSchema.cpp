#include "core/dao/DatabaseSchema.h"

#include "core/dao/Database.h"

#include <QSet>
#include <SQLiteCpp/Statement.h>

namespace brelvo {

const QList<DatabaseSchema::Table>& DatabaseSchema::tables() {
    static const QList<Table> all = {
        {QStringLiteral("Configuration"),
         {{QStringLiteral("name"), QStringLiteral("TEXT"), QStringLiteral("PRIMARY KEY NOT NULL")},
          {QStringLiteral("value"), QStringLiteral("TEXT"), QString()}},
         {}},
    };
    return all;
}

const QList<DatabaseSchema::Index>& DatabaseSchema::indexes() {
    static const QList<Index> all = {};
    return all;
}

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

QString columnSql(const DatabaseSchema::Column& c, bool forAlter) {
    QString sql = DatabaseSchema::quoted(c.name) + QLatin1Char(' ') + c.type;
    // SQLite cannot add key or unique columns to an existing table.
    if (!c.constraints.isEmpty() && !(forAlter && (c.constraints.contains(QLatin1String("PRIMARY KEY")) ||
                                                   c.constraints.contains(QLatin1String("UNIQUE")) ||
                                                   c.constraints.contains(QLatin1String("NOT NULL"))))) {
        sql += QLatin1Char(' ') + c.constraints;
    }
    return sql;
}

} // namespace

void DatabaseSchema::update(Database& database) {
    database.inTransaction([](SQLite::Database& db) {
        for (const Table& table : tables()) {
            if (!db.tableExists(table.name.toStdString())) {
                QStringList parts;
                for (const Column& c : table.columns) parts << columnSql(c, false);
                parts << table.tableConstraints;
                db.exec(("CREATE TABLE " + quoted(table.name) + " (" + parts.join(QStringLiteral(", ")) + ")").toStdString());
                continue;
            }
            const QSet<QString> present = existingColumns(db, table.name);
            for (const Column& c : table.columns) {
                if (present.contains(c.name.toLower())) continue;
                db.exec(("ALTER TABLE " + quoted(table.name) + " ADD COLUMN " + columnSql(c, true)).toStdString());
            }
        }
        for (const Index& index : indexes()) {
            QStringList cols;
            for (const QString& c : index.columns) cols << quoted(c);
            db.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)")
                        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoted(index.name), quoted(index.table),
                             cols.join(QStringLiteral(", ")))
                        .toStdString());
        }
    });
}

} // namespace brelvo
