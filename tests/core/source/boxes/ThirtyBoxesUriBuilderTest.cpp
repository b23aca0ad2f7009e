/*
 * Checks how ThirtyBoxesUriBuilder turns records and ids into request addresses and form fields.
 * Add and update requests carry their data in an ordered FormFields list, which addParameters
 * fills and toFormBody serialises. All other requests put their parameters in the query of a
 * relative address. The fixture sets the API key property before each test and resets it
 * afterwards, and it fixes Berlin as the default zone, whose clock is used to write every date and
 * time.
 */
#include "core/source/boxes/ThirtyBoxesUriBuilder.h"

#include "core/source/boxes/ThirtyBoxesEvent.h"
#include "core/util/InstallationProperties.h"
#include "ThirtyBoxesAnswers.h"

#include <QMap>
#include <gtest/gtest.h>

using namespace brelvo;
using namespace brelvo::test::boxes;

namespace {

class ThirtyBoxesUriBuilderTest : public ::testing::Test {
protected:
    // Addresses and forms include this key, so each test sees "KEY". TearDown resets it so no
    // later test inherits the override.
    void SetUp() override { InstallationProperties::setForTesting(QStringLiteral("thirtyboxes.api_key"), QStringLiteral("KEY")); }
    void TearDown() override { InstallationProperties::resetForTesting(); }

    static QDateTime local(int y, int mo, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone("Europe/Berlin")); }

    // Flattens the ordered fields into a map for lookup by name. The order is lost, and a repeated
    // name would keep only its last value, so order is checked on the raw list instead.
    static QMap<QString, QString> form(const ThirtyBoxesEvent& event, bool isNew = true) {
        ThirtyBoxesUriBuilder::FormFields fields;
        ThirtyBoxesUriBuilder::addParameters(QStringLiteral("TOKEN"), fields, event, isNew);
        QMap<QString, QString> map;
        for (const auto& [name, value] : fields) map.insert(name, value);
        return map;
    }

    // Berlin is the default zone for the fixture's lifetime; the formatters convert times to this
    // zone's clock.
    Zones zones{"Europe/Berlin", "Europe/Berlin"};
};

TEST_F(ThirtyBoxesUriBuilderTest, AddFormCarriesTheEventInTheServicesOrder) {
    ThirtyBoxesEvent event;
    event.setSummary(QStringLiteral("Lunch"));
    event.setEventStart(local(2008, 3, 5, 9));
    event.setEventEnd(local(2008, 3, 5, 10, 30));
    ThirtyBoxesUriBuilder::FormFields fields;
    ThirtyBoxesUriBuilder::addParameters(QStringLiteral("TOKEN"), fields, event, true);
    QStringList names;
    for (const auto& field : fields) names << field.first;
    // A new record's form lists the key, token and method first, then every event field in a fixed
    // order, even when a field is empty.
    EXPECT_EQ(names, (QStringList{"apiKey", "authorizedUserToken", "method", "summary", "notes", "dateStart", "timeStart", "dateEnd", "timeEnd",
                                  "tags", "invites", "privacy", "repeat", "repeatEnd", "skipDates", "repeatICal", "reminder"}));
    const QMap<QString, QString> f = form(event);
    EXPECT_EQ(f["apiKey"], "KEY");
    EXPECT_EQ(f["authorizedUserToken"], "TOKEN");
    EXPECT_EQ(f["method"], "events.AddByElements");
    // Dates are written as month/day/year without leading zeros, and times in 12-hour form with
    // seconds and AM/PM. The end date is empty because the end falls on the start day.
    EXPECT_EQ(f["dateStart"], "3/5/2008");
    EXPECT_EQ(f["timeStart"], "09:00:00AM");
    EXPECT_EQ(f["dateEnd"], "");
    EXPECT_EQ(f["timeEnd"], "10:30:00AM");
    EXPECT_EQ(f["notes"], "");
    EXPECT_EQ(f["tags"], "");
    EXPECT_EQ(f["invites"], "");
    EXPECT_EQ(f["privacy"], "");
    EXPECT_EQ(f["repeat"], "no");
    EXPECT_EQ(f["repeatEnd"], "");
    EXPECT_EQ(f["skipDates"], "");
    EXPECT_EQ(f["repeatICal"], "");
    // An unset reminder goes out as -1 and an unset repeat type as "no".
    EXPECT_EQ(f["reminder"], "-1");
}

