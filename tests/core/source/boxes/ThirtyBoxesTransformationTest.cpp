/*
 * Checks the conversion between the service's event records and the application's events in both
 * directions. Most cases build a record with timedRecord and turn it into an Event with toZrnEvent
 * under a New York user zone. They then send it back through back, which calls toThirtyBoxesEvent
 * with the same fixture source and zone. The fixture's zones member makes Berlin the default and
 * application zone, so the record's wall-clock times are re-read in New York and shift by the
 * difference between the two zones. Smaller cases call the static helpers directly: locations in
 * notes, date shifts, link ids and rule text.
 */
#include "core/source/boxes/transform/ThirtyBoxesTransformation.h"

#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/boxes/ThirtyBoxesEvent.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"
#include "ThirtyBoxesAnswers.h"

#include <gtest/gtest.h>

using namespace brelvo;
using namespace brelvo::test::boxes;

namespace {

// User zone given to the conversions below. In early March it is UTC-5, so a wall-clock 09:00
// there is 14:00 UTC.
const QTimeZone NEW_YORK("America/New_York");

// Default and application zone Berlin (UTC+1 in March 2008), the 30Boxes user in New York
// (UTC-5 until 9 March 2008).
class ThirtyBoxesTransformationTest : public ::testing::Test {
protected:
    // Each test gets a fresh source. Its address becomes the prefix of a link's source text, and
    // getThirtyBoxesIdFromEventSource later reads the record id from behind that prefix.
    void SetUp() override {
        source = std::make_shared<SyncSource>(QStringLiteral("Ann Lee"), QStringLiteral("30bx-ann-lee@my-mail.org"));
        source->setCalendarType(CalendarType::THIRTY_BOXES);
    }

    static QDateTime berlin(int y, int mo, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin")); }
    static QDateTime utc(int y, int mo, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc()); }

    // Template record: a 90-minute timed event on the Berlin clock. Its notes carry the location
    // in brackets and its first tag holds an underscore, so conversions exercise location
    // extraction and tag spelling. lastUpdated is given in UTC and is expected unchanged as the
    // event's modification and sync stamp.
    ThirtyBoxesEvent timedRecord() const {
        ThirtyBoxesEvent record;
        record.setEventId(1234);
        record.setSummary(QStringLiteral("Lunch"));
        record.setNotes(QStringLiteral("Lunch [Cafe Nord] with Ann"));
        record.setEventStart(berlin(2008, 3, 5, 9));
        record.setEventEnd(berlin(2008, 3, 5, 10, 30));
        record.setLastUpdated(utc(2008, 3, 5, 17));
        record.setTags(QStringList{"team_a", "lunch"});
        return record;
    }

    // Converts an event back with the fixture's source and the New York user zone, the same
    // arguments toZrnEvent received, so a round trip should restore the record's original
    // wall-clock times.
    ThirtyBoxesEvent back(const std::shared_ptr<Event>& event) const {
        ThirtyBoxesEvent record;
        ThirtyBoxesTransformation::toThirtyBoxesEvent(*event, record, *source, NEW_YORK);
        return record;
    }

