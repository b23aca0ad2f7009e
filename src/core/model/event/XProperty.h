#pragma once

#include <QString>

namespace brelvo {

class Event;

// An iCalendar property the model does not know, kept so it survives a round trip
// through outside calendars. Saved with its event; an empty value is not saved.
class XProperty {
public:
    XProperty() = default;
    explicit XProperty(const QString& name) : name_(name) {}
    XProperty(const QString& name, const QString& value) : name_(name), value_(value) {}
    // A full copy: what containers use.
    XProperty(const XProperty& other) = default;
    XProperty& operator=(const XProperty& other) = default;
    // The property as another event takes it over: key, name and value, no event.
    static XProperty copyOf(const XProperty& other) {
        XProperty copy(other);
        copy.event_ = nullptr;
        return copy;
    }

    const QString& getName() const { return name_; }
    void setName(const QString& name) { name_ = name; }
    const QString& getValue() const { return value_; }
    void setValue(const QString& value) { value_ = value; }
    qint64 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint64 key) { primaryKey_ = key; }
    // Back reference; not owned.
    Event* getEvent() const { return event_; }
    void setEvent(Event* event) { event_ = event; }

private:
    qint64 primaryKey_ = 0;
    QString name_;
    QString value_;
    Event* event_ = nullptr;
};

} // namespace brelvo
