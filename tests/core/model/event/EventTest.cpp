/*
 * Tests Event: its defaults, ordering and equality, copying, calendar links, building an
 * exception, text escaping and filtering, lookups, and recurrence expansion. fullEvent builds a
 * stored event with one span and one entry in each list. The calendar helper links each source
 * back to its calendar before the event takes it, so setCalendar creates one link per source. A
 * deep copy gets its own span, links, people and location, while a plain copy shares the span.
 * Each test resets the Clock afterwards so a fixed time cannot leak into the next test.
 */
#include "core/model/event/Event.h"

#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/RvPerson.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "support/ScopedTimeZone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Access defaults to OWNER, so an event is read-only only when a test passes READ.
std::shared_ptr<SyncSource> source(qint64 key, CalendarType kind, AccessLevel level = AccessLevel::OWNER) {
    auto s = std::make_shared<SyncSource>(QStringLiteral("source %1").arg(key));
    s->setPrimaryKey(key);
    s->setCalendarType(kind);
    s->setAccessLevel(level);
    return s;
}

// Each source gets a pointer back to the calendar and is appended to the calendar's own list, so
// the calendar and its sources refer to each other in list order.
std::shared_ptr<BrCalendar> calendar(qint64 key, const QString& name, QList<std::shared_ptr<SyncSource>> sources) {
    auto c = std::make_shared<BrCalendar>(name);
    c->setPrimaryKey(key);
    for (const auto& s : sources) {
        s->setCalendar(c);
        c->getSyncSources().append(s);
    }
    return c;
}

// All times are UTC, so expected dates do not depend on the machine's zone.
QDateTime at(int y, int m, int d, int h = 0, int min = 0) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC); }

// A stored, timed event with one span, links to two sources and one of everything else.
std::shared_ptr<Event> fullEvent() {
    auto e = std::make_shared<Event>();
    e->setPrimaryKey(42);
    e->setName(QStringLiteral("Planning"));
    e->setDescription(QStringLiteral("Quarterly"));
    e->setCalendar(calendar(1, QStringLiteral("Work"), {source(10, CalendarType::OUTLOOK), source(11, CalendarType::GOOGLE)}));
    // The span is created with the raw event pointer as its owner.
    auto span = std::make_shared<TimeSpace>(e.get());
    span->setStartDate(at(2024, 3, 4, 9));
    span->setEndDate(at(2024, 3, 4, 10));
    e->setTimeSpace(span);
    // The result is thrown away on purpose. Reading the span is what binds it to the event, as the
    // shared-span tests show.
    e->getTimeSpace();
    // Link 0 is the OUTLOOK source with key 10, because setCalendar created the links in the
    // calendar's source order.
    e->eventSources()[0].setSourceString(QStringLiteral("outlook-item"));
    e->eventSources()[0].setEventLastSynchronized(at(2024, 3, 1));
    e->tags().append(Tag(QStringLiteral("team")));
    e->setAuthors({std::make_shared<RvPerson>(QStringLiteral("Ann"), QStringLiteral("ann@example.org"))});
    e->attendees().append(EventAttendee(std::make_shared<RvPerson>(QStringLiteral("Bob"), QStringLiteral("bob@example.org"))));
    Reminder r(ReminderType::POP_UP);
    r.setRelativeTrigger(600000);
    e->reminders().append(r);
    e->xproperties().append(XProperty(QStringLiteral("X-A"), QStringLiteral("1")));
    e->setLocation(std::make_shared<Location>(QStringLiteral("Room 1")));
    e->setUrl(QStringLiteral("http://example.org/e"));
    // The event is marked deleted last. The copy test expects this flag not to carry over to a
    // copy.
    e->markDeleted();
    return e;
}

class EventTest : public ::testing::Test {
protected:
    // The Clock is restored after every test, including those that fix it.
    void TearDown() override { Clock::resetForTesting(); }
};

} // namespace

TEST_F(EventTest, NewEventHasTheDefaults) {
    Event e;
    // 36 characters is the length of a UUID written in its usual hyphenated form. Two new events
    // must get different values.
    EXPECT_EQ(e.getUuid().size(), 36);
    EXPECT_NE(e.getUuid(), Event().getUuid());
    // A new event has -1 as its original key and 0 as its primary key.
    EXPECT_EQ(e.getOriginalPK(), -1);
    EXPECT_EQ(e.getStatus(), EventStatus::CONFIRMED);
    EXPECT_EQ(e.getEventType(), EventType::EVENT);
    EXPECT_EQ(e.getOutlookShowAs(), FreeBusyType::BUSY);
    EXPECT_EQ(e.getType(), RvObjectType::EVENT);
    EXPECT_EQ(e.getPrimaryKey(), 0);
    EXPECT_TRUE(e.getContent().isEmpty());
    EXPECT_TRUE(e.getDescription().isEmpty());
    EXPECT_TRUE(e.getPublishedDate().isValid());
    // Published and last-modified dates start out as the same moment.
    EXPECT_EQ(e.getPublishedDate(), e.getLastModifiedDate());
}