    test::CipherSettings cipher;
    // All-day spans read the zone registry, which lives in the store.
    test::StoreFixture store;
    // Lives as long as the fixture, so the Berlin default zone holds through SetUp and the whole
    // test body.
    Zones zones{"Europe/Berlin", "Europe/Berlin"};
    std::shared_ptr<SyncSource> source;
};

TEST_F(ThirtyBoxesTransformationTest, LocationTravelsInBracketsOfTheNotes) {
    const struct {
        QString notes;
        QString location; // null: none found
    } reads[] = {{"Lunch [Cafe Nord] with Ann", "Cafe Nord"}, {"x ] y [z", QString()}, {"no brackets", QString()}, {"[]", ""}};
    for (const auto& c : reads) {
        SCOPED_TRACE(c.notes.toStdString());
        // QString equality treats a null and an empty string as equal, so null-ness is compared
        // separately. "[]" must give an empty but non-null location, while a text without a '['
        // followed by a ']' gives null.
        EXPECT_EQ(ThirtyBoxesTransformation::getLocationFromDescription(c.notes).isNull(), c.location.isNull());
        EXPECT_EQ(ThirtyBoxesTransformation::getLocationFromDescription(c.notes), c.location);
    }
    const struct {
        QString notes;
        QString location;
        QString expected;
    } writes[] = {{"Lunch [Cafe Nord]", "Bar 5", "Lunch [Bar 5]"}, {"Lunch", "Bar 5", "Lunch[Bar 5]"}, {"a ] b [c", "X", "a ] b [c[X]"}};
    // An existing bracket pair has its content replaced. Otherwise "[location]" is appended with
    // no space, also when a ']' comes before the only '['.
    for (const auto& c : writes) {
        SCOPED_TRACE(c.notes.toStdString());
        EXPECT_EQ(ThirtyBoxesTransformation::insertLocationToDescription(c.notes, c.location), c.expected);
    }
}

TEST_F(ThirtyBoxesTransformationTest, RecordBecomesAnEventLinkedToItsSource) {
    ThirtyBoxesEvent record = timedRecord();
    record.setSummary(QStringLiteral("a<b"));
    const std::shared_ptr<Event> event = ThirtyBoxesTransformation::toZrnEvent(record, source, NEW_YORK);
    // The summary is HTML-escaped into the name, while the notes pass into the description
    // unchanged, brackets included.
    EXPECT_EQ(event->getName(), "a&lt;b");
    EXPECT_EQ(event->getDescription(), "Lunch [Cafe Nord] with Ann");
    ASSERT_TRUE(event->getLocation());
    EXPECT_EQ(event->getLocation()->getLocation(), "Cafe Nord");
    EXPECT_EQ(event->getLastModifiedDate(), utc(2008, 3, 5, 17));
    QStringList tags;
    for (const Tag& tag : event->getTags()) tags << tag.getName();
    // Underscores in tags become spaces; back turns them into underscores again, as the round-trip
    // test shows.
    EXPECT_EQ(tags, (QStringList{"team a", "lunch"}));
    EXPECT_FALSE(event->isRecurring());
    // 09:00 in New York is 14:00 UTC.
    EXPECT_EQ(event->getTimeSpace()->getStartDate().toMSecsSinceEpoch(), utc(2008, 3, 5, 14).toMSecsSinceEpoch());
    EXPECT_EQ(event->getTimeSpace()->getEndDate().toMSecsSinceEpoch(), utc(2008, 3, 5, 15, 30).toMSecsSinceEpoch());
    ASSERT_EQ(event->getEventSources().size(), 1);
    const EventSource& link = event->getEventSources().first();
    // The link text is the source's address, a hyphen and the record id.
    EXPECT_EQ(link.getSourceString(), "30bx-ann-lee@my-mail.org-1234");
    // The record's lastUpdated stamp doubles as the link's last-sync time, and a record without
    // privacy gives DEFAULT visibility.
    EXPECT_EQ(link.getEventLastSynchronized(), utc(2008, 3, 5, 17));
    EXPECT_EQ(link.getVisibility(), Visibility::DEFAULT);
    EXPECT_FALSE(link.isInvitation());
    EXPECT_FALSE(event->getOriginSourceId().isEmpty());
    EXPECT_EQ(ThirtyBoxesTransformation::getThirtyBoxesIdFromEventSource(link), 1234);
    EXPECT_EQ(event->getStatus(), EventStatus::CONFIRMED);
}

// toApplicationDate keeps a record's wall-clock time and re-reads it in the user zone: Berlin
// 09:00 becomes New York 09:00, which is 14:00 UTC. toBoxesDate is the inverse and returns the New
// York wall time on the default Berlin clock. A Berlin user zone leaves the time as is, an invalid
// user zone makes toBoxesDate return its input, and an invalid input stays invalid.
TEST_F(ThirtyBoxesTransformationTest, TimeShiftsBetweenUserAndApplicationZone) {
    EXPECT_EQ(ThirtyBoxesTransformation::toApplicationDate(berlin(2008, 3, 5, 9), NEW_YORK), utc(2008, 3, 5, 14));
    EXPECT_EQ(ThirtyBoxesTransformation::toBoxesDate(utc(2008, 3, 5, 14), NEW_YORK), berlin(2008, 3, 5, 9));
    EXPECT_EQ(ThirtyBoxesTransformation::toApplicationDate(berlin(2008, 3, 5, 9), QTimeZone("Europe/Berlin")), berlin(2008, 3, 5, 9));
    EXPECT_EQ(ThirtyBoxesTransformation::toBoxesDate(berlin(2008, 3, 5, 9), QTimeZone()), berlin(2008, 3, 5, 9));
    EXPECT_FALSE(ThirtyBoxesTransformation::toApplicationDate(QDateTime(), NEW_YORK).isValid());
}

TEST_F(ThirtyBoxesTransformationTest, EventBecomesTheRecordItCameFrom) {
    const ThirtyBoxesEvent record = timedRecord();
    const std::shared_ptr<Event> event = ThirtyBoxesTransformation::toZrnEvent(record, source, NEW_YORK);
    // The new location is trimmed and replaces the bracketed text inside the description, so the
    // surrounding words of the notes are kept.
    event->setLocation(std::make_shared<Location>(QStringLiteral("  Bar 5 ")));
    const ThirtyBoxesEvent sent = back(event);
    EXPECT_EQ(sent.getEventId(), 1234);
    EXPECT_EQ(sent.getSummary(), "Lunch");
    EXPECT_EQ(sent.getNotes(), "Lunch [Bar 5] with Ann");
    EXPECT_EQ(sent.getEventStart(), record.getEventStart());
    EXPECT_EQ(sent.getEventEnd(), record.getEventEnd());
    EXPECT_FALSE(sent.getIsAllDayEvent());
    // Tags come back with their underscores restored, equal to the original list.
    EXPECT_EQ(sent.getTags(), record.getTags());
    // Fields the event has no source for go out as defaults: null privacy, repeat type "no", no
    // rule text, reminder -1 and no invites.
    EXPECT_TRUE(sent.getPrivacy().isNull());
    EXPECT_EQ(sent.getRepeatType(), "no");
    EXPECT_TRUE(sent.getRepeatICal().isNull());
    EXPECT_EQ(sent.getReminder(), -1);
    EXPECT_FALSE(sent.getInvites().has_value());

    // A location that is blank after trimming adds no brackets, so the notes are just the
    // description.
    event->setLocation(std::make_shared<Location>(QStringLiteral("   ")));
    event->setDescription(QStringLiteral("Plain"));
    EXPECT_EQ(back(event).getNotes(), "Plain");
}

TEST_F(ThirtyBoxesTransformationTest, PrivacyIsTheLinksVisibility) {
    const struct {
        QString privacy;
        Visibility visibility;
    } cases[] = {{"shared", Visibility::PUBLIC}, {"private", Visibility::PRIVATE}, {QString(), Visibility::DEFAULT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.privacy.toStdString());
        ThirtyBoxesEvent record = timedRecord();
        record.setPrivacy(c.privacy);
        const std::shared_ptr<Event> event = ThirtyBoxesTransformation::toZrnEvent(record, source, NEW_YORK);
        EXPECT_EQ(event->getEventSources().first().getVisibility(), c.visibility);
        EXPECT_EQ(back(event).getPrivacy(), c.privacy);
    }
    // Any other privacy text also reads as DEFAULT, so it is not restored on the way back.
    ThirtyBoxesEvent other = timedRecord();
    other.setPrivacy(QStringLiteral("friends"));
    EXPECT_EQ(ThirtyBoxesTransformation::toZrnEvent(other, source, NEW_YORK)->getEventSources().first().getVisibility(), Visibility::DEFAULT);
}

// An invitation marks the link and carries the "30bInvite" tag exactly once. The tag is not
// duplicated when the record already has it, and it is added when the record has no tags.
TEST_F(ThirtyBoxesTransformationTest, InvitationIsMarkedAndTaggedOnce) {
    ThirtyBoxesEvent record = timedRecord();
    record.setIsInvitation(true);
    record.setTags(QStringList{"30bInvite", "x"});
    const std::shared_ptr<Event> event = ThirtyBoxesTransformation::toZrnEvent(record, source, NEW_YORK);
    EXPECT_TRUE(event->getEventSources().first().isInvitation());
    int invites = 0;
    for (const Tag& tag : event->getTags()) invites += tag.getName() == QLatin1String("30bInvite") ? 1 : 0;
    EXPECT_EQ(invites, 1);

    record.setTags(QStringList{});
    const std::shared_ptr<Event> plain = ThirtyBoxesTransformation::toZrnEvent(record, source, NEW_YORK);
    ASSERT_EQ(plain->getTags().size(), 1);
    EXPECT_EQ(plain->getTags().first().getName(), "30bInvite");
}

TEST_F(ThirtyBoxesTransformationTest, IdOfALinkIsReadBehindTheSourceText) {
    EventSource link(source);
    link.setSourceString(QStringLiteral("30bx-ann-lee@my-mail.org-77"));
    // The id is read from the part behind the source's address and its hyphen; the address itself
    // contains hyphens. A non-numeric remainder throws std::invalid_argument.
    EXPECT_EQ(ThirtyBoxesTransformation::getThirtyBoxesIdFromEventSource(link), 77);
    link.setSourceString(QStringLiteral("30bx-ann-lee@my-mail.org-x7"));
    EXPECT_THROW(ThirtyBoxesTransformation::getThirtyBoxesIdFromEventSource(link), std::invalid_argument);
}

TEST_F(ThirtyBoxesTransformationTest, RuleTextLosesUntilAndExDates) {
    const struct {
        QString rule;
        QString sent;
    } cases[] = {{"FREQ=WEEKLY;UNTIL=20081231T000000Z;INTERVAL=2", "RRULE:FREQ=WEEKLY;INTERVAL=2;"},
                 {"FREQ=DAILY;;EXDATE=20080101;COUNT=3", "RRULE:FREQ=DAILY;COUNT=3;"},
                 {"", "RRULE:"}};
    // reconstructRRuleString drops UNTIL and EXDATE parts and empty segments, keeps the rest in
    // order with a ';' after each, and prefixes "RRULE:". For example,
    // "FREQ=DAILY;;EXDATE=...;COUNT=3" becomes "RRULE:FREQ=DAILY;COUNT=3;", and an empty rule
    // gives just the prefix.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule.toStdString());
        EXPECT_EQ(ThirtyBoxesTransformation::reconstructRRuleString(c.rule), c.sent);
    }
}

