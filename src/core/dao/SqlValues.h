#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>
#include <optional>
#include <type_traits>

namespace brelvo {

// Conversions between entity values and SQLite cells, shared by the data-access objects:
// NULL for every absent value, texts as UTF-8, instants as milliseconds UTC, times of day
// as milliseconds after midnight, enums as their ordinals, booleans as 0/1.
class SqlValues {
public:
    static void bindText(SQLite::Statement& st, int index, const QString& value);
    static void bindText(SQLite::Statement& st, int index, const std::optional<QString>& value);
    static void bindDate(SQLite::Statement& st, int index, const QDateTime& value);
    static void bindDate(SQLite::Statement& st, int index, const std::optional<QDateTime>& value);
    static void bindMillis(SQLite::Statement& st, int index, const std::optional<qint64>& value);
    static void bindTime(SQLite::Statement& st, int index, const QTime& value);
    static void bindTime(SQLite::Statement& st, int index, const std::optional<QTime>& value);
    static void bindBool(SQLite::Statement& st, int index, bool value) { st.bind(index, value ? 1 : 0); }
    static void bindBlob(SQLite::Statement& st, int index, const QByteArray& value);
    static void bindKey(SQLite::Statement& st, int index, qint64 key) { st.bind(index, static_cast<int64_t>(key)); }
    // Binds the cell as it is (integer, real, text, blob or NULL).
    static void bindColumn(SQLite::Statement& st, int index, const SQLite::Column& column);
    // A key of 0 or less (not stored) binds NULL.
    static void bindKeyOrNull(SQLite::Statement& st, int index, qint64 key);

    template <class E>
    static void bindEnum(SQLite::Statement& st, int index, const std::optional<E>& value) {
        if (value) st.bind(index, static_cast<int>(*value));
        else st.bind(index);
    }
    template <class E, std::enable_if_t<std::is_enum_v<E>, int> = 0>
    static void bindEnum(SQLite::Statement& st, int index, E value) {
        st.bind(index, static_cast<int>(value));
    }

    // A NULL cell reads as a null QString.
    static QString text(const SQLite::Column& column);
    static std::optional<QString> optionalText(const SQLite::Column& column);
    static QDateTime date(const SQLite::Column& column); // invalid for NULL
    static std::optional<QDateTime> optionalDate(const SQLite::Column& column);
    static std::optional<qint64> optionalMillis(const SQLite::Column& column);
    static std::optional<QTime> optionalTime(const SQLite::Column& column);
    static bool boolean(const SQLite::Column& column, bool whenNull = false);
    static int integer(const SQLite::Column& column, int whenNull = 0);
    static qint64 key(const SQLite::Column& column, qint64 whenNull = 0);
    static QByteArray blob(const SQLite::Column& column);

    // The constant whose ordinal is stored; none for NULL or an ordinal outside the enum.
    template <class E, class FromOrdinal>
    static std::optional<E> enumValue(const SQLite::Column& column, FromOrdinal fromOrdinal) {
        if (column.isNull()) return std::nullopt;
        return fromOrdinal(column.getInt());
    }

    // "?, ?, ?" with n markers.
    static QString placeholders(int n);
    // Splits keys into chunks small enough for one statement's parameters.
    static QList<QList<qint64>> chunks(const QList<qint64>& keys, int size = 500);
};

} // namespace brelvo