TEST_F(EventTest, TaskSortsBeforeAnOtherwiseEqualEvent) {
    Event event, task;
    task.setEventType(EventType::TODO);
    // With all else equal, a task orders before an event, so comparing the event with the task
    // gives a positive result.
    EXPECT_GT(event.compareTo(task), 0);
    EXPECT_LT(task.compareTo(event), 0);
}

TEST_F(EventTest, EqualityIgnoresKeysUuidCalendarLinksAndSurroundingWhiteSpace) {
    auto a = fullEvent();
    // The deep copy b then differs from a in its key, UUID, calendar and links, and in the
    // whitespace around its description. compareTo still returns 0, which shows these are left out
    // or trimmed.
    Event b(*a, true);
    b.setPrimaryKey(7);
    b.setUuid(QStringLiteral("other"));
    b.setCalendar(calendar(2, QStringLiteral("Home"), {source(20, CalendarType::ICAL)}));
    b.setDescription(QStringLiteral("  Quarterly\n"));
    EXPECT_EQ(a->compareTo(b), 0);
    EXPECT_TRUE(a->equals(b));

    struct Case {
        const char* change;
        std::function<void(Event&)> apply;
    } cases[] = {
        {"name", [](Event& e) { e.setName(QStringLiteral("Other")); }},
        {"description", [](Event& e) { e.setDescription(QStringLiteral("Yearly")); }},
        {"reminder", [](Event& e) { e.reminders()[0].setRelativeTrigger(1); }},
        {"tag", [](Event& e) { e.tags()[0].setName(QStringLiteral("TEAM")); }},
        {"span", [](Event& e) { e.getTimeSpace()->setEndDate(at(2024, 3, 4, 11)); }},
        {"pre-time", [](Event& e) { e.setPreTime(15); }},
        {"priority", [](Event& e) { e.setPriority(5); }},
        {"status", [](Event& e) { e.setStatus(EventStatus::TENTATIVE); }},
    };
    // The cases show that comparison covers the name, description, reminders, tags
    // (case-sensitive: "team" versus "TEAM" differs), span, pre-time, priority and status.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case starts from a new deep copy so changes do not pile up. A deep copy is also
        // needed for the span case: a plain copy shares a's span, so the edit would change a too
        // and the two would still compare equal.
        Event changed(*a, true);
        c.apply(changed);
        EXPECT_NE(a->compareTo(changed), 0);
    }
    // compareTo throws invalid_argument when given an object that is not an Event, such as a Tag.
    EXPECT_THROW(a->compareTo(Tag(QStringLiteral("x"))), std::invalid_argument);
}

TEST_F(EventTest, PlainCopySharesTheSpanAndDeepCopyMakesItsOwn) {
    auto e = fullEvent();
    // With false the copy shares the same span object; with true it gets an equal span of its own.
    Event shared(*e, false);
    Event own(*e, true);
    EXPECT_EQ(shared.getTimeSpace().get(), e->getTimeSpace().get());
    ASSERT_NE(own.getTimeSpace(), nullptr);
    EXPECT_NE(own.getTimeSpace().get(), e->getTimeSpace().get());
    EXPECT_TRUE(own.getTimeSpace()->equals(*e->getTimeSpace()));
    // A deep-copied span is owned by the copy that made it.
    EXPECT_EQ(own.getTimeSpace()->getEvent(), &own);

    // A shared span belongs to whichever event read it last.
    EXPECT_EQ(shared.getTimeSpace()->getEvent(), &shared);
    // e->getTimeSpace() runs before getEvent and binds the shared span back to e, so this check
    // passes even though shared took the span on the line before.
    EXPECT_EQ(e->getTimeSpace()->getEvent(), e.get());
}