TEST_F(ThirtyBoxesUriBuilderTest, ChangeFormCarriesTheIdAfterTheMethod) {
    ThirtyBoxesEvent event;
    event.setEventId(1234);
    event.setEventStart(local(2008, 3, 5, 14, 30));
    event.setEventEnd(local(2008, 3, 5, 15));
    ThirtyBoxesUriBuilder::FormFields fields;
    ThirtyBoxesUriBuilder::addParameters(QStringLiteral("TOKEN"), fields, event, false);
    ASSERT_GE(fields.size(), 5);
    // An update swaps the method and inserts eventId directly after it, at index 3; 14:30 is
    // written as 02:30:00PM.
    EXPECT_EQ(fields[2], (QPair<QString, QString>{"method", "events.Update"}));
    EXPECT_EQ(fields[3], (QPair<QString, QString>{"eventId", "1234"}));
    EXPECT_EQ(form(event, false)["timeStart"], "02:30:00PM");
    EXPECT_EQ(form(event, false)["summary"], "");
}

TEST_F(ThirtyBoxesUriBuilderTest, AllDayFormsHaveNoTimesAndTheEndDayOnlyWhenItDiffers) {
    const struct {
        QDateTime end;
        const char* dateEnd;
    } cases[] = {{local(2008, 3, 5, 23, 59), ""}, {local(2008, 3, 6, 23, 59), "3/6/2008"}};
    // All-day forms leave both times empty. dateEnd is filled only when the end day differs from
    // the start day, whatever the end's time of day.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dateEnd);
        ThirtyBoxesEvent event;
        event.setIsAllDayEvent(true);
        event.setEventStart(local(2008, 3, 5));
        event.setEventEnd(c.end);
        const QMap<QString, QString> f = form(event);
        EXPECT_EQ(f["dateStart"], "3/5/2008");
        EXPECT_EQ(f["timeStart"], "");
        EXPECT_EQ(f["dateEnd"], c.dateEnd);
        EXPECT_EQ(f["timeEnd"], "");
    }
}

TEST_F(ThirtyBoxesUriBuilderTest, TextsAreEscapedAndListsJoined) {
    ThirtyBoxesEvent event;
    event.setSummary(QStringLiteral("a<b>c"));
    event.setNotes(QStringLiteral("x & y"));
    event.setEventStart(local(2008, 3, 5, 9));
    event.setEventEnd(local(2008, 3, 5, 10));
    event.setTags(QStringList{"x", "y"});
    event.setInvites(QList<ThirtyBoxesAttendee>{ThirtyBoxesAttendee("a@x.org"), ThirtyBoxesAttendee("b@x.org")});
    event.setPrivacy(QStringLiteral("private"));
    event.setRepeatType(QStringLiteral("weekly"));
    event.setRepeatEnd(local(2008, 12, 31));
    event.setSkipDates(QList<QDateTime>{local(2008, 3, 12), local(2008, 3, 19)});
    event.setRepeatICal(QStringLiteral("RRULE:FREQ=WEEKLY;"));
    event.setReminder(30);
    const QMap<QString, QString> f = form(event);
    // Only the summary is HTML-escaped, while the notes go out raw. Tags, invitee emails and skip
    // dates are each joined with single spaces.
    EXPECT_EQ(f["summary"], "a&lt;b&gt;c");
    EXPECT_EQ(f["notes"], "x & y");
    EXPECT_EQ(f["tags"], "x y");
    EXPECT_EQ(f["invites"], "a@x.org b@x.org");
    EXPECT_EQ(f["privacy"], "private");
    EXPECT_EQ(f["repeat"], "weekly");
    EXPECT_EQ(f["repeatEnd"], "12/31/2008");
    EXPECT_EQ(f["skipDates"], "3/12/2008 3/19/2008");
    EXPECT_EQ(f["repeatICal"], "RRULE:FREQ=WEEKLY;");
    EXPECT_EQ(f["reminder"], "30");
}

TEST_F(ThirtyBoxesUriBuilderTest, RecordWithoutStartOrEndCannotBeSent) {
    ThirtyBoxesEvent noEnd;
    noEnd.setEventStart(local(2008, 3, 5, 9));
    ThirtyBoxesEvent noStart;
    noStart.setEventEnd(local(2008, 3, 5, 9));
    for (const ThirtyBoxesEvent* event : {&noEnd, &noStart}) {
        ThirtyBoxesUriBuilder::FormFields fields;
        // A missing start or end throws std::invalid_argument, so no form is built with empty
        // dates.
        EXPECT_THROW(ThirtyBoxesUriBuilder::addParameters(QStringLiteral("T"), fields, *event, true), std::invalid_argument);
    }
}

