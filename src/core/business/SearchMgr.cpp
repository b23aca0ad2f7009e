#include "core/business/SearchMgr.h"

#include "core/model/event/TimeSpace.h"
#include "core/model/person/AbstractPerson.h"
#include "core/model/person/EventAttendee.h"
#include "core/model/person/RvPerson.h"
#include "core/util/StringUtils.h"

namespace brelvo {
namespace {

// A null value never matches, and the length test rejects values of unequal length before the
// case-insensitive compare runs.
bool equalsIgnoreCase(const QString& value, const QString& term) {
    return !value.isNull() && value.length() == term.length() && StringUtils::compareToIgnoreCase(value, term) == 0;
}

// The lambda is invoked at once, so registration happens during this file's dynamic
// initialisation.
const bool registered = [] {
    RvMgr::registerClass(QString::fromLatin1(SearchMgr::CLASS_NAME), [] { return std::make_shared<SearchMgr>(); });
    return true;
}();

} // namespace

SearchMgr::TextPredicate::TextPredicate(const QString& text)
    : Predicate(StringUtils::stringToSearchTerm(FilterType::TEXT, text)) {}

// The test is a substring match on lowercased copies, so the term "Lunch" matches the summary
// "Team lunch at noon". A null summary never matches.
bool SearchMgr::TextPredicate::match(const TimeSpace& ts) const {
    const QString summary = ts.getName();
    if (summary.isNull()) return false;
    const QString lower = summary.toLower();
    for (const QString& term : searchTerm) {
        if (lower.contains(term.toLower())) return true;
    }
    return false;
}

SearchMgr::TagPredicate::TagPredicate(const QString& text)
    : Predicate(StringUtils::stringToSearchTerm(FilterType::TAG, text)) {}

bool SearchMgr::TagPredicate::match(const TimeSpace& ts) const {
    for (const Tag& tag : ts.getTags()) {
        for (const QString& term : searchTerm) {
            if (equalsIgnoreCase(tag.getName(), term)) return true;
        }
    }
    return false;
}

SearchMgr::PersonPredicate::PersonPredicate(const QString& text)
    : Predicate(StringUtils::stringToSearchTerm(FilterType::ZRN_PERSON, text)) {}

bool SearchMgr::PersonPredicate::match(const TimeSpace& ts) const {
    for (const EventAttendee& attendee : ts.getAttendees()) {
        const auto& person = attendee.getPerson();
        if (!person) continue;
        for (const QString& term : searchTerm) {
            if (personIsMatch(*person, term)) return true;
        }
    }
    return false;
}

// The checks run in order and the first hit wins; user name and middle name count only when the
// person is an RvPerson. The display name is also searched as a substring, but only when the
// first-and-last name is non-null. For example, display "Ana Ruiz" with term "ruiz" fails every
// equality test and then matches by containment.
bool SearchMgr::PersonPredicate::personIsMatch(const AbstractPerson& person, const QString& term) {
    const auto* contact = dynamic_cast<const RvPerson*>(&person);
    if (contact && equalsIgnoreCase(contact->getBrelvoUserName(), term)) return true;
    if (equalsIgnoreCase(person.getPrimaryEmail(), term)) return true;
    if (equalsIgnoreCase(person.getFirstName(), term)) return true;
    if (equalsIgnoreCase(person.getLastName(), term)) return true;
    if (contact && equalsIgnoreCase(contact->getMiddleName(), term)) return true;
    const QString display = person.getName();
    if (equalsIgnoreCase(display, term)) return true;
    const QString firstAndLast = person.getFirstAndLastName();
    if (!firstAndLast.isNull()) {
        if (!display.isNull() && display.toLower().contains(term.toLower())) return true;
        if (equalsIgnoreCase(firstAndLast, term)) return true;
    }
    return false;
}

std::shared_ptr<SearchMgr> SearchMgr::getInstance() {
    (void)registered;
    return RvMgr::getInstanceAs<SearchMgr>(QString::fromLatin1(CLASS_NAME));
}

// The FilterType argument is unnamed and ignored; each of the three predicates parses the same
// text for its own filter type.
SearchMgr::TimeSpaces SearchMgr::search(const TimeSpaces& timeSpaces, FilterType, const QString& text) const {
    const QList<std::shared_ptr<Predicate>> predicates = {std::make_shared<PersonPredicate>(text), std::make_shared<TagPredicate>(text),
                                                          std::make_shared<TextPredicate>(text)};
    return createPredicatedList(timeSpaces, predicates);
}

// For each non-null occurrence the predicates are tried in list order, and the break stops at the
// first match, so an occurrence matched by both person and text appears only once.
SearchMgr::TimeSpaces SearchMgr::createPredicatedList(const TimeSpaces& timeSpaces, const QList<std::shared_ptr<Predicate>>& predicates) {
    TimeSpaces result;
    for (const auto& ts : timeSpaces) {
        if (!ts) continue;
        for (const auto& predicate : predicates) {
            if (predicate->match(*ts)) {
                result.append(ts);
                break;
            }
        }
    }
    return result;
}

SearchMgr::TimeSpaces SearchMgr::searchOnlyTasks(const TimeSpaces& timeSpaces) const {
    TimeSpaces result;
    for (const auto& ts : timeSpaces) {
        // A null entry is dropped here and also in searchRemoveTasks, so the two results together
        // can be shorter than the input.
        if (ts && ts->getEventType() == EventType::TODO) result.append(ts);
    }
    return result;
}

SearchMgr::TimeSpaces SearchMgr::searchRemoveTasks(const TimeSpaces& timeSpaces) const {
    TimeSpaces result;
    for (const auto& ts : timeSpaces) {
        if (ts && ts->getEventType() != EventType::TODO) result.append(ts);
    }
    return result;
}

} // namespace brelvo
