#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace brelvo {

// A location text shared by events; unique in the store, kept HTML-escaped.
class Location {
public:
    Location() = default;
    // The text passes through setLocation (escaped).
    explicit Location(const QString& location);
    // A full copy: what containers use.
    Location(const Location& other) = default;
    Location& operator=(const Location& other) = default;
    // The location as another event takes it over: key and text, not the last use.
    static Location copyOf(const Location& other);

    qint32 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint32 key) { primaryKey_ = key; }
    // Null when no text is set.
    const QString& getLocation() const { return location_; }
    // Stores "<" as "&lt;" and ">" as "&gt;"; a null text stays null.
    void setLocation(const QString& location);
    const QDateTime& getLastUsed() const { return lastUsed_; }
    void setLastUsed(const QDateTime& lastUsed) { lastUsed_ = lastUsed; }

    // Order for change tests: trimmed texts; a location with a text before one without.
    int compareTo(const Location* other) const;
    // Exact text equality (untrimmed, case counts).
    bool equals(const Location& other) const { return location_ == other.location_; }
    bool operator==(const Location& other) const { return equals(other); }
    QString toString() const { return location_; }

private:
    qint32 primaryKey_ = 0;
    QString location_;
    QDateTime lastUsed_;
};

} // namespace brelvo
