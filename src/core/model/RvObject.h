#pragma once

#include "core/model/RvObjectType.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace brelvo {

// Base of every stored entity (events, tags, filters, calendars, sync sources,
// persons): a display name kept with "<" and ">" escaped, the store key and the kind.
// Entities order by kind, then by name ignoring case; equal means the order gives 0,
// whatever the keys. The key is 0 while the entity is not stored.
class RvObject {
public:
    virtual ~RvObject() = 0;

    // True exactly when compareTo gives 0 (the most derived order is used).
    virtual bool equals(const RvObject& other) const;
    // 37 * (629 + ordinal of the kind) + hash of the case-folded name, so entities
    // that are equal ignoring case hash alike. Throws std::logic_error without a kind.
    virtual std::int32_t hashCode() const;
    // The kind's constant name followed by ": ".
    virtual QString toString() const;
    // Kind ordinals first, then names ignoring case, named before unnamed. A total
    // order; throws std::logic_error when either entity has no kind.
    virtual int compareTo(const RvObject& other) const;
    // Throws ConformanceException("Missing required field.") when the kind is missing.
    virtual void conformanceCheck() const;

    virtual QString getName() const { return name_; }
    virtual qint64 getPrimaryKey() const { return primaryKey_; }
    virtual std::optional<RvObjectType> getType() const { return type_; }
    // A null text stores the empty text; "<" and ">" are stored escaped.
    virtual void setName(const QString& name);
    virtual void setPrimaryKey(qint64 key) { primaryKey_ = key; }
    virtual void setType(std::optional<RvObjectType> type) { type_ = type; }

    bool operator==(const RvObject& other) const { return equals(other); }

protected:
    RvObject();
    explicit RvObject(RvObjectType type);
    RvObject(const RvObject& other) = default;
    RvObject& operator=(const RvObject& other) = default;

    // Stores the name as given, without escaping (null stays null).
    void setNameUnescaped(const QString& name) { name_ = name; }
    // The kind, or std::logic_error when it is missing.
    RvObjectType requireType() const;

private:
    std::optional<RvObjectType> type_;
    qint64 primaryKey_ = 0;
    QString name_;
};

// Strict weak order for sorting entities by their natural order.
struct RvObjectLess {
    bool operator()(const RvObject& a, const RvObject& b) const { return a.compareTo(b) < 0; }
    // Pointers and smart pointers to entities.
    template <typename P>
        requires(!std::is_base_of_v<RvObject, P>)
    bool operator()(const P& a, const P& b) const {
        return static_cast<const RvObject&>(*a).compareTo(static_cast<const RvObject&>(*b)) < 0;
    }
};

inline size_t qHash(const RvObject& object, size_t seed = 0) {
    return static_cast<size_t>(static_cast<std::uint32_t>(object.hashCode())) ^ seed;
}

} // namespace brelvo
