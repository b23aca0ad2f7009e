#pragma once

#include "core/business/BObject.h"
#include "core/business/SearchMgr.h"
#include "core/model/filter/Column.h"

#include <QDateTime>
#include <QList>
#include <QTime>
#include <memory>
#include <optional>

namespace brelvo {

class Filter;
class FilterDAO;
class RvPerson;
class Tag;
class TimeFilter;
class TimeSpace;

// The filter service: reads, writes and deletes the stored filters, makes new ones, and
// narrows a list of event occurrences by filters (the enabled stored ones, or those given).
class BFilter : public BObject {
public:
    using TimeSpaces = SearchMgr::TimeSpaces;
    using Filters = QList<std::shared_ptr<Filter>>;

    // A daily window on chosen weekdays, as a time filter describes it.
    class TimePredicate {
    public:
        explicit TimePredicate(const TimeFilter& filter);
        bool compare(const TimeSpace& ts) const;
        const std::optional<QTime>& getStartTime() const { return startTime_; }
        const std::optional<QTime>& getEndTime() const { return endTime_; }
        void setStartTime(const std::optional<QTime>& time) { startTime_ = time; }
        void setEndTime(const std::optional<QTime>& time) { endTime_ = time; }

    private:
        bool weekDayPassed(const QDateTime& start, const QDateTime& end) const;
        std::optional<QTime> startTime_;
        std::optional<QTime> endTime_;
        QList<int> weekDays_;
    };

    static BFilter& getInstance();

    // Every stored filter.
    Filters load();
    // A new filter equal to a stored one only updates that one's enabled flag.
    void save(const std::shared_ptr<Filter>& filter);
    void remove(const Filter& filter);

    // New filters of each kind: key 0, not saved.
    std::shared_ptr<Filter> newFilter(qint32 textEval, const QString& term, Column column) const;
    std::shared_ptr<Filter> newFilter(const Tag& tag) const;
    std::shared_ptr<Filter> newFilter(const std::shared_ptr<RvPerson>& person) const;
    std::shared_ptr<Filter> newFilter(Column column, const QTime& start, const QTime& end, const QList<int>& weekDays) const;

    // The given list itself when there is no filter; otherwise, per filter in order, the
    // occurrences that filter matches (an occurrence matched twice appears twice).
    TimeSpaces filterTimeSpaces(const TimeSpaces& timeSpaces, const Filters& filters) const;
    // The same with the enabled stored filters.
    TimeSpaces filterTimeSpaces(const TimeSpaces& timeSpaces);

    // Tests: drop the instance.
    static void resetForTesting();

private:
    BFilter() = default;
    // Taken on first use: the matching half works without a store.
    FilterDAO& filterDAO();

    std::shared_ptr<FilterDAO> filterDAO_;
    // The occurrence when the filter matches it, else nullptr.
    static std::shared_ptr<TimeSpace> filterEvent(const std::shared_ptr<TimeSpace>& ts, const Filter& filter);
};

} // namespace brelvo
