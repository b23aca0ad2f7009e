/*
 * Keeps the stored filters, builds filters of four kinds and narrows lists of time spans by them,
 * through one lazily created instance. Loading, saving and removing go to a filter store that is
 * looked up in the application context on first use and then kept. filterTimeSpaces runs each
 * filter over every span and appends each span it keeps, so a span matched by two filters appears
 * twice, grouped in filter order. Text, tag and person filters hand the span to search predicates;
 * time filters are checked here against weekdays and a daily time window.
 */
#include "core/business/BFilter.h"

#include "core/dao/FilterDAO.h"
#include "core/dao/util/AppContextManager.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/Tag.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/filter/Filter.h"
#include "core/model/filter/RvPersonFilter.h"
#include "core/model/filter/TagFilter.h"
#include "core/model/filter/TextFilter.h"
#include "core/model/filter/TimeFilter.h"
#include "core/model/person/RvPerson.h"
#include "core/util/DateUtils.h"
#include "core/util/TimeComparator.h"

#include <log4cxx/logger.h>
#include <mutex>
#include <stdexcept>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("BFilter");

// Spans longer than this pass the time-of-day check without comparing times, as they cover nearly
// any daily window.
constexpr qint64 LONGER_THAN_WINDOW_MS = 82800000;  // 23 hours

// Held in a function-local pointer so resetForTesting can empty it and the next getInstance builds
// a fresh instance.
std::unique_ptr<BFilter>& instance() {
    static std::unique_ptr<BFilter> single;
    return single;
}

// A time of day as an instant of the default zone, the form the time comparator reads.
QDateTime atTime(const QTime& time) { return QDateTime(QDate(1970, 1, 1), time, DateUtils::defaultZone()); }

// The span starts, ends or lies across the window [a, b).
bool compareInterval(const TimeComparator& c, const QDateTime& a, const QDateTime& b, const QDateTime& s, const QDateTime& e) {
    // With both ends known, the span is kept if its start or its end falls in [a, b) or it covers
    // the whole window. Example: window 09:00–17:00 keeps 08:00–10:00 by its end and 07:00–18:00
    // by covering. With only a start, only the start counts; with no start, nothing matches.
    if (s.isValid() && e.isValid()) {
        return (c.compare(a, s) <= 0 && c.compare(s, b) < 0) || (c.compare(a, e) <= 0 && c.compare(e, b) < 0) ||
               (c.compare(s, a) < 0 && c.compare(e, b) >= 0);
    }
    if (s.isValid()) return c.compare(a, s) <= 0 && c.compare(s, b) < 0;
    return false;
}

// 1 Sunday ... 7 Saturday.
int sundayFirstWeekDay(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

} // namespace

BFilter& BFilter::getInstance() {
    auto& single = instance();
    if (!single) single.reset(new BFilter());
    return *single;
}

void BFilter::resetForTesting() { instance().reset(); }

FilterDAO& BFilter::filterDAO() {
    if (!filterDAO_) {
        // The instance's own context wins over the global one, and std::logic_error is thrown when
        // neither is set. The store is cached, so later context changes have no effect.
        ApplicationContext* context = appContext ? appContext : AppContextManager::getContext();
        if (!context) throw std::logic_error("BFilter needs the store context");
        filterDAO_ = context->getBean<FilterDAO>("filterDAOTarget");
    }
    return *filterDAO_;
}

BFilter::Filters BFilter::load() { return filterDAO().load(); }

void BFilter::save(const std::shared_ptr<Filter>& filter) { filterDAO().save(filter); }

void BFilter::remove(const Filter& filter) { filterDAO().remove(filter); }

BFilter::TimeSpaces BFilter::filterTimeSpaces(const TimeSpaces& timeSpaces) { return filterTimeSpaces(timeSpaces, filterDAO().load(true)); }

// An invalid start or end leaves that bound empty, which opens the window on that side in compare.
BFilter::TimePredicate::TimePredicate(const TimeFilter& filter) : weekDays_(filter.getWeekDays()) {
    if (filter.getStartTime().isValid()) startTime_ = filter.getStartTime();
    if (filter.getEndTime().isValid()) endTime_ = filter.getEndTime();
}