TEST_F(EventTest, SharedSpanForgetsAnEventThatIsGone) {
    auto e = fullEvent();
    auto span = e->getTimeSpace();
    {
        // The default copy shares the span, and the getTimeSpace call on the next line moves
        // ownership to the copy.
        Event copy(*e);
        copy.getTimeSpace();
        EXPECT_EQ(span->getEvent(), &copy);
    }
    // Once the copy is destroyed, the span reports no owner instead of pointing at the gone event.
    EXPECT_EQ(span->getEvent(), nullptr);
    EXPECT_EQ(e->getTimeSpace()->getEvent(), e.get());
}

TEST_F(EventTest, CopyTakesOverValuesAndCopiesItsLists) {
    auto e = fullEvent();
    Event copy(*e, true);
    EXPECT_EQ(copy.getUuid(), e->getUuid());
    EXPECT_EQ(copy.getOriginalPK(), e->getOriginalPK());
    EXPECT_EQ(copy.getPrimaryKey(), 42);
    // The URL and the deleted flag are not copied, but the key, UUID and original key are. The
    // calendar is kept as the same pointer.
    EXPECT_TRUE(copy.getUrl().isNull());
    EXPECT_FALSE(copy.isDeleted());
    EXPECT_EQ(copy.getCalendar(), e->getCalendar());

    ASSERT_EQ(copy.getEventSources().size(), 2);
    const EventSource& link = copy.getEventSources()[0];
    // Links are copied with their own sync-source objects, keep their source strings and have no
    // event pointer. This is the same behaviour as EventSource::copyOf.
    EXPECT_NE(link.getSyncSource().get(), e->getEventSources()[0].getSyncSource().get());
    EXPECT_EQ(link.getSyncSource()->getPrimaryKey(), 10);
    EXPECT_EQ(link.getSourceString(), QStringLiteral("outlook-item"));
    EXPECT_EQ(link.getEvent(), nullptr);

    ASSERT_EQ(copy.getAuthors().size(), 1);
    EXPECT_NE(copy.getAuthors()[0].get(), e->getAuthors()[0].get());
    EXPECT_EQ(copy.getAuthors()[0]->getName(), QStringLiteral("Ann"));
    ASSERT_EQ(copy.getAttendees().size(), 1);
    EXPECT_NE(copy.getAttendees()[0].getPerson().get(), e->getAttendees()[0].getPerson().get());
    ASSERT_NE(copy.getLocation(), nullptr);
    EXPECT_NE(copy.getLocation().get(), e->getLocation().get());
    // The copied tag has primary key 0.
    EXPECT_EQ(copy.getTags()[0].getPrimaryKey(), 0);
}

TEST_F(EventTest, SetCalendarMakesOneFreshLinkPerSource) {
    Event e;
    auto work = calendar(1, QStringLiteral("Work"), {source(10, CalendarType::OUTLOOK), source(11, CalendarType::GOOGLE)});
    // The event gets one link per source, in source order. The OUTLOOK link comes first and is
    // PUBLIC; the GOOGLE link is DEFAULT.
    e.setCalendar(work);
    ASSERT_EQ(e.getEventSources().size(), 2);
    EXPECT_EQ(e.getEventSources()[0].getVisibility(), Visibility::PUBLIC);
    EXPECT_EQ(e.getEventSources()[1].getVisibility(), Visibility::DEFAULT);
    for (const EventSource& link : e.getEventSources()) {
        EXPECT_EQ(link.getTransparency(), Transparency::OPAQUE);
        EXPECT_TRUE(link.getSourceString().isNull());
    }

    e.eventSources()[0].setSourceString(QStringLiteral("kept"));
    // Setting the same calendar again keeps the existing links and their source strings.
    e.setCalendar(work);
    EXPECT_EQ(e.getEventSources()[0].getSourceString(), QStringLiteral("kept")) << "the same calendar keeps the links";
    // A null calendar is ignored, so the event keeps its old calendar.
    e.setCalendar(nullptr);
    EXPECT_EQ(e.getCalendar(), work);

    // A different calendar replaces every link. Here its one source gives exactly one link, with
    // key 20.
    e.setCalendar(calendar(2, QStringLiteral("Home"), {source(20, CalendarType::ICAL)}));
    ASSERT_EQ(e.getEventSources().size(), 1);
    EXPECT_EQ(e.getEventSources()[0].getSyncSource()->getPrimaryKey(), 20);
}

TEST_F(EventTest, CalendarFallsBackToTheFirstLinksSource) {
    auto work = calendar(1, QStringLiteral("Work"), {source(10, CalendarType::HUB, AccessLevel::READ)});
    Event e;
    // No calendar was ever set, so getCalendar falls back to the calendar of the first link's
    // source. That source has READ access, which makes the event read-only. An event with no links
    // is not read-only.
    e.addEventSource(EventSource(work->getSyncSources()[0]));
    EXPECT_EQ(e.getCalendar(), work);
    EXPECT_TRUE(e.isReadOnly());
    EXPECT_FALSE(Event().isReadOnly());
}

