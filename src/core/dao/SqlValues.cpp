/*
 * Implements the conversions between entity values and SQLite statements and columns. Each bind
 * helper writes NULL when the value is absent, null or invalid, and otherwise writes the stored
 * form. Each reader maps a NULL cell back to an empty optional, a null or invalid object, or the
 * default the caller gives. Instants are read back through QDateTime::fromMSecsSinceEpoch, which
 * gives local time. The last two helpers build IN lists: one writes the markers, the other splits
 * the keys into pieces that fit one statement.
 */
#include "core/dao/SqlValues.h"

#include <QTimeZone>

namespace brelvo {

void SqlValues::bindText(SQLite::Statement& st, int index, const QString& value) {
    // A null QString binds NULL while an empty non-null one binds an empty text, so the two stay
    // apart in the store.
    if (value.isNull()) st.bind(index);
    else st.bind(index, value.toStdString());
}

void SqlValues::bindText(SQLite::Statement& st, int index, const std::optional<QString>& value) {
    if (value) bindText(st, index, *value);
    else st.bind(index);
}

void SqlValues::bindDate(SQLite::Statement& st, int index, const QDateTime& value) {
    // An invalid QDateTime has no meaningful millisecond count, so it is stored as NULL.
    if (value.isValid()) st.bind(index, static_cast<int64_t>(value.toMSecsSinceEpoch()));
    else st.bind(index);
}

void SqlValues::bindDate(SQLite::Statement& st, int index, const std::optional<QDateTime>& value) {
    if (value) bindDate(st, index, *value);
    else st.bind(index);
}

void SqlValues::bindMillis(SQLite::Statement& st, int index, const std::optional<qint64>& value) {
    if (value) st.bind(index, static_cast<int64_t>(*value));
    else st.bind(index);
}

void SqlValues::bindTime(SQLite::Statement& st, int index, const QTime& value) {
    if (value.isValid()) st.bind(index, value.msecsSinceStartOfDay());
    else st.bind(index);
}

void SqlValues::bindTime(SQLite::Statement& st, int index, const std::optional<QTime>& value) {
    if (value) bindTime(st, index, *value);
    else st.bind(index);
}

void SqlValues::bindBlob(SQLite::Statement& st, int index, const QByteArray& value) {
    // Same null-versus-empty rule as texts: a null array binds NULL, an empty non-null one a
    // zero-length blob.
    if (value.isNull()) st.bind(index);
    else st.bind(index, value.constData(), static_cast<int>(value.size()));
}

void SqlValues::bindColumn(SQLite::Statement& st, int index, const SQLite::Column& column) {
    // Copies a cell from one statement into another while keeping its own storage class.
    if (column.isInteger()) st.bind(index, static_cast<int64_t>(column.getInt64()));
    else if (column.isFloat()) st.bind(index, column.getDouble());
    else if (column.isText()) st.bind(index, column.getString());
    else if (column.isBlob()) st.bind(index, column.getBlob(), column.getBytes());
    else st.bind(index);
}

void SqlValues::bindKeyOrNull(SQLite::Statement& st, int index, qint64 key) {
    // Unsaved entities carry key 0, so a foreign-key column gets NULL rather than a key that
    // matches no row.
    if (key > 0) st.bind(index, static_cast<int64_t>(key));
    else st.bind(index);
}

QString SqlValues::text(const SQLite::Column& column) {
    if (column.isNull()) return QString();
    // Reads the raw bytes with their length instead of a zero-terminated string, so a text holding
    // NUL characters comes back whole.
    return QString::fromUtf8(static_cast<const char*>(column.getBlob()), column.getBytes());
}

std::optional<QString> SqlValues::optionalText(const SQLite::Column& column) {
    if (column.isNull()) return std::nullopt;
    return text(column);
}

QDateTime SqlValues::date(const SQLite::Column& column) {
    if (column.isNull()) return QDateTime();
    return QDateTime::fromMSecsSinceEpoch(column.getInt64());
}

std::optional<QDateTime> SqlValues::optionalDate(const SQLite::Column& column) {
    if (column.isNull()) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(column.getInt64());
}

std::optional<qint64> SqlValues::optionalMillis(const SQLite::Column& column) {
    if (column.isNull()) return std::nullopt;
    return column.getInt64();
}

std::optional<QTime> SqlValues::optionalTime(const SQLite::Column& column) {
    if (column.isNull()) return std::nullopt;
    return QTime::fromMSecsSinceStartOfDay(column.getInt());
}

bool SqlValues::boolean(const SQLite::Column& column, bool whenNull) {
    if (column.isNull()) return whenNull;
    return column.getInt() != 0;
}

int SqlValues::integer(const SQLite::Column& column, int whenNull) {
    if (column.isNull()) return whenNull;
    return column.getInt();
}

qint64 SqlValues::key(const SQLite::Column& column, qint64 whenNull) {
    if (column.isNull()) return whenNull;
    return column.getInt64();
}

QByteArray SqlValues::blob(const SQLite::Column& column) {
    if (column.isNull()) return QByteArray();
    return QByteArray(static_cast<const char*>(column.getBlob()), column.getBytes());
}

QString SqlValues::placeholders(int n) {
    QString s;
    s.reserve(n * 3);
    // Example: n = 3 gives "?, ?, ?", and n of 0 or less gives an empty string.
    for (int i = 0; i < n; ++i) s += (i == 0 ? QStringLiteral("?") : QStringLiteral(", ?"));
    return s;
}

QList<QList<qint64>> SqlValues::chunks(const QList<qint64>& keys, int size) {
    QList<QList<qint64>> result;
    // Example: 1200 keys with size 500 give chunks of 500, 500 and 200, and an empty list gives no
    // chunks. size must be positive, or i never advances.
    for (qsizetype i = 0; i < keys.size(); i += size) result.append(keys.mid(i, size));
    return result;
}

} // namespace brelvo