TEST_F(ThirtyBoxesTransformationTest, RepeatingTimedRecordRoundTrips) {
    ThirtyBoxesEvent record = timedRecord();
    record.setRepeatType(QStringLiteral("weekly"));
    // The rule text holds an RRULE line followed by an unreadable EXDATE line; the event must
    // still get a readable weekly rule.
    record.setRepeatICal(QStringLiteral("RRULE:FREQ=WEEKLY;INTERVAL=2\nEXDATE:junk"));
    record.setRepeatEnd(berlin(2008, 12, 31));
    record.setSkipDates(QList<QDateTime>{berlin(2008, 3, 19, 9)});
    const std::shared_ptr<Event> event = ThirtyBoxesTransformation::toZrnEvent(record, source, NEW_YORK);
    ASSERT_TRUE(event->isRecurring());
    // A recurring event keeps its times in the recurrence, not in a time span.
    EXPECT_FALSE(event->getTimeSpace());
    Recurrence& rule = *event->getRecurrence();
    // prepare() is called before the parsed frequency, interval and dates are read from the rule.
    rule.prepare();
    EXPECT_FALSE(rule.isUnreadable());
    EXPECT_EQ(rule.getFrequency(), Frequency::WEEKLY);
    EXPECT_EQ(rule.getInterval(), 2);
    // Start and end shift as for a single event: Berlin 09:00 read as New York 09:00 is 14:00 UTC.
    EXPECT_EQ(rule.getDtStart().toMSecsSinceEpoch(), utc(2008, 3, 5, 14).toMSecsSinceEpoch());
    EXPECT_EQ(rule.getDtEnd().toMSecsSinceEpoch(), utc(2008, 3, 5, 15, 30).toMSecsSinceEpoch());
    ASSERT_EQ(rule.getExDates().size(), 1);
    // New York is on summer time from 9 March 2008: 09:00 there is 13:00 UTC.
    EXPECT_EQ(rule.getExDates().first().toMSecsSinceEpoch(), utc(2008, 3, 19, 13).toMSecsSinceEpoch());
    // The record's repeat end becomes the rule's UNTIL.
    EXPECT_TRUE(rule.getUntil().isValid());

    const ThirtyBoxesEvent sent = back(event);
    EXPECT_EQ(sent.getEventStart(), record.getEventStart());
    EXPECT_EQ(sent.getEventEnd(), record.getEventEnd());
    EXPECT_EQ(sent.getRepeatType(), "weekly");
    // The rule text goes out rebuilt without UNTIL, while the end travels separately as repeatEnd,
    // which must equal the until instant.
    EXPECT_TRUE(sent.getRepeatICal().startsWith("RRULE:FREQ=WEEKLY;")) << sent.getRepeatICal().toStdString();
    EXPECT_TRUE(sent.getRepeatICal().contains("INTERVAL=2;"));
    EXPECT_FALSE(sent.getRepeatICal().contains("UNTIL"));
    ASSERT_TRUE(sent.getSkipDates());
    // Skip dates return to the record's Berlin wall time, undoing the New York shift.
    EXPECT_EQ(*sent.getSkipDates(), record.getSkipDates());
    EXPECT_EQ(sent.getRepeatEnd().toMSecsSinceEpoch(), rule.getUntil().toMSecsSinceEpoch());
}

