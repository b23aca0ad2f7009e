/*
 * Tests the static helpers of UriPatternParser for Hub paths. Builders trim the user and calendar
 * ids and set them into fixed path forms; the modified-events form comes in an optional that is
 * empty for a null id. Parsers take owner, calendar and folder ids from a "/cal/" address.
 * Recognisers answer by a marker in the text, so one path can match several of them.
 */
#include "core/util/UriPatternParser.h"

#include <gtest/gtest.h>

using namespace brelvo;
using P = UriPatternParser;

namespace {

// Turns a UTF-8 literal into a QString, keeping the tables short.
QString s(const char* text) { return QString::fromUtf8(text); }

// Ids come wrapped in tabs, newlines and CR, which trimming removes while the inner blank of "c 2"
// stays. Only the modified-events form replaces inner whitespace with '+', giving "my+cal+x". That
// form also prints the cutoff as milliseconds since the epoch, zero and negative values included.
TEST(UriPatternParserTest, BuildsEveryPathFromTrimmedIds) {
    const QString user = s(" \tu1\n");
    const QString cal = s("\r c 2 ");
    struct Case {
        const char* what;
        QString built;
        const char* expected;
    };
    const Case cases[] = {
        {"accessAll", P::buildAccessAllControlUri(), "/accessAll"},
        {"accessQuery", P::buildAccessibleEntriesQueryUri(), "/accessQuery"},
        {"preference", P::buildCalendarPreferenceUri(), "/calendarPreference"},
        {"calendar", P::buildCalendarUri(user, cal), "/cal/u1/c 2"},
        {"accessControl", P::buildAccessControlUri(user, cal), "/accessControl/cal/u1/c 2"},
        {"calendarInfo", P::buildCalendarInfoUri(user, cal), "/user/u1/calendarInfo/c 2"},
        {"createCalendar", P::buildCreateCalendarUri(user, cal), "/user/u1/createCalendar/c 2"},
        {"eventOperation", P::buildEventOperationUri(user, cal), "/user/u1/eventOperation/c 2"},
        {"owner", P::buildOwnerUri(user), "/user/u1"},
        {"modified", *P::buildGetModifiedEventsUri(user, s(" my\tcal x "), QDateTime::fromMSecsSinceEpoch(1234567890123LL)),
         "/cutoff/1234567890123/user/u1/getModifiedEvents/my+cal+x"},
        {"modifiedEpoch", *P::buildGetModifiedEventsUri(s("u"), s("c"), QDateTime::fromMSecsSinceEpoch(0)), "/cutoff/0/user/u/getModifiedEvents/c"},
        {"modifiedNegative", *P::buildGetModifiedEventsUri(s("u"), s("c"), QDateTime::fromMSecsSinceEpoch(-5)), "/cutoff/-5/user/u/getModifiedEvents/c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.built, s(c.expected));
    }
    // A null user or calendar id gives an empty optional instead of a path.
    EXPECT_FALSE(P::buildGetModifiedEventsUri(QString(), s("c"), QDateTime::fromMSecsSinceEpoch(0)));
    EXPECT_FALSE(P::buildGetModifiedEventsUri(s("u"), QString(), QDateTime::fromMSecsSinceEpoch(0)));
}

TEST(UriPatternParserTest, ParsesOwnerCalendarAndFolder) {
    struct Case {
        const char* uri;
        std::optional<const char*> owner;
        std::optional<const char*> calendar;
        std::optional<const char*> folder;
    };
    // The calendar id is everything after the owner's slash, further slashes included;
    // "/cal/alice" has none and "/cal/alice/" an empty one. A bare path gives the owner as folder.
    // A ".../calendar/<name>.ics" path gives the owner, a dot and the file name without ".ics",
    // keeping inner dots. Without "/cal/", nothing is found.
    const Case cases[] = {
        {"http://hub.example/rest/cal/alice/work", "alice", "work", std::nullopt}, // the host's dots make it the folder form
        {"  /cal/alice/work  ", "alice", "work", "alice"},
        {"/cal/alice/work/more/parts", "alice", "work/more/parts", "alice"},
        {"/cal/alice", "alice", std::nullopt, "alice"},
        {"/cal/alice/", "alice", "", "alice"},
        {"/user/alice/calendarInfo/work", std::nullopt, std::nullopt, std::nullopt},
        {"/cal/bob/x/calendar/Team Plan.ics", "bob", "x/calendar/Team Plan.ics", "bob.Team Plan"},
        {"/cal/bob/x/calendar/archive.2009.ics", "bob", "x/calendar/archive.2009.ics", "bob.archive.2009"},
        {"/nocal/calendar/a.ics", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const auto owner = P::getOwnerIdFromUri(s(c.uri));
        const auto calendar = P::getCalendarIdFromUri(s(c.uri));
        const auto folder = P::getFolderIdFromUri(s(c.uri));
        // Presence is asserted first, so each dereference below runs only when both sides hold a
        // value.
        ASSERT_EQ(owner.has_value(), c.owner.has_value());
        if (owner) { EXPECT_EQ(*owner, s(*c.owner)); }
        ASSERT_EQ(calendar.has_value(), c.calendar.has_value());
        if (calendar) { EXPECT_EQ(*calendar, s(*c.calendar)); }
        ASSERT_EQ(folder.has_value(), c.folder.has_value());
        if (folder) { EXPECT_EQ(*folder, s(*c.folder)); }
    }
}

TEST(UriPatternParserTest, RecognisesPathsByMarkerAnywhere) {
    struct Case {
        const char* path;
        bool accessAll, accessControl, calendarInfo, calendar, create, eventOp, modified, owner;
    };
    // Columns follow the order of the checks below. "/accessControl/cal/..." also counts as a
    // calendar path. "/accessAll" and every "/user/..." form count as owner paths, while plain
    // "/cal/..." does not.
    const Case cases[] = {
        {"/accessAll", true, false, false, false, false, false, false, true},
        {"/accessControl/cal/u/c", false, true, false, true, false, false, false, false},
        {"/user/u/calendarInfo/c", false, false, true, false, false, false, false, true},
        {"/cal/u/c", false, false, false, true, false, false, false, false},
        {"/user/u/createCalendar/c", false, false, false, false, true, false, false, true},
        {"/user/u/eventOperation/c", false, false, false, false, false, true, false, true},
        {"/cutoff/0/user/u/getModifiedEvents/c", false, false, false, false, false, false, true, true},
        {"/user/u", false, false, false, false, false, false, false, true},
        {"nothing", false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString p = s(c.path);
        EXPECT_EQ(P::isAccessAllControlUri(p), c.accessAll);
        EXPECT_EQ(P::isAccessControlUri(p), c.accessControl);
        EXPECT_EQ(P::isCalendarInfoUri(p), c.calendarInfo);
        EXPECT_EQ(P::isCalendarUri(p), c.calendar);
        EXPECT_EQ(P::isCreateCalendarUri(p), c.create);
        EXPECT_EQ(P::isEventOperationUri(p), c.eventOp);
        EXPECT_EQ(P::isGetModifiedEventUri(p), c.modified);
        EXPECT_EQ(P::isOwnerUri(p), c.owner);
    }
    // A built owner path is recognised by its own check.
    EXPECT_TRUE(P::isOwnerUri(P::buildOwnerUri(s("x"))));
}

} // namespace
