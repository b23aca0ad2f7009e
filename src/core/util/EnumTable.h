#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <type_traits>

namespace brelvo {

// The row of an enum whose constants have a display text in the message bundle.
struct NamedMessage {
    const char* name;
    const char* key; // of the display text
};

// The rows of facts about an enum whose constants run 0..N-1, one row a constant in that order.
// A row is the constant's name, or a struct whose `name` member is, beside its other facts.
// The enums' files answer their name, value-list and lookup functions through one of these.
template <typename E, typename Row>
class EnumTable {
public:
    template <int N>
    constexpr explicit EnumTable(const Row (&rows)[N]) : rows_(rows), count_(N) {}

    constexpr int size() const { return count_; }
    // The row of one of the enum's constants.
    constexpr const Row& operator[](E value) const { return rows_[static_cast<int>(value)]; }

    QString name(E value) const { return QString::fromLatin1(nameOf((*this)[value])); }
    // The message-bundle key of a constant, for rows that carry one.
    QString key(E value) const { return QString::fromLatin1((*this)[value].key); }

    // Every constant in ordinal order.
    QList<E> values() const {
        QList<E> out;
        for (int i = 0; i < count_; ++i) out.append(static_cast<E>(i));
        return out;
    }

    // Empty for an ordinal outside the enum.
    std::optional<E> fromOrdinal(int ordinal) const {
        if (ordinal < 0 || ordinal >= count_) return std::nullopt;
        return static_cast<E>(ordinal);
    }

    // The constant whose name is exactly `name`; empty for any other text.
    std::optional<E> fromName(const QString& name) const {
        for (int i = 0; i < count_; ++i) {
            if (name == QLatin1String(nameOf(rows_[i]))) return static_cast<E>(i);
        }
        return std::nullopt;
    }

private:
    static constexpr const char* nameOf(const Row& row) {
        if constexpr (std::is_same_v<Row, const char*>) {
            return row;
        } else {
            return row.name;
        }
    }

    const Row* rows_;
    int count_;
};

} // namespace brelvo
