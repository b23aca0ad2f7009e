#pragma once

#include "core/model/RvObject.h"

namespace brelvo {

// A tag term attached to events, calendars and contacts (table "Tags"). Its term is
// kept exactly as given. Sorted collections of entities still use the entity order
// (kind, then name ignoring case); equals uses the exact tag order below.
class Tag : public RvObject {
public:
    // Used by the store when it loads a row.
    Tag();
    explicit Tag(const QString& name);
    // Copies keep every field, so tags can live in containers and be sorted.
    Tag(const Tag& other) = default;
    Tag& operator=(const Tag& other) = default;
    // A new, unsaved, enabled tag with the same term and flags (key 0).
    static Tag copyAsNew(const Tag& other);

    using RvObject::compareTo;
    // -1 in both directions when the flags differ (such tags are only "not equal");
    // otherwise the exact comparison of the names. Throws std::logic_error when a
    // name is null. Not an order: never sort with it.
    int compareTo(const Tag& other) const;
    // False for anything that is not a tag; otherwise compareTo(Tag) == 0.
    bool equals(const RvObject& other) const override;
    // 629 + hash of the name as stored (0 when null).
    std::int32_t hashCode() const override;
    QString toString() const override { return getName(); }
    // Stores the name as given (no escaping; null stays null).
    void setName(const QString& name) override { setNameUnescaped(name); }

    bool isCalendarTag() const { return calendarTag_; }
    bool isEnabled() const { return enabled_; }
    bool isFacebookTag() const { return facebookTag_; }
    void setCalendarTag(bool value) { calendarTag_ = value; }
    void setEnabled(bool value) { enabled_ = value; }
    void setFacebookTag(bool value) { facebookTag_ = value; }

private:
    bool facebookTag_ = false;
    bool calendarTag_ = false;
    bool enabled_ = true;
};

} // namespace brelvo
