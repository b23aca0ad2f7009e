/*
 * Checks ThirtyBoxesXmlParser, which reads the service's XML answers into event records,
 * deleted-event stubs, a user and a success flag. Answers are built from RecordXml values by
 * helpers such as eventsAnswer and eventXml. Tests that compare times fix the default zone with a
 * Zones guard, because most dates are read on that zone's clock while the last-update time is read
 * on New York's. Malformed XML or an unreadable date gives an empty optional, whereas a missing
 * required element or a non-numeric number throws std::runtime_error.
 */
#include "core/source/boxes/ThirtyBoxesXmlParser.h"

#include "core/util/Clock.h"
#include "ThirtyBoxesAnswers.h"

#include <gtest/gtest.h>

using namespace brelvo;
using namespace brelvo::test::boxes;

namespace {

QDateTime at(const char* zone, int y, int mo, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone(zone)); }

// Parses an events answer holding one record and expects exactly one result. On failure it returns
// an empty record, so the caller's checks fail instead of dereferencing an empty result.
ThirtyBoxesEvent readOne(const RecordXml& record) {
    const auto records = ThirtyBoxesXmlParser::getEvents(eventsAnswer({record}));
    EXPECT_TRUE(records.has_value());
    EXPECT_EQ(records ? records->size() : 0, 1);
    return records && !records->isEmpty() ? records->first() : ThirtyBoxesEvent();
}

TEST(ThirtyBoxesXmlParserTest, EventsAnswerFillsEveryField) {
    Zones zones("UTC", "UTC");
    RecordXml r;
    r.id = "1234";
    r.summary = "Team lunch";
    // A <br/> becomes '\n', other elements are dropped together with their content, and comments
    // are dropped, which gives "a\nbc".
    r.notes = "a<br/>b<x>ignored</x><!-- no -->c";
    r.allDay = "0";
    r.repeatType = "weekly";
    r.repeatEnd = "2008-12-31";
    // Skip dates are split on any run of whitespace, so the double space and the trailing newline
    // still give exactly two dates, each at midnight in the default zone.
    r.skipDates = "2008-03-12  2008-03-19\n";
    r.repeatICal = "RRULE:FREQ=WEEKLY;INTERVAL=1";
    r.reminder = "15";
    // Tags are split on spaces and keep their underscores here; only the transformation turns
    // those into spaces.
    r.tags = "team_a lunch";
    r.privacy = "private";
    r.isInvitation = "1";
    // The second invitee has no username, which stays null, and answers "maybe", which is not a
    // known status and reads as UNKNOWN. Its userId is kept as text.
    r.invitees = "<invitee><userId>9</userId><username>bob</username><email>bob@example.org</email><response>yes</response></invitee>"
                 "<invitee><userId>10</userId><email>eve@example.org</email><response>maybe</response></invitee>";
    const ThirtyBoxesEvent e = readOne(r);
    EXPECT_EQ(e.getEventId(), 1234);
    EXPECT_EQ(e.getSummary(), "Team lunch");
    EXPECT_EQ(e.getNotes(), "a\nbc");
    EXPECT_EQ(e.getEventStart(), at("UTC", 2008, 3, 5, 9));
    EXPECT_EQ(e.getEventEnd(), at("UTC", 2008, 3, 5, 10, 30));
    EXPECT_FALSE(e.getIsAllDayEvent());
    EXPECT_EQ(e.getRepeatType(), "weekly");
    EXPECT_EQ(e.getRepeatEnd(), at("UTC", 2008, 12, 31));
    EXPECT_EQ(e.getSkipDates(), (QList<QDateTime>{at("UTC", 2008, 3, 12), at("UTC", 2008, 3, 19)}));
    EXPECT_EQ(e.getRepeatICal(), "RRULE:FREQ=WEEKLY;INTERVAL=1");
    EXPECT_EQ(e.getReminder(), 15);
    EXPECT_EQ(e.getTags(), (QStringList{"team_a", "lunch"}));
    EXPECT_EQ(e.getPrivacy(), "private");
    EXPECT_TRUE(e.getIsInvitation());
    ASSERT_TRUE(e.getInvites().has_value());
    ASSERT_EQ(e.getInvites()->size(), 2);
    EXPECT_EQ(e.getInvites()->at(0).getUserName(), "bob");
    EXPECT_EQ(e.getInvites()->at(0).getStatus(), ThirtyBoxesAttendeeStatus::YES);
    EXPECT_EQ(e.getInvites()->at(1).getEmail(), "eve@example.org");
    EXPECT_EQ(e.getInvites()->at(1).getThirtyBoxesId(), "10");
    EXPECT_TRUE(e.getInvites()->at(1).getUserName().isNull());
    EXPECT_EQ(e.getInvites()->at(1).getStatus(), ThirtyBoxesAttendeeStatus::UNKNOWN);
}

