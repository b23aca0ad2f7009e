/*
 * Checks EventAttendee, which wraps a shared RvPerson and adds a role, a type, a status, an RSVP
 * flag and an optional event pointer. The tests cover the defaults, copyOf, equality and hashing
 * over a table of cases, and a name change that reaches the shared person through an attendee.
 */
#include "core/model/person/EventAttendee.h"

#include "core/model/event/Event.h"
#include "core/model/person/RvPerson.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {
// Builds a person with the given primary key. The default of 0 marks a person not yet saved, which
// the equality cases treat differently from saved ones.
std::shared_ptr<RvPerson> person(const QString& name, const QString& email, qint64 key = 0) {
    auto p = std::make_shared<RvPerson>(name, email);
    p->setPrimaryKey(key);
    return p;
}
} // namespace

TEST(EventAttendeeTest, NewAttendeeHasTheDefaults) {
    EventAttendee a(person(QStringLiteral("Ann"), QStringLiteral("ann@example.org")));
    EXPECT_EQ(a.getAttendeeRole(), AttendeeRole::OPT_PARTICIPANT);
    EXPECT_EQ(a.getAttendeeType(), AttendeeType::INDIVIDUAL);
    EXPECT_EQ(a.getAttendeeStatus(), EventStatus::NEEDS_ACTION);
    EXPECT_TRUE(a.isRsvp());
    EXPECT_EQ(a.getPrimaryEmail(), QStringLiteral("ann@example.org"));
    EXPECT_TRUE(a.toString().endsWith(QStringLiteral(" OPT_PARTICIPANT NEEDS_ACTION INDIVIDUAL")));
}

// copyOf builds a new person object with the same data and leaves the event null. Events are
// compared only when both sides have one, so the copy equals the original until it gets a
// different event.
TEST(EventAttendeeTest, CopyOfClonesThePersonAndDropsTheEvent) {
    Event first, second;
    first.setPrimaryKey(1);
    second.setPrimaryKey(2);
    EventAttendee a(person(QStringLiteral("Ann"), QStringLiteral("ann@example.org"), 4));
    a.setAttendeeRole(AttendeeRole::CHAIR);
    a.setEvent(&first);
    EventAttendee copy = EventAttendee::copyOf(a);
    EXPECT_NE(copy.getPerson().get(), a.getPerson().get());
    EXPECT_EQ(copy.getName(), QStringLiteral("Ann"));
    EXPECT_EQ(copy.getAttendeeRole(), AttendeeRole::CHAIR);
    EXPECT_EQ(copy.getEvent(), nullptr);
    EXPECT_TRUE(copy.equals(a)) << "no event on one side: the event test is skipped";
    copy.setEvent(&second);
    EXPECT_FALSE(copy.equals(a));
}

// Persons with keys compare by key, so different keys differ even with one shared address. Unsaved
// persons compare by address, and case counts. Two attendees with no persons are equal. Every
// equal row must also give equal hash codes.
TEST(EventAttendeeTest, EqualityComparesKeysAddressesAndAnswers) {
    struct Case {
        const char* name;
        EventAttendee a, b;
        bool equal;
    } cases[] = {
        {"different person keys, same address", EventAttendee(person(QStringLiteral("A"), QStringLiteral("x@y.z"), 1)),
         EventAttendee(person(QStringLiteral("A"), QStringLiteral("x@y.z"), 2)), false},
        {"unsaved persons, addresses differ in case", EventAttendee(person(QStringLiteral("A"), QStringLiteral("x@y.z"))),
         EventAttendee(person(QStringLiteral("A"), QStringLiteral("X@y.z"))), false},
        {"unsaved persons, same address", EventAttendee(person(QStringLiteral("A"), QStringLiteral("x@y.z"))),
         EventAttendee(person(QStringLiteral("B"), QStringLiteral("x@y.z"))), true},
        {"no persons", EventAttendee(), EventAttendee(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.equals(c.b), c.equal);
        // For each row, compareTo is only checked to be zero or below.
        EXPECT_LE(c.a.compareTo(c.b), 0) << "never positive";
        if (c.equal) {
            EXPECT_EQ(c.a.hashCode(), c.b.hashCode());
        }
    }
    EventAttendee declined;
    declined.setAttendeeStatus(EventStatus::DECLINED);
    EXPECT_EQ(EventAttendee().compareTo(declined), -1);
    EXPECT_EQ(declined.compareTo(EventAttendee()), -1);
}

// Both attendees hold the same shared_ptr, so setName writes to the one person and the change
// shows through the other attendee.
TEST(EventAttendeeTest, RenamingThroughAnAttendeeRenamesTheSharedContact) {
    auto shared = person(QStringLiteral("Ann"), QStringLiteral("ann@example.org"));
    EventAttendee inFirst(shared), inSecond(shared);
    inFirst.setName(QStringLiteral("Anne"));
    EXPECT_EQ(inSecond.getName(), QStringLiteral("Anne"));
}
