#pragma once

#include "core/model/event/ReminderTime.h"
#include "core/model/event/ReminderType.h"

#include <QDateTime>
#include <QTimeZone>
#include <QString>
#include <optional>

namespace brelvo {

class Event;

// One reminder of an event: relative (milliseconds before the start) or absolute (a fixed
// moment). Saved and deleted with its event.
class Reminder {
public:
    Reminder() = default;
    explicit Reminder(ReminderType type) : type_(type) {}
    // Copies key, type, both triggers and the event reference.
    Reminder(const Reminder& other) = default;
    Reminder& operator=(const Reminder& other) = default;

    std::optional<ReminderType> getType() const { return type_; }
    void setType(std::optional<ReminderType> type) { type_ = type; }
    qint32 getRelativeTrigger() const { return relativeTrigger_; }
    void setRelativeTrigger(qint32 millis) { relativeTrigger_ = millis; }
    // Null when the reminder has no fixed moment.
    const QDateTime& getAbsoluteTrigger() const { return absoluteTrigger_; }
    void setAbsoluteTrigger(const QDateTime& trigger) { absoluteTrigger_ = trigger; }
    qint64 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint64 key) { primaryKey_ = key; }
    // Back reference to the owning event; not owned, valid while that event lives.
    Event* getEvent() const { return event_; }
    void setEvent(Event* event) { event_ = event; }

    bool isRelative() const { return relativeTrigger_ > 0; }

    // Whole minutes before `start`: the relative offset, or the distance from an absolute
    // trigger that lies before `start`; 0 otherwise.
    qint32 getMinutesBeforeStart(const QDateTime& start) const;
    // Makes the reminder absolute at now + the preset's offset.
    void snooze(ReminderTime time);

    // Same type, same relative offset, and absolute triggers both absent or at the same instant.
    bool equals(const Reminder& other) const;
    bool operator==(const Reminder& other) const { return equals(other); }
    QString toString() const;

private:
    qint64 primaryKey_ = 0;
    std::optional<ReminderType> type_;
    qint32 relativeTrigger_ = 0;
    QDateTime absoluteTrigger_;
    Event* event_ = nullptr;
};

} // namespace brelvo
