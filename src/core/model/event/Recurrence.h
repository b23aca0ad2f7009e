#pragma once

#include "core/model/event/DaysOfWeekOption.h"
#include "core/model/event/Frequency.h"
#include "core/model/event/OccurrenceSpan.h"
#include "core/util/ICalTextComponent.h"
#include "core/util/ICalZone.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <libical/ical.h>
#include <memory>
#include <functional>
#include <optional>

namespace brelvo {

class Event;
class TimeSpace;

// The repetition rule of one recurring event, kept as iCalendar text (a VCALENDAR with one
// VEVENT: DTSTART, DTEND, RRULE, EXDATE) so it travels unchanged between the store and the
// outside calendars. `prepare` reads the text, the edit operations change the parsed form,
// `commit` writes it back. The query columns (frequency, day numbers, start, until) let the
// store find recurring events in a window without expanding rules; the occurrences
// themselves come from libical's recurrence iterator.
class Recurrence {
public:
    // The first window, in days, of the search for the next occurrence.
    static constexpr int DATE_RANGE_RECURRING = 32;
    // The last window of that search.
    static constexpr int MAX_SEARCH_DAYS = 4096;

    // An empty rule whose zone is the application time zone.
    Recurrence();

    qint64 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint64 key) { primaryKey_ = key; }
    // Binds the owning event (not owned); the key becomes the event's key (0 for none).
    void setEvent(Event* event);
    Event* getEvent() const { return event_; }

    // --- text ---
    const QString& getRecurrenceString() const { return recurrenceString_; }
    QString toString() const { return recurrenceString_; }
    // A null text is ignored; any other text replaces the rule and drops the parsed form.
    void setRecurrenceString(const QString& text);
    // Reads the text. An empty text gives the default rule (FREQ=DAILY;INTERVAL=1). A text
    // that cannot be read is kept as it is, flagged (isUnreadable) and logged; it is never
    // replaced by the default rule.
    void prepare();
    bool isPrepared() const { return prepared_; }
    // True when the last prepare could not read the text.
    bool isUnreadable() const { return unreadable_; }
    // Writes the parsed form back into the text (CR LF lines, never folded). An unreadable
    // rule keeps its original text.
    void commit();
    // The text becomes empty and the rule the default rule.
    void clear();
    void removeDTStamp();

    // --- rule parts ---
    Frequency getFrequency() const;
    void setFrequency(Frequency frequency);
    // The frequency as the store's query column: sub-daily rules count as DAILY.
    Frequency getFrequencyForQueries() const { return frequencyForQueries_; }
    // INTERVAL; 1 when unset or below 1.
    int getInterval() const;
    void setInterval(int interval);
    // COUNT; -1 when unset.
    int getCount() const;
    // A count below 1 removes COUNT.
    void setCount(int count);
    QDateTime getUntil() const;
    // UNTIL as a UTC date-time; an invalid date removes it.
    void setUntil(const QDateTime& until);
    // BYDAY as written ("MO", "2MO", "-1FR").
    QStringList getBackDayList() const;
    // BYDAY after moving a leading ordinal into BYSETPOS (BYDAY=2MO becomes BYDAY=MO and
    // BYSETPOS gains 2).
    QStringList getByDayList();
    void clearByDay();
    QList<int> getByMonthDayList() const;
    QList<int> getByMonthList() const;
    QList<int> getBySetPosList() const;
    QList<int> getByWeekNoList() const;
    QList<int> getByYearDayList() const;
    void addByMonthDayList(int day);
    void addByMonthList(int month);
    void addBySetPosList(int position);
    // Appends plain weekdays ("MO", "TU" ...) to BYDAY.
    void addByDays(const QStringList& weekdays);
    // EVERYDAY appends `position` to BYMONTHDAY (the n-th day of the month); any other
    // option appends its weekdays to BYDAY and `position` to BYSETPOS (WEEKDAYS with -1 is
    // the last weekday of the period).
    void addByDay(int position, DaysOfWeekOption option);
    // Appends the option's weekdays to BYDAY only.
    void addByDayHelper(DaysOfWeekOption option);
    // `day` is 1 (Sunday) to 7 (Saturday); other numbers fail with std::invalid_argument.
    bool isByWeekDay(int day) const;
    void setByWeekDay(int day, bool on);
    const icalrecurrencetype& getRecur() const { return recur_; }

    // --- start, end, zone ---
    QDateTime getDtStart() const;
    void setDtStart(const QDateTime& start);
    // The end of the first occurrence; for an all-day rule the last day covered.
    QDateTime getDtEnd() const;
    // An invalid date removes DTEND.
    void setDtEnd(const QDateTime& end);
    // The rule's zone id; empty when none.
    QString getTzid() const { return tzid_; }
    // An empty id removes the rule's zone.
    void setTzid(const QString& tzid);
    bool isAllDay() const { return allDay_; }
    void setAllDay(bool allDay);
    bool isUtc() const { return utc_; }
    bool isExrule() const { return false; }
    void resetDateParams();
    void resetStartDateParams();
    void resetEndDateParams();
    void resetExDateParams();

