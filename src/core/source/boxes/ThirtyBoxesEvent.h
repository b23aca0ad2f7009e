#pragma once

#include "core/source/boxes/ThirtyBoxesAttendee.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <optional>

namespace brelvo {

class Event;
class SyncSource;

// One event as the 30Boxes web API sees it: read from an events answer, or filled from a
// local event to be sent in an add or change form. Dates are wall-clock readings of the
// 30Boxes user's zone carried as instants of the process's default zone (see the mapping);
// an invalid date is "none", as is a missing list.
class ThirtyBoxesEvent {
public:
    ThirtyBoxesEvent() = default;
    // A record filled from `event` for `source`, in the user's zone `userZone`.
    ThirtyBoxesEvent(Event& event, const SyncSource& source, const QTimeZone& userZone);

    qint32 getEventId() const { return eventId_; }
    void setEventId(qint32 id) { eventId_ = id; }
    const QString& getSummary() const { return summary_; }
    void setSummary(const QString& summary) { summary_ = summary; }
    // Line breaks as line feeds.
    const QString& getNotes() const { return notes_; }
    void setNotes(const QString& notes) { notes_ = notes; }
    const QDateTime& getEventStart() const { return eventStart_; }
    void setEventStart(const QDateTime& start) { eventStart_ = start; }
    const QDateTime& getEventEnd() const { return eventEnd_; }
    void setEventEnd(const QDateTime& end) { eventEnd_ = end; }
    bool getIsAllDayEvent() const { return isAllDayEvent_; }
    void setIsAllDayEvent(bool allDay) { isAllDayEvent_ = allDay; }
    // The last change in 30Boxes, an instant.
    const QDateTime& getLastUpdated() const { return lastUpdated_; }
    void setLastUpdated(const QDateTime& date) { lastUpdated_ = date; }
    // "no", "daily", "weekly", "monthly" or "yearly".
    const QString& getRepeatType() const { return repeatType_; }
    void setRepeatType(const QString& type) { repeatType_ = type; }
    const QDateTime& getRepeatEnd() const { return repeatEnd_; }
    void setRepeatEnd(const QDateTime& date) { repeatEnd_ = date; }
    // The repetition as an iCalendar "RRULE:" line; null when none.
    const QString& getRepeatICal() const { return repeatICal_; }
    void setRepeatICal(const QString& rule) { repeatICal_ = rule; }
    const std::optional<QList<QDateTime>>& getSkipDates() const { return skipDates_; }
    void setSkipDates(const std::optional<QList<QDateTime>>& dates) { skipDates_ = dates; }
    qint32 getReminder() const { return reminder_; }
    void setReminder(qint32 reminder) { reminder_ = reminder; }
    const std::optional<QStringList>& getTags() const { return tags_; }
    // Keeps a copy of the list.
    void setTags(const std::optional<QStringList>& tags) { tags_ = tags; }
    // "shared", "private" or another text of the service; null when none.
    const QString& getPrivacy() const { return privacy_; }
    void setPrivacy(const QString& privacy) { privacy_ = privacy; }
    bool getIsInvitation() const { return isInvitation_; }
    void setIsInvitation(bool invitation) { isInvitation_ = invitation; }
    const std::optional<QList<ThirtyBoxesAttendee>>& getInvites() const { return invites_; }
    void setInvites(const std::optional<QList<ThirtyBoxesAttendee>>& invites) { invites_ = invites; }

private:
    qint32 eventId_ = 0;
    QString summary_;
    QString notes_;
    QDateTime eventStart_;
    QDateTime eventEnd_;
    bool isAllDayEvent_ = false;
    QDateTime lastUpdated_;
    QString repeatType_ = QStringLiteral("no");
    QDateTime repeatEnd_;
    QString repeatICal_;
    std::optional<QList<QDateTime>> skipDates_;
    qint32 reminder_ = -1;
    std::optional<QStringList> tags_;
    QString privacy_;
    bool isInvitation_ = false;
    std::optional<QList<ThirtyBoxesAttendee>> invites_;
};

} // namespace brelvo