TEST(ThirtyBoxesXmlParserTest, EmptyFieldsGiveTheDefaults) {
    Zones zones("UTC", "UTC");
    // Empty elements read as defaults: no end, repeat type "no", null rule text and privacy, empty
    // but non-null notes, empty lists, and an invite list that is present but empty.
    RecordXml r;
    r.end = "";
    r.repeatType = "";
    r.notes = "";
    const ThirtyBoxesEvent e = readOne(r);
    EXPECT_FALSE(e.getEventEnd().isValid());
    EXPECT_EQ(e.getRepeatType(), "no");
    EXPECT_FALSE(e.getRepeatEnd().isValid());
    EXPECT_TRUE(e.getRepeatICal().isNull());
    EXPECT_TRUE(e.getPrivacy().isNull());
    EXPECT_EQ(e.getNotes(), "");
    EXPECT_EQ(e.getTags(), QStringList());
    EXPECT_EQ(e.getSkipDates(), QList<QDateTime>());
    EXPECT_EQ(e.getInvites()->size(), 0);
}

// The service states change times on New York's clock, whatever the default zone.
TEST(ThirtyBoxesXmlParserTest, LastUpdateIsReadAsNewYorkTime) {
    // The same instant results whatever the default zone. 12:00 New York in March (UTC-5) is 17:00
    // UTC, and 08:00 there in July (UTC-4) is 12:00 UTC, even under a Berlin default.
    const struct {
        const char* defaultZone;
        QString text;
        QDateTime expected;
    } cases[] = {
        {"UTC", "2008-03-05 12:00:00", at("UTC", 2008, 3, 5, 17)},
        {"America/New_York", "2008-03-05 12:00:00", at("America/New_York", 2008, 3, 5, 12)},
        {"Europe/Berlin", "2008-07-01 08:00:00", at("UTC", 2008, 7, 1, 12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.defaultZone);
        Zones zones(c.defaultZone, c.defaultZone);
        RecordXml r;
        r.lastUpdate = c.text;
        EXPECT_EQ(readOne(r).getLastUpdated().toMSecsSinceEpoch(), c.expected.toMSecsSinceEpoch());
    }
}

TEST(ThirtyBoxesXmlParserTest, EventsAnswerKeepsDocumentOrderAndFindsEventsAtAnyDepth) {
    RecordXml a;
    a.id = "1";
    RecordXml b;
    b.id = "2";
    // The second event sits inside an extra <group> element, so events are found at any depth and
    // returned in document order.
    const QByteArray body = "<rsp stat=\"ok\"><eventList>" + eventXml(a) + "<group>" + eventXml(b) + "</group></eventList></rsp>";
    const auto records = ThirtyBoxesXmlParser::getEvents(body);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2);
    EXPECT_EQ(records->at(0).getEventId(), 1);
    EXPECT_EQ(records->at(1).getEventId(), 2);
}

TEST(ThirtyBoxesXmlParserTest, UnreadableAnswersGiveNothing) {
    RecordXml badDate;
    badDate.start = "yesterday";
    // An empty body, an unclosed root, text that is not XML and an event with an unreadable start
    // each give an empty optional rather than throwing.
    const QByteArray answers[] = {"", "<rsp stat=\"ok\"><eventList>", "not xml at all", eventsAnswer({badDate})};
    for (const QByteArray& answer : answers) {
        SCOPED_TRACE(answer.toStdString());
        EXPECT_FALSE(ThirtyBoxesXmlParser::getEvents(answer).has_value());
    }
    // An unclosed root is not successful even though it carries stat="ok".
    EXPECT_FALSE(ThirtyBoxesXmlParser::isSuccessful("<rsp stat=\"ok\">"));
    EXPECT_FALSE(ThirtyBoxesXmlParser::getDeletedEvents("<rsp><eventId>1</eventId>").has_value());
    EXPECT_FALSE(ThirtyBoxesXmlParser::getUser("<rsp><user>").has_value());
}

TEST(ThirtyBoxesXmlParserTest, MissingRequiredElementsAndBadNumbersThrow) {
    // Unlike an unreadable date, a non-numeric id or reminder throws. So do an event or user
    // without its required elements and a non-numeric deleted id.
    RecordXml badId;
    badId.id = "x17";
    RecordXml badReminder;
    badReminder.reminder = "soon";
    EXPECT_THROW(ThirtyBoxesXmlParser::getEvents(eventsAnswer({badId})), std::runtime_error);
    EXPECT_THROW(ThirtyBoxesXmlParser::getEvents(eventsAnswer({badReminder})), std::runtime_error);
    EXPECT_THROW(ThirtyBoxesXmlParser::getEvents("<rsp><event><id>1</id></event></rsp>"), std::runtime_error);
    EXPECT_THROW(ThirtyBoxesXmlParser::getDeletedEvents("<rsp><eventId>seven</eventId></rsp>"), std::runtime_error);
    EXPECT_THROW(ThirtyBoxesXmlParser::getUser("<rsp><user><id>1</id></user></rsp>"), std::runtime_error);
}