TEST_F(EventTest, ModifyToExceptionEventMakesACancelledUnstoredException) {
    // The clock is fixed so the new published and last-modified dates can be checked exactly.
    Clock::setFixedForTesting(at(2024, 3, 10).toMSecsSinceEpoch());
    auto e = fullEvent();
    const QString oldUuid = e->getUuid();
    // This turns key 42 into the original key and sets the primary key to 0. It sets the status to
    // CANCELED and gives the event a new UUID. The original start comes from the span's 09:00
    // start on 4 March, and both dates take the clock's time. Each link keeps its source but loses
    // its source strings and its last-sync time.
    e->modifyToExceptionEvent();
    EXPECT_EQ(e->getPrimaryKey(), 0);
    EXPECT_EQ(e->getOriginalPK(), 42);
    EXPECT_EQ(e->getStatus(), EventStatus::CANCELED);
    EXPECT_NE(e->getUuid(), oldUuid);
    EXPECT_EQ(e->getUuid().size(), 36);
    EXPECT_EQ(e->getOriginalStartDate(), at(2024, 3, 4, 9));
    EXPECT_FALSE(e->isRecurring());
    EXPECT_EQ(e->getPublishedDate(), at(2024, 3, 10));
    EXPECT_EQ(e->getLastModifiedDate(), at(2024, 3, 10));
    for (const EventSource& link : e->getEventSources()) {
        EXPECT_TRUE(link.getSourceString().isNull());
        EXPECT_TRUE(link.getAlternateSourceString().isNull());
        EXPECT_FALSE(link.getEventLastSynchronized().isValid());
        EXPECT_NE(link.getSyncSource(), nullptr);
    }
    Event noSpan;
    // Calling this on an event without a span throws logic_error.
    EXPECT_THROW(noSpan.modifyToExceptionEvent(), std::logic_error);
}

TEST_F(EventTest, ContentAndCommentsAreEscapedButTheDescriptionIsNot) {
    Event e;
    e.setContent(QStringLiteral("<b>bold</b> & more"));
    e.setComment({QStringLiteral("<i>x</i>"), QStringLiteral("plain")});
    e.setDescription(QStringLiteral("<p>as given</p>"));
    // In the content, < and > are escaped but & stays as given. Comments are escaped entry by
    // entry, and the description is stored exactly as given.
    EXPECT_EQ(e.getContent(), QStringLiteral("&lt;b&gt;bold&lt;/b&gt; & more"));
    EXPECT_EQ(e.getComment(), (QStringList{QStringLiteral("&lt;i&gt;x&lt;/i&gt;"), QStringLiteral("plain")}));
    EXPECT_EQ(e.getDescription(), QStringLiteral("<p>as given</p>"));

    const QString uuid = e.getUuid();
    // A null UUID is ignored and the old value stays. Any other text replaces it.
    e.setUuid(QString());
    EXPECT_EQ(e.getUuid(), uuid);
    e.setUuid(QStringLiteral("given"));
    EXPECT_EQ(e.getUuid(), QStringLiteral("given"));
}

TEST_F(EventTest, FilterTextLooksAtTheChosenColumn) {
    Event e;
    e.setName(QStringLiteral("Team Lunch"));
    e.setDescription(QStringLiteral("At the Harbour"));
    // filterText lower-cases the field but not the search text. Callers must pass lower-case text,
    // so "Lunch" fails against "Team Lunch".
    EXPECT_TRUE(e.filterText(QStringLiteral("lunch"), Column::SUMMARY));
    EXPECT_FALSE(e.filterText(QStringLiteral("Lunch"), Column::SUMMARY)) << "the field is lower-cased, the text is not";
    EXPECT_TRUE(e.filterText(QStringLiteral("harbour"), Column::DESCRIPTION));
    EXPECT_TRUE(e.filterText(QStringLiteral("harbour"), Column::ALL));
    // Filtering on LOCATION when there is no location returns false instead of failing.
    EXPECT_FALSE(e.filterText(QStringLiteral("harbour"), Column::LOCATION)) << "no location, no match";
    e.setLocation(std::make_shared<Location>(QStringLiteral("Harbour Café")));
    EXPECT_TRUE(e.filterText(QStringLiteral("harbour"), Column::LOCATION));
    // filterTag returns false when the event has no matching tag.
    EXPECT_FALSE(e.filterTag(QStringLiteral("x"), Column::ALL));
}