bool BFilter::TimePredicate::weekDayPassed(const QDateTime& start, const QDateTime& end) const {
    QDateTime day = DateUtils::startOfDay(start);
    const QDateTime last = DateUtils::endOfDay(end.isValid() ? end : start);
    // Checks the span's days, at most seven, with days numbered 1 Sunday to 7 Saturday. Example:
    // Saturday 22:00 to Sunday 02:00 checks 7, then 1.
    for (int i = 0; i < 7 && day < last; ++i) {
        if (weekDays_.contains(sundayFirstWeekDay(day.date()))) return true;
        day = DateUtils::startOfDay(day.addDays(1));
    }
    return false;
}

bool BFilter::TimePredicate::compare(const TimeSpace& ts) const {
    const QDateTime end = ts.getEndDate();
    // A span without a start is judged by its end alone; with weekdays set, a span with neither is
    // rejected.
    const QDateTime start = ts.getStartDate().isValid() ? ts.getStartDate() : end;
    if (!weekDays_.isEmpty()) {
        if (!start.isValid() || !weekDayPassed(start, end)) return false;
    }
    if (start.isValid() && end.isValid() && start.msecsTo(end) > LONGER_THAN_WINDOW_MS) return true;

    // A filter without one of its bounds opens the window on that side.
    const QDateTime from = atTime(startTime_.value_or(QTime(0, 0)));
    const QDateTime to = atTime(endTime_.value_or(QTime(23, 59, 59, 999)));
    const TimeComparator comparator;
    // When the start is after the end, the window crosses midnight. Example: 22:00–06:00 is tried
    // as 22:00–23:59:59.999 and as 00:00–06:00.
    if (comparator.compare(from, to) <= 0) return compareInterval(comparator, from, to, start, end);
    return compareInterval(comparator, from, atTime(QTime(23, 59, 59, 999)), start, end) ||
           compareInterval(comparator, atTime(QTime(0, 0)), to, start, end);
}

std::shared_ptr<Filter> BFilter::newFilter(qint32 textEval, const QString& term, Column column) const {
    return std::make_shared<TextFilter>(textEval, term, column);
}

std::shared_ptr<Filter> BFilter::newFilter(const Tag& tag) const { return std::make_shared<TagFilter>(tag); }

std::shared_ptr<Filter> BFilter::newFilter(const std::shared_ptr<RvPerson>& person) const {
    return std::make_shared<RvPersonFilter>(person);
}

std::shared_ptr<Filter> BFilter::newFilter(Column column, const QTime& start, const QTime& end, const QList<int>& weekDays) const {
    return std::make_shared<TimeFilter>(column, start, end, weekDays);
}

BFilter::TimeSpaces BFilter::filterTimeSpaces(const TimeSpaces& timeSpaces, const Filters& filters) const {
    // No filters means no narrowing: the input list is returned as it is.
    if (filters.isEmpty()) return timeSpaces;
    TimeSpaces result;
    for (const auto& filter : filters) {
        if (!filter) continue;
        for (const auto& ts : timeSpaces) {
            if (auto kept = filterEvent(ts, *filter)) result.append(kept);
        }
    }
    return result;
}

std::shared_ptr<TimeSpace> BFilter::filterEvent(const std::shared_ptr<TimeSpace>& ts, const Filter& filter) {
    // A null span, or a filter without a type, is dropped.
    if (!ts || !filter.getFilterType()) return nullptr;
    bool matches = false;
    switch (*filter.getFilterType()) {
    case FilterType::TEXT:
        // If the cast fails, matches stays false, so a filter typed TEXT but of another class
        // keeps no span.
        if (const auto* text = dynamic_cast<const TextFilter*>(&filter)) matches = SearchMgr::TextPredicate(text->getTerm()).match(*ts);
        break;
    case FilterType::TAG:
        // Tag and person filters match on the filter's name.
        matches = SearchMgr::TagPredicate(filter.getName()).match(*ts);
        break;
    case FilterType::ZRN_PERSON:
        matches = SearchMgr::PersonPredicate(filter.getName()).match(*ts);
        break;
    case FilterType::TIME:
        if (const auto* time = dynamic_cast<const TimeFilter*>(&filter)) matches = TimePredicate(*time).compare(*ts);
        break;
    }
    if (!matches) return nullptr;
    LOG4CXX_TRACE(logger, "Filter " << filter.getName().toStdString() << " keeps " << ts->getName().toStdString());
    return ts;
}

} // namespace brelvo
