#pragma once

#include "core/business/RvMgr.h"
#include "core/model/filter/FilterType.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace brelvo {

class AbstractPerson;
class TimeSpace;

// Free-text search over a list of event occurrences (attendees, tags, summaries) and the
// split of tasks from events. Its predicates are the matching rules that the filter
// service applies as well.
class SearchMgr : public RvMgr {
public:
    using TimeSpaces = QList<std::shared_ptr<TimeSpace>>;

    static constexpr const char* CLASS_NAME = "SearchMgr";

    // A matching rule over one occurrence, holding its own copy of the search terms.
    class Predicate {
    public:
        explicit Predicate(QStringList terms) : searchTerm(std::move(terms)) {}
        virtual ~Predicate() = default;
        virtual bool match(const TimeSpace& ts) const = 0;
        const QStringList& getSearchTerms() const { return searchTerm; }

    protected:
        QStringList searchTerm;
    };

    // Some term is contained in the event's summary, ignoring case.
    class TextPredicate : public Predicate {
    public:
        explicit TextPredicate(const QString& text);
        bool match(const TimeSpace& ts) const override;
    };

    // Some tag of the event is named exactly like some term, ignoring case.
    class TagPredicate : public Predicate {
    public:
        explicit TagPredicate(const QString& text);
        bool match(const TimeSpace& ts) const override;
    };

    // Some attendee of the event answers to some term (see personIsMatch).
    class PersonPredicate : public Predicate {
    public:
        explicit PersonPredicate(const QString& text);
        bool match(const TimeSpace& ts) const override;
        // Hub user name, primary e-mail, first, last, middle or display name equal to the
        // term ignoring case, or a part of the display name.
        static bool personIsMatch(const AbstractPerson& person, const QString& term);
    };

    // The one instance, from the manager registry.
    static std::shared_ptr<SearchMgr> getInstance();

    // Each occurrence that a person, tag or summary match finds, once, in input order. The
    // kind takes no part: every search tries all three.
    TimeSpaces search(const TimeSpaces& timeSpaces, FilterType kind, const QString& text) const;
    // The tasks (event type TODO), in input order.
    TimeSpaces searchOnlyTasks(const TimeSpaces& timeSpaces) const;
    // Everything but the tasks, in input order.
    TimeSpaces searchRemoveTasks(const TimeSpaces& timeSpaces) const;

private:
    static TimeSpaces createPredicatedList(const TimeSpaces& timeSpaces, const QList<std::shared_ptr<Predicate>>& predicates);
};

} // namespace brelvo