TEST_F(EventTest, LookupsOfLinksAndExtraProperties) {
    auto e = fullEvent();
    e->eventSources()[1].setOrigin(true);
    // The origin source is the one whose link is marked as origin: here link 1, with key 11.
    EXPECT_EQ(e->getOriginSyncSource()->getPrimaryKey(), 11);
    auto google = source(11, CalendarType::GOOGLE);
    // A separate SyncSource object with key 11 still finds the link, so the lookup does not need
    // the same object as the link holds.
    ASSERT_NE(e->getEventSourceOnCalendar(*google), nullptr);
    EXPECT_EQ(e->getEventSourceOnCalendar(*google)->getSyncSource()->getPrimaryKey(), 11);
    ASSERT_NE(e->getXProperty(QStringLiteral("X-A")), nullptr);
    // X-property names are matched case-sensitively.
    EXPECT_EQ(e->getXProperty(QStringLiteral("x-a")), nullptr);
}

TEST_F(EventTest, RecurrenceIsCopiedAndReplacesTheSpan) {
    auto e = fullEvent();
    e->setTzId(QStringLiteral("Europe/Berlin"));
    auto rule = std::make_shared<Recurrence>();
    rule->prepare();
    rule->setDtStart(at(2024, 3, 4, 9));
    rule->setDtEnd(at(2024, 3, 4, 10));
    rule->commit();
    // setRecurrence binds the rule to this event, drops the span and gives the rule the event's
    // tzid.
    e->setRecurrence(rule);
    EXPECT_TRUE(e->isRecurring());
    EXPECT_EQ(rule->getEvent(), e.get()) << "the rule is bound to its event";
    EXPECT_EQ(e->getTimeSpace(), nullptr) << "a rule drops the span";
    EXPECT_EQ(rule->getTzid(), QStringLiteral("Europe/Berlin"));
    EXPECT_FALSE(e->isAllday());

    // Unlike a span, the rule is cloned by a plain copy, and the clone is bound to the copy.
    Event copy(*e);
    ASSERT_NE(copy.getRecurrence(), nullptr);
    EXPECT_NE(copy.getRecurrence().get(), rule.get());
    EXPECT_EQ(copy.getRecurrence()->getEvent(), &copy);
    EXPECT_EQ(copy.getRecurrence()->getRecurrenceString(), rule->getRecurrenceString());
    EXPECT_EQ(e->compareTo(copy), 0);

    // Each expanded span is bound back to e, and the first keeps the rule's 09:00 start.
    const auto spans = e->getRecurringTimeSpaces(at(2024, 3, 4), at(2024, 3, 6));
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans[0]->getEvent(), e.get());
    EXPECT_EQ(spans[0]->getStoredStartDate(), at(2024, 3, 4, 9));
    // Expanding without a rule throws logic_error, and setting a null rule throws
    // invalid_argument.
    EXPECT_THROW(Event().getRecurringTimeSpaces(at(2024, 3, 4), at(2024, 3, 6)), std::logic_error);
    EXPECT_THROW(Event().setRecurrence(nullptr), std::invalid_argument);
}

TEST_F(EventTest, RecurringSpansRunToTheEndOfTheLastDayInTheDefaultZone) {
    // The last day is counted in the default zone (14 hours ahead here), not the machine's.
    test::ScopedTimeZone machine("UTC");
    DateUtils::setDefaultZoneForTesting(QTimeZone("Pacific/Kiritimati"));
    auto e = std::make_shared<Event>();
    e->setTzId(QString());
    auto rule = std::make_shared<Recurrence>();
    rule->setRecurrenceString(QStringLiteral("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20240304T090000Z\r\n"
                                             "DTEND:20240304T093000Z\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
    e->setRecurrence(rule);
    // Worked example in the default zone (UTC+14): the window end of 12:00 UTC on 5 March is 02:00
    // on 6 March there. The end of that local day is 10:00 UTC on 6 March, so the 09:00 UTC
    // occurrence on 6 March is included, giving 4, 5 and 6 March.
    const auto spans = e->getRecurringTimeSpaces(at(2024, 3, 4), at(2024, 3, 5, 12));
    // The zone is reset before the asserts, because a failing ASSERT returns early and would
    // otherwise leave the default zone changed.
    DateUtils::resetForTesting();
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans[2]->getStoredStartDate(), at(2024, 3, 6, 9));
    EXPECT_EQ(spans[2]->getEvent(), e.get());
}