    // --- exception dates ---
    void addExDate(const QDateTime& date);
    void addExDate(const QList<QDateTime>& dates, bool newProperty = false);
    void removeExDate(const QDateTime& date);
    void removeExDate(const QList<QDateTime>& dates);
    QList<QDateTime> getExDates() const;
    void mergeExDates();
    void unmergeExDates();
    // The date's fields in the process's default zone as yyyymmddThhmmss followed by "Z".
    static QString toExDateString(const QDateTime& date);

    // --- query columns ---
    QDateTime getDtStartColumn() const { return dtStart_; }
    QDateTime getUntilColumn() const { return until_; }
    int getStartDayOfYear() const { return startDayOfYear_; }
    void setStartDayOfYear(int day) { startDayOfYear_ = day; }
    int getEndDayOfYear() const { return endDayOfYear_; }
    void setEndDayOfYear(int day) { endDayOfYear_ = day; }

    // Change test: re-reads both rules, then 0 when they agree in every part.
    int compareTo(Recurrence& other);

    // --- occurrences ---
    // The occurrences overlapping [from, to] as time spans bound to `event` (the owner of
    // this rule, whose zone id shifts all-day spans), in ascending order.
    QList<std::shared_ptr<TimeSpace>> getTimeSpaces(const QDateTime& from, const QDateTime& to, Event* event);
    // The next occurrence from now, then the past ones, of `event`'s own rule.
    static QList<std::shared_ptr<TimeSpace>> getTimeSpaces(Event* event);
    // Whether an occurrence of the rule, bound to its own event, overlaps [from, to].
    bool isInRange(const QTimeZone& zone, const QDateTime& from, const QDateTime& to);
    // The occurrences overlapping [from, to], in ascending order. `eventTzId` is the
    // owning event's zone id (empty for none); it shifts all-day spans.
    QList<OccurrenceSpan> getOccurrences(const QDateTime& from, const QDateTime& to, const QString& eventTzId = {});
    // The next occurrence from now (searched in windows doubling from 32 to 4,096 days),
    // then the occurrences from the rule's start up to now. Re-reads the text first.
    QList<OccurrenceSpan> getNextAndPastOccurrences(const QString& eventTzId = {});
    // Whether an occurrence overlaps [from, to]; `zone` is where the window was meant.
    bool isInRange(const QTimeZone& zone, const QDateTime& from, const QDateTime& to, const QString& eventTzId);

    // Start instants (ms since 1970 UTC) of the recurrence set that start in
    // [fromMs - length, toMs], without the span treatment; for tests and diagnostics.
    struct Period {
        qint64 start;
        qint64 end;
    };
    QList<Period> periods(qint64 fromMs, qint64 toMs, bool useIteratorStart = true) const;

private:
    void requirePrepared() const;
    void buildDefault();
    bool parseRecur(const QString& text);
    QString recurToString() const;
    void markUnreadable(const QString& reason);
    void refreshDerived();
    void storeRecur();

    ICalTextComponent& vEvent();
    const ICalTextComponent& vEvent() const;
    ICalZone zoneFor(const QString& tzid) const;
    ICalZone valueZone(const ICalTextProperty& property, const QString& value) const;
    std::optional<qint64> valueInstant(const ICalTextProperty& property, const QString& value) const;
    QList<qint64> propertyInstants(const ICalTextProperty& property) const;
    QString renderValue(qint64 msecs, bool asDate) const;
    void applyDateParams(ICalTextProperty& property) const;
    // Keeps DTSTART and EXDATE at the same instants while `changeForm` alters the zone or all-day form.
    void rewriteDates(const std::function<void()>& changeForm);

    qint64 primaryKey_ = 0;
    Event* event_ = nullptr;
    QString recurrenceString_;

    bool prepared_ = false;
    bool unreadable_ = false;
    std::optional<ICalTextComponent> vCalendar_;
    qsizetype vEventIndex_ = -1;
    icalrecurrencetype recur_;
    bool intervalSet_ = false;
    bool weekStartSet_ = false;
    QString untilText_;
    bool recurDirty_ = false;

    QString tzid_;
    ICalZone tz_;
    mutable QHash<QString, ICalZone> zoneCache_;
    QDateTime dtStart_;
    QDateTime brelvoDtEnd_;
    QDateTime until_;
    Frequency frequencyForQueries_ = Frequency::YEARLY;
    int startDayOfYear_ = 0;
    int endDayOfYear_ = 0;
    bool allDay_ = false;
    bool utc_ = false;
};

} // namespace brelvo
