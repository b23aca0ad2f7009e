#pragma once

#include "core/source/outlook/OutlookItem.h"
#include "core/source/outlook/OutlookRecipient.h"
#include "core/source/outlook/OutlookRecurrencePattern.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace brelvo {

// Outlook's own value sets of an appointment, in Outlook's numbering.
enum class BusyStatus : int { FREE, TENTATIVE, BUSY, OUT_OF_OFFICE };
enum class Sensitivity : int { NORMAL, PERSONAL, PRIVATE, CONFIDENTIAL };
enum class Importance : int { LOW, NORMAL, HIGH };
enum class MeetingStatus : int { NON_MEETING = 0, MEETING = 1, RECEIVED = 3, CANCELED = 5 };
// The answer the user sends to a meeting request.
enum class MeetingResponse : int { TENTATIVE = 2, ACCEPTED = 3, DECLINED = 4 };

inline bool isNonMeeting(MeetingStatus status) { return status == MeetingStatus::NON_MEETING; }
inline bool isMeeting(MeetingStatus status) { return status == MeetingStatus::MEETING; }
inline bool isMeetingReceived(MeetingStatus status) { return status == MeetingStatus::RECEIVED; }

// One Outlook calendar item with what the calendar connector maps: texts, times, show-as,
// labels, reminder, recipients and, for a series, its recurrence pattern.
class OutlookAppointment : public OutlookItem {
public:
    OutlookAppointment() : OutlookItem(ItemType::APPOINTMENT) {}

    virtual QString getSubject() const { return subject_; }
    virtual void setSubject(const QString& text) { subject_ = text; }
    virtual QString getBody() const { return body_; }
    virtual void setBody(const QString& text) { body_ = text; }
    virtual QString getLocation() const { return location_; }
    virtual void setLocation(const QString& text) { location_ = text; }
    virtual QString getCategories() const { return categories_; }
    virtual void setCategories(const QString& text) { categories_ = text; }
    virtual QDateTime getStart() const { return start_; }
    virtual void setStart(const QDateTime& time) { start_ = time; }
    virtual QDateTime getEnd() const { return end_; }
    virtual void setEnd(const QDateTime& time) { end_ = time; }
    virtual bool isAllDayEvent() const { return allDay_; }
    virtual void setAllDayEvent(bool value) { allDay_ = value; }
    virtual BusyStatus getBusyStatus() const { return busyStatus_; }
    virtual void setBusyStatus(BusyStatus value) { busyStatus_ = value; }
    virtual Sensitivity getSensitivity() const { return sensitivity_; }
    virtual void setSensitivity(Sensitivity value) { sensitivity_ = value; }
    virtual Importance getImportance() const { return importance_; }
    virtual void setImportance(Importance value) { importance_ = value; }
    virtual int getColorLabel() const { return colorLabel_; }
    virtual void setColorLabel(int label) { colorLabel_ = label; }
    virtual bool isReminderSet() const { return reminderSet_; }
    virtual void setReminderSet(bool value) { reminderSet_ = value; }
    virtual int getReminderMinutesBeforeStart() const { return reminderMinutes_; }
    virtual void setReminderMinutesBeforeStart(int minutes) { reminderMinutes_ = minutes; }
    virtual bool isReminderPlaySound() const { return reminderSound_; }
    virtual void setReminderPlaySound(bool value) { reminderSound_ = value; }
    virtual QString getGlobalAppointmentId() const { return globalId_; }
    virtual void setGlobalAppointmentId(const QString& id) { globalId_ = id; }
    virtual MeetingStatus getMeetingStatus() const { return meetingStatus_; }
    virtual void setMeetingStatus(MeetingStatus status) { meetingStatus_ = status; }
    virtual OutlookResponseStatus getResponseStatus() const { return responseStatus_; }
    virtual void setResponseStatus(OutlookResponseStatus status) { responseStatus_ = status; }
    virtual QString getOrganizer() const { return organizer_; }
    virtual void setOrganizer(const QString& name) { organizer_ = name; }
    virtual QList<OutlookRecipient>& getRecipients() { return recipients_; }
    virtual const QList<OutlookRecipient>& getRecipients() const { return recipients_; }
    // Adds a recipient from its text ("Name <address>" or a bare name) and resolves it the
    // way Outlook does: a bracketed address becomes the address, the text before it the name.
    virtual void addRecipient(const QString& text);
    virtual void removeAllRecipients() { recipients_.clear(); }

    // Sends the user's answer to the meeting; the answer becomes the response status.
    virtual void respond(MeetingResponse response);
    // The answers sent so far, oldest first.
    const QList<MeetingResponse>& sentResponses() const { return sentResponses_; }
    // Lets go of the item; nothing in memory needs releasing.
    virtual void dispose() { disposed_ = true; }
    bool isDisposed() const { return disposed_; }

    virtual bool isRecurring() const { return pattern_ != nullptr; }
    // The pattern, made on first demand (which makes the appointment recurring).
    virtual OutlookRecurrencePattern& getRecurrencePattern();
    virtual void clearRecurrencePattern() { pattern_.reset(); }

private:
    QString subject_;
    QString body_;
    QString location_;
    QString categories_;
    QDateTime start_;
    QDateTime end_;
    bool allDay_ = false;
    BusyStatus busyStatus_ = BusyStatus::BUSY;
    Sensitivity sensitivity_ = Sensitivity::NORMAL;
    Importance importance_ = Importance::NORMAL;
    int colorLabel_ = 0;
    bool reminderSet_ = false;
    int reminderMinutes_ = 15;
    bool reminderSound_ = false;
    QString globalId_;
    MeetingStatus meetingStatus_ = MeetingStatus::NON_MEETING;
    OutlookResponseStatus responseStatus_ = OutlookResponseStatus::NONE;
    QString organizer_;
    QList<OutlookRecipient> recipients_;
    QList<MeetingResponse> sentResponses_;
    bool disposed_ = false;
    std::unique_ptr<OutlookRecurrencePattern> pattern_;
};

} // namespace brelvo
