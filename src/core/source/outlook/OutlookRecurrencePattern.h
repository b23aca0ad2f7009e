#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>
#include <QTimeZone>
#include <memory>

namespace brelvo {

class OutlookAppointment;

// Recurrence kinds as Outlook names them.
enum class RecurrenceType : int { RECURS_DAILY, RECURS_WEEKLY, RECURS_MONTHLY, RECURS_MONTH_NTH, RECURS_YEARLY, RECURS_YEAR_NTH };

// Day bits of Outlook's day-of-week mask.
namespace DayOfWeekMask {
constexpr int SUNDAY = 1, MONDAY = 2, TUESDAY = 4, WEDNESDAY = 8, THURSDAY = 16, FRIDAY = 32, SATURDAY = 64;
}

// One changed or deleted occurrence of a recurring appointment.
struct OutlookRecurrenceException {
    QDateTime originalDate;
    bool deleted = false;
    // The changed occurrence; nullptr for a deleted one.
    std::shared_ptr<OutlookAppointment> appointment;

    const QDateTime& getOriginalDate() const { return originalDate; }
    bool isDeleted() const { return deleted; }
    const std::shared_ptr<OutlookAppointment>& getAppointmentItem() const { return appointment; }
};

// The recurrence pattern of an Outlook appointment, field by field as Outlook keeps it.
class OutlookRecurrencePattern {
public:
    virtual ~OutlookRecurrencePattern() = default;

    virtual RecurrenceType getRecurrenceType() const { return recurrenceType_; }
    // Another kind starts from Outlook's defaults for the kind-specific fields.
    virtual void setRecurrenceType(RecurrenceType type) {
        if (type != recurrenceType_) {
            dayOfWeekMask_ = 0;
            dayOfMonth_ = 0;
            monthOfYear_ = 0;
            instance_ = 0;
        }
        recurrenceType_ = type;
    }
    virtual int getInterval() const { return interval_; }
    virtual void setInterval(int interval) { interval_ = interval; }
    virtual int getDayOfWeekMask() const { return dayOfWeekMask_; }
    virtual void setDayOfWeekMask(int mask) { dayOfWeekMask_ = mask; }
    virtual int getDayOfMonth() const { return dayOfMonth_; }
    virtual void setDayOfMonth(int day) { dayOfMonth_ = day; }
    virtual int getMonthOfYear() const { return monthOfYear_; }
    virtual void setMonthOfYear(int month) { monthOfYear_ = month; }
    // Which week of the month (1-5) for the "nth" kinds.
    virtual int getInstance() const { return instance_; }
    virtual void setInstance(int instance) { instance_ = instance; }
    virtual int getOccurrences() const { return occurrences_; }
    virtual void setOccurrences(int count) {
        occurrences_ = count;
        noEndDate_ = false;
    }
    virtual QDate getPatternStartDate() const { return patternStart_; }
    virtual void setPatternStartDate(const QDate& date) { patternStart_ = date; }
    virtual QDate getPatternEndDate() const { return patternEnd_; }
    virtual void setPatternEndDate(const QDate& date) {
        patternEnd_ = date;
        noEndDate_ = false;
    }
    virtual bool hasNoEndDate() const { return noEndDate_; }
    virtual void setHasNoEndDate(bool value) { noEndDate_ = value; }
    virtual QTime getStartTime() const { return startTime_; }
    virtual void setStartTime(const QTime& time) { startTime_ = time; }
    virtual QTime getEndTime() const { return endTime_; }
    virtual void setEndTime(const QTime& time) { endTime_ = time; }
    // Start day and time of the series on the clock of `start`'s zone; like Outlook, the
    // series' appointment moves with it.
    virtual void setPatternStart(const QDateTime& start);
    // Length of each occurrence in minutes; sets the end time and the appointment's end.
    virtual int getDuration() const { return duration_; }
    virtual void setDuration(int minutes);
    virtual QList<OutlookRecurrenceException>& getExceptions() { return exceptions_; }
    virtual const QList<OutlookRecurrenceException>& getExceptions() const { return exceptions_; }

    // The occurrence that starts at `start` (or that was moved away from `start`), as an
    // item of its own: saving it records a changed occurrence, deleting it a deleted one.
    // Raises when the pattern belongs to no appointment.
    virtual std::shared_ptr<OutlookAppointment> getOccurrence(const QDateTime& start);

    // Wiring: the appointment whose pattern this is.
    void setMaster(OutlookAppointment* master) { master_ = master; }

private:
    // Moves the series' appointment to the pattern's start and duration.
    void placeMaster();
public:

private:
    RecurrenceType recurrenceType_ = RecurrenceType::RECURS_WEEKLY;
    int interval_ = 1;
    int dayOfWeekMask_ = 0;
    int dayOfMonth_ = 0;
    int monthOfYear_ = 0;
    int instance_ = 0;
    int occurrences_ = 0;
    QDate patternStart_;
    QDate patternEnd_;
    bool noEndDate_ = true;
    QTime startTime_;
    QTime endTime_;
    int duration_ = 0;
    QTimeZone zone_;
    QList<OutlookRecurrenceException> exceptions_;
    OutlookAppointment* master_ = nullptr;
};

} // namespace brelvo