TEST_F(ThirtyBoxesUriBuilderTest, RelativeAddresses) {
    ThirtyBoxesEvent invited;
    invited.setEventId(55);
    ThirtyBoxesAttendee ann(QStringLiteral("Ann@Example.org"));
    ann.setStatus(ThirtyBoxesAttendeeStatus::NO);
    invited.setInvites(QList<ThirtyBoxesAttendee>{ThirtyBoxesAttendee("bob@example.org"), ann});
    // Add and update share the bare endpoint because their data travels in the form body; the
    // other requests put method, key, token and ids in the query. Modified-since times are written
    // as year-month-day with unpadded month and day and a '+' before the 24-hour time. The
    // invitation response looks up the given email among the invites without regard to case and
    // sends that attendee's status, or "unknown" when no invite matches. FindByEmail carries no
    // token.
    const struct {
        QString address;
        QString expected;
    } cases[] = {
        {ThirtyBoxesUriBuilder::buildAddUri(), "/api/api.php"},
        {ThirtyBoxesUriBuilder::buildUpdateUri(), "/api/api.php"},
        {ThirtyBoxesUriBuilder::buildDeleteByIdUri("T", 7), "/api/api.php?method=events.Delete&apiKey=KEY&authorizedUserToken=T&eventId=7"},
        {ThirtyBoxesUriBuilder::buildDeleteInvitationUri("T", 7), "/api/api.php?method=invitation.Delete&apiKey=KEY&authorizedUserToken=T&eventId=7"},
        {ThirtyBoxesUriBuilder::buildGetByIdUri("T", 7), "/api/api.php?method=events.GetById&apiKey=KEY&authorizedUserToken=T&eventId=7"},
        {ThirtyBoxesUriBuilder::buildGetAllInfo("T"), "/api/api.php?method=user.GetAllInfo&apiKey=KEY&authorizedUserToken=T&status=Testing"},
        {ThirtyBoxesUriBuilder::buildGetByModifiedDateUri("T", local(2008, 3, 5, 14, 30)),
         "/api/api.php?method=events.GetRecentUpdates&apiKey=KEY&authorizedUserToken=T&since=2008-3-5+14:30:00"},
        {ThirtyBoxesUriBuilder::buildGetDeletionsUri("T", local(2008, 3, 4, 7)),
         "/api/api.php?method=events.GetRecentDeletions&apiKey=KEY&authorizedUserToken=T&since=2008-3-4+07:00:00"},
        {ThirtyBoxesUriBuilder::buildSetInvitationResponseUri("T", invited, "ann@example.ORG"),
         "/api/api.php?method=invitation.SetResponse&apiKey=KEY&authorizedUserToken=T&eventId=55&response=no"},
        {ThirtyBoxesUriBuilder::buildSetInvitationResponseUri("T", invited, "nobody@example.org"),
         "/api/api.php?method=invitation.SetResponse&apiKey=KEY&authorizedUserToken=T&eventId=55&response=unknown"},
        {ThirtyBoxesUriBuilder::buildUserFindByEmailUri("a@b.org"), "/api/api.php?method=user.FindByEmail&apiKey=KEY&email=a@b.org"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(c.address, c.expected);
    }
}

TEST_F(ThirtyBoxesUriBuilderTest, TimesAreWrittenOnTheDefaultZonesClock) {
    // 23:30 UTC is 00:30 the next day in Berlin (UTC+1). The date therefore rolls over, the
    // 12-hour time shows the midnight hour as 12, and formatDateTime writes it as 00:30:00.
    const QDateTime instant(QDate(2008, 3, 5), QTime(23, 30), QTimeZone::utc());
    EXPECT_EQ(ThirtyBoxesUriBuilder::formatDate(instant), "3/6/2008");
    EXPECT_EQ(ThirtyBoxesUriBuilder::formatTime(instant), "12:30:00AM");
    EXPECT_EQ(ThirtyBoxesUriBuilder::formatDateTime(instant), "2008-3-6+00:30:00");
}

TEST_F(ThirtyBoxesUriBuilderTest, FormBodyIsUrlEncoded) {
    // Pairs are written as name=value and joined with '&' in list order. A space becomes '+', a
    // '&' or '=' inside a value is percent-encoded, and non-ASCII text is encoded as UTF-8 bytes.
    // '*' stays as it is, while '~' is encoded.
    const ThirtyBoxesUriBuilder::FormFields fields = {{"summary", "a b&c=d"}, {"notes", "é*~"}};
    EXPECT_EQ(ThirtyBoxesUriBuilder::toFormBody(fields), QByteArray("summary=a+b%26c%3Dd&notes=%C3%A9*%7E"));
}

} // namespace
