#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace brelvo {

class Database;

// The stored format: every table, column and index of the local store. At every open,
// update() creates what is missing and drops nothing.
class DatabaseSchema {
public:
    struct Column {
        QString name;
        QString type;        // SQLite type: INTEGER, TEXT, BLOB, REAL
        QString constraints; // e.g. "PRIMARY KEY AUTOINCREMENT", "NOT NULL"
    };
    struct Table {
        QString name;
        QList<Column> columns;
        QStringList tableConstraints; // e.g. "PRIMARY KEY (\"a\", \"b\")", foreign keys
    };
    struct Index {
        QString name;
        QString table;
        QStringList columns;
        bool unique = false;
    };

    static const QList<Table>& tables();
    static const QList<Index>& indexes();

    // Creates missing tables, columns and indexes.
    static void update(Database& database);

    // "name" with embedded quotes doubled: identifiers in statements are always quoted.
    static QString quoted(const QString& identifier);
};

} // namespace brelvo
