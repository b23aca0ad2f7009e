/*
 * Stores settings in the Configuration table through the shared Database. Reads run under
 * withConnection. A single save is one upsert statement, and a map of saves runs in one
 * transaction. bindText and textOf turn a null QString into SQL NULL and back, so a key stored
 * without value keeps that state.
 */
#include "core/dao/ConfigurationDAOImpl.h"

#include "core/dao/Database.h"

#include <SQLiteCpp/Statement.h>

namespace brelvo {
namespace {

// A null QString binds SQL NULL, while an empty non-null one binds empty text, so the two stay
// distinct in the table.
void bindText(SQLite::Statement& st, int index, const QString& value) {
    if (value.isNull()) st.bind(index);
    else st.bind(index, value.toStdString());
}

// The ON CONFLICT target relies on name being the primary key that the schema gives Configuration;
// an existing name keeps its row and gets only the new value.
void upsert(SQLite::Database& db, const QString& name, const QString& value) {
    SQLite::Statement st(db, "INSERT INTO \"Configuration\" (\"name\", \"value\") VALUES (?, ?) "
                             "ON CONFLICT(\"name\") DO UPDATE SET \"value\" = excluded.\"value\"");
    st.bind(1, name.toStdString());
    bindText(st, 2, value);
    st.exec();
}

QString textOf(const SQLite::Column& column) {
    if (column.isNull()) return QString();
    return QString::fromStdString(column.getString());
}

} // namespace

QMap<QString, QString> ConfigurationDAOImpl::load() {
    return database_->withConnection([](SQLite::Database& db) {
        QMap<QString, QString> result;
        SQLite::Statement st(db, "SELECT \"name\", \"value\" FROM \"Configuration\"");
        while (st.executeStep()) result.insert(textOf(st.getColumn(0)), textOf(st.getColumn(1)));
        return result;
    });
}

std::optional<QString> ConfigurationDAOImpl::load(const QString& name) {
    return database_->withConnection([&](SQLite::Database& db) -> std::optional<QString> {
        SQLite::Statement st(db, "SELECT \"value\" FROM \"Configuration\" WHERE \"name\" = ?");
        st.bind(1, name.toStdString());
        // No row and a NULL value both give none here, while load() returns the NULL one as a null
        // QString.
        if (!st.executeStep() || st.getColumn(0).isNull()) return std::nullopt;
        return textOf(st.getColumn(0));
    });
}

void ConfigurationDAOImpl::save(const QString& name, const QString& value) {
    database_->withConnection([&](SQLite::Database& db) { upsert(db, name, value); });
}

// One transaction for the whole map: if any upsert throws, none of the values are stored.
void ConfigurationDAOImpl::save(const QMap<QString, QString>& values) {
    database_->inTransaction([&](SQLite::Database& db) {
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) upsert(db, it.key(), it.value());
    });
}

} // namespace brelvo