TEST(ThirtyBoxesXmlParserTest, DeletionsAnswerGivesIdsChangedFourHoursAhead) {
    Zones zones("UTC", "UTC");
    const qint64 now = QDateTime(QDate(2008, 3, 5), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch();
    // The clock is fixed so the stub times are predictable. It is reset right after the call,
    // before any ASSERT can end the test early with the clock still fixed.
    Clock::setFixedForTesting(now);
    const auto records = ThirtyBoxesXmlParser::getDeletedEvents(deletionsAnswer({5, 6}));
    Clock::resetForTesting();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2);
    EXPECT_EQ(records->at(0).getEventId(), 5);
    EXPECT_EQ(records->at(1).getEventId(), 6);
    // Each deleted id becomes a stub that starts now, is stamped as updated four hours after now,
    // and has repeat type "no".
    EXPECT_EQ(records->at(1).getEventStart().toMSecsSinceEpoch(), now);
    EXPECT_EQ(records->at(1).getLastUpdated().toMSecsSinceEpoch(), now + 4 * 3600 * 1000);
    EXPECT_EQ(records->at(1).getRepeatType(), "no");
}

TEST(ThirtyBoxesXmlParserTest, UserAnswer) {
    // The id, email, names and zone come from the answer; toString labels the first name alone as
    // the user name.
    const auto user = ThirtyBoxesXmlParser::getUser(userAnswer("Ann", "Lee", "Europe/Berlin"));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->getUserId(), 4711);
    EXPECT_EQ(user->getEmail(), "ann@example.org");
    EXPECT_EQ(user->getFirstName(), "Ann");
    EXPECT_EQ(user->getLastName(), "Lee");
    EXPECT_EQ(user->getTimeZone(), QTimeZone("Europe/Berlin"));
    EXPECT_EQ(user->toString(), "userId : 4711\nemail : ann@example.org\nuser name : Ann\ntime zone : Europe/Berlin");

    // An unknown zone id gives a zone with zero offset from UTC rather than an empty result.
    const auto unknownZone = ThirtyBoxesXmlParser::getUser(userAnswer("Ann", "Lee", "Mars/Olympus"));
    ASSERT_TRUE(unknownZone);
    EXPECT_EQ(unknownZone->getTimeZone().offsetFromUtc(QDateTime::currentDateTimeUtc()), 0);

    // A successful answer without a user element gives an empty optional.
    EXPECT_FALSE(ThirtyBoxesXmlParser::getUser("<rsp stat=\"ok\"><nobody/></rsp>").has_value());
}

TEST(ThirtyBoxesXmlParserTest, SuccessIsTheRootsStatOk) {
    // Only the root's stat attribute counts. "ok" there means success, any other value or a
    // missing attribute does not, and a stat="ok" on a nested element is ignored.
    const struct {
        QByteArray answer;
        bool successful;
    } cases[] = {
        {"<rsp stat=\"ok\"/>", true},
        {"<rsp stat=\"fail\"><err code=\"3\"/></rsp>", false},
        {"<rsp/>", false},
        {"<rsp><inner stat=\"ok\"/></rsp>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        EXPECT_EQ(ThirtyBoxesXmlParser::isSuccessful(c.answer), c.successful);
    }
}

TEST(ThirtyBoxesXmlParserTest, AttendeeStatusTexts) {
    const struct {
        ThirtyBoxesAttendeeStatus status;
        const char* text;
        const char* name;
    } cases[] = {{ThirtyBoxesAttendeeStatus::YES, "yes", "YES"}, {ThirtyBoxesAttendeeStatus::NO, "no", "NO"}, {ThirtyBoxesAttendeeStatus::UNKNOWN, "unknown", "UNKNOWN"}};
    // toString gives the lowercase wire text, while the valueOf lookup accepts only the uppercase
    // enumerator names, so "yes" finds nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toString(c.status), c.text);
        EXPECT_EQ(thirtyBoxesAttendeeStatusValueOf(c.name), c.status);
    }
    EXPECT_FALSE(thirtyBoxesAttendeeStatusValueOf("yes").has_value());
    // Exactly three statuses exist.
    EXPECT_EQ(thirtyBoxesAttendeeStatusValues().size(), 3);
}

} // namespace