// All-day records are not moved by the user zone: the start stays at Berlin midnight and the end
// day is held up to its last millisecond, 23:59:59.999. On the way back the Berlin dates match the
// originals. In the repeating case the repeat type comes from the rule's FREQ, "yearly", although
// the record never set one, and the skip date keeps its day.
TEST_F(ThirtyBoxesTransformationTest, AllDayRecordsKeepTheirDays) {
    for (bool repeating : {false, true}) {
        SCOPED_TRACE(repeating);
        ThirtyBoxesEvent record = timedRecord();
        record.setIsAllDayEvent(true);
        record.setEventStart(berlin(2008, 3, 5));
        record.setEventEnd(berlin(2008, 3, 6));
        if (repeating) {
            record.setRepeatICal(QStringLiteral("RRULE:FREQ=YEARLY"));
            record.setSkipDates(QList<QDateTime>{berlin(2009, 3, 5)});
        }
        const std::shared_ptr<Event> event = ThirtyBoxesTransformation::toZrnEvent(record, source, NEW_YORK);
        ASSERT_EQ(event->isRecurring(), repeating);
        EXPECT_TRUE(event->isAllday());
        if (!repeating) {
            EXPECT_EQ(event->getTimeSpace()->getStartDate(), berlin(2008, 3, 5));
            EXPECT_EQ(event->getTimeSpace()->getEndDate(), QDateTime(QDate(2008, 3, 6), QTime(23, 59, 59, 999), QTimeZone("Europe/Berlin")));
        }
        const ThirtyBoxesEvent sent = back(event);
        EXPECT_TRUE(sent.getIsAllDayEvent());
        EXPECT_EQ(sent.getEventStart().toTimeZone(QTimeZone("Europe/Berlin")).date(), QDate(2008, 3, 5));
        EXPECT_EQ(sent.getEventEnd().toTimeZone(QTimeZone("Europe/Berlin")).date(), QDate(2008, 3, 6));
        if (repeating) {
            EXPECT_EQ(sent.getRepeatType(), "yearly");
            ASSERT_TRUE(sent.getSkipDates());
            ASSERT_EQ(sent.getSkipDates()->size(), 1);
            EXPECT_EQ(sent.getSkipDates()->first().toTimeZone(QTimeZone("Europe/Berlin")).date(), QDate(2009, 3, 5));
        }
    }
}

