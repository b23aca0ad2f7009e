/*
 * Tests SearchMgr filtering of time spans by summary text, tag and attendee names, matched without
 * regard to case. Each span holds a raw pointer to its event, so the fixture owns the events for
 * the whole test. The test expects search to return each matching span once, in input order, with
 * the same result for every filter kind. Other tests check single predicates, and the split of
 * tasks from other event types.
 */
#include "core/business/SearchMgr.h"

#include "core/model/Tag.h"
#include "core/model/event/Event.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/EventAttendee.h"
#include "core/model/person/RvPerson.h"
#include "core/util/DateUtils.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>
#include <vector>

using namespace brelvo;

namespace {

// Events with their spans, kept alive for the spans that point at them.
class SearchMgrTest : public ::testing::Test {
protected:
    // The event owns the span through a shared pointer, and the span points back at the event.
    // Events sit behind unique_ptr, so growing the vector never moves an Event and that pointer
    // stays valid.
    std::shared_ptr<TimeSpace> add(const QString& summary, EventType type = EventType::EVENT) {
        auto event = std::make_unique<Event>();
        event->setName(summary);
        event->setEventType(type);
        auto span = std::make_shared<TimeSpace>(event.get());
        event->setTimeSpace(span);
        events.push_back(std::move(event));
        return span;
    }
    // Lets a test set tags or attendees on the event that the last add call created.
    Event& last() { return *events.back(); }

    test::StoreFixture store;
    std::vector<std::unique_ptr<Event>> events;
    // Fetched once per fixture; the first test checks that it is the same object the registry
    // returns under "SearchMgr".
    std::shared_ptr<SearchMgr> search = SearchMgr::getInstance();
};

std::shared_ptr<RvPerson> person(const QString& first, const QString& last, const QString& display) {
    auto p = std::make_shared<RvPerson>();
    p->setFirstName(first);
    p->setLastName(last);
    p->setName(display);
    return p;
}

} // namespace

TEST_F(SearchMgrTest, OneInstanceFromTheManagerRegistry) {
    EXPECT_EQ(SearchMgr::getInstance(), search);
    EXPECT_EQ(RvMgr::getInstanceAs<SearchMgr>(QStringLiteral("SearchMgr")), search);
}

TEST_F(SearchMgrTest, EachMatchOnceInInputOrderWhateverTheKind) {
    auto byTag = add(QStringLiteral("Lunch"));
    last().setTags({Tag(QStringLiteral("Dentist"))});
    auto none = add(QStringLiteral("Gym"));
    auto byAll = add(QStringLiteral("Dentist appointment"));
    last().setTags({Tag(QStringLiteral("dentist"))});
    last().setAttendees({EventAttendee(person(QStringLiteral("Dentist"), QString(), QStringLiteral("Dr D")))});
    auto bySummary = add(QStringLiteral("call the DENTIST"));

    // "byAll" matches by summary, tag and attendee at once, yet it must appear only once, and
    // "byTag" matches on the tag alone, for every kind.
    for (FilterType kind : filterTypeValues()) {
        SCOPED_TRACE(getName(kind).toStdString());
        const auto found = search->search({byTag, none, byAll, bySummary}, kind, QStringLiteral("dentist"));
        EXPECT_EQ(found, SearchMgr::TimeSpaces({byTag, byAll, bySummary}));
    }
}

TEST_F(SearchMgrTest, TagMatchesOnlyAWholeTagName) {
    auto span = add(QStringLiteral("x"));
    last().setTags({Tag(QStringLiteral("Work"))});
    // Case is ignored ("WORK" matches "Work"), but a prefix such as "Wor" does not match a tag.
    EXPECT_TRUE(SearchMgr::TagPredicate(QStringLiteral("WORK")).match(*span));
    EXPECT_FALSE(SearchMgr::TagPredicate(QStringLiteral("Wor")).match(*span));
}

TEST_F(SearchMgrTest, PersonMatchesByAnyOfItsNames) {
    auto contact = std::make_shared<RvPerson>();
    contact->setFirstName(QStringLiteral("Ada"));
    contact->setLastName(QStringLiteral("Lovelace"));
    contact->setMiddleName(QStringLiteral("King"));
    contact->setName(QStringLiteral("Countess of Lovelace"));
    contact->setBrelvoUserName(QStringLiteral("ada42"));
    contact->setEmail(QStringLiteral("ada@example.org"));

    // "ada42" matches the user name and the mixed-case email matches the whole address, while the
    // partial "ada@" does not. "countess" matches part of the display name, and "ada lovelace"
    // matches first plus last name.
    struct Case {
        const char* term;
        bool match;
    } cases[] = {{"ADA42", true},    {"Ada@Example.org", true}, {"ada", true},      {"LOVELACE", true},
                 {"king", true},     {"countess of lovelace", true}, {"countess", true}, {"ada lovelace", true},
                 {"babbage", false}, {"ada@", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(SearchMgr::PersonPredicate::personIsMatch(*contact, QString::fromLatin1(c.term)), c.match);
    }
}

TEST_F(SearchMgrTest, PersonPredicateLooksOnlyAtAttendees) {
    auto span = add(QStringLiteral("Review"));
    last().setCreatedBy(person(QStringLiteral("Grace"), QString(), QStringLiteral("Grace")));
    // The event's creator has the name searched for, but it is not an attendee, so there is no
    // match.
    EXPECT_FALSE(SearchMgr::PersonPredicate(QStringLiteral("grace")).match(*span));
    last().setAttendees({EventAttendee(person(QStringLiteral("Grace"), QString(), QStringLiteral("Grace")))});
    EXPECT_TRUE(SearchMgr::PersonPredicate(QStringLiteral("grace")).match(*span));
}

TEST_F(SearchMgrTest, EmptyTermMatchesEverySummary) {
    // Two adjacent quotes make an empty term.
    auto span = add(QStringLiteral("Anything"));
    EXPECT_TRUE(SearchMgr::TextPredicate(QStringLiteral("\"\"")).match(*span));
}

TEST_F(SearchMgrTest, TasksSplitFromEventsInInputOrder) {
    auto task1 = add(QStringLiteral("a"), EventType::TODO);
    auto event = add(QStringLiteral("b"));
    auto task2 = add(QStringLiteral("c"), EventType::TODO);
    auto journal = add(QStringLiteral("d"), EventType::JOURNAL);
    EXPECT_EQ(search->searchOnlyTasks({task1, event, task2, journal}), SearchMgr::TimeSpaces({task1, task2}));
    EXPECT_EQ(search->searchRemoveTasks({task1, event, task2, journal}), SearchMgr::TimeSpaces({event, journal}));
}