TEST_F(ThirtyBoxesTransformationTest, FrequenciesThat30BoxesLacksAreSentWithoutRepeatType) {
    const struct {
        const char* rule;
        const char* type;
    } cases[] = {{"FREQ=HOURLY", "no"}, {"FREQ=DAILY", "daily"}, {"FREQ=MONTHLY;BYMONTHDAY=5", "monthly"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ThirtyBoxesEvent record = timedRecord();
        record.setRepeatICal(QStringLiteral("RRULE:") + c.rule);
        EXPECT_EQ(back(ThirtyBoxesTransformation::toZrnEvent(record, source, NEW_YORK)).getRepeatType(), c.type);
    }
}

// A text that names no rule never turns into an invented daily series.
TEST_F(ThirtyBoxesTransformationTest, UnreadableRuleFallsBackToTheRepeatType) {
    const struct {
        const char* repeatType;
        bool recurring;
    } cases[] = {{"monthly", true}, {"no", false}};
    // With an unreadable rule, the record's repeat type decides. "monthly" gives a monthly series,
    // and "no" gives a single event at the shifted time, 09:00 New York being 14:00 UTC.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.repeatType);
        ThirtyBoxesEvent record = timedRecord();
        record.setRepeatType(QString::fromLatin1(c.repeatType));
        record.setRepeatICal(QStringLiteral("RRULE:SOMETIMES"));
        const std::shared_ptr<Event> event = ThirtyBoxesTransformation::toZrnEvent(record, source, NEW_YORK);
        ASSERT_EQ(event->isRecurring(), c.recurring);
        if (c.recurring) {
            event->getRecurrence()->prepare();
            EXPECT_EQ(event->getRecurrence()->getFrequency(), Frequency::MONTHLY);
        } else {
            EXPECT_EQ(event->getTimeSpace()->getStartDate().toMSecsSinceEpoch(), utc(2008, 3, 5, 14).toMSecsSinceEpoch());
        }
    }
}

} // namespace
