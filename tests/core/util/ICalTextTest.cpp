/*
 * Tests ICalText: prepare turns folded iCalendar text into one line per property and renames a
 * LAST-UPDATED property name to LAST-MODIFIED, and build parses text into a libical component or
 * throws ICalParseException. The helpers give each parse test a calendar it owns. calendarWith
 * wraps the given event lines in a minimal VCALENDAR and VEVENT, Component frees the result
 * through icalcomponent_free when the test ends, and firstEvent picks out its VEVENT.
 */
#include "core/exception/ICalParseException.h"
#include "core/util/ICalText.h"

#include <gtest/gtest.h>
#include <libical/ical.h>
#include <memory>

using namespace brelvo;

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Component = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The fixed head supplies UID and DTSTART. eventLines is placed right before END:VEVENT, so each
// of its lines must end in CR LF itself.
QString calendarWith(const QString& eventLines) {
    return QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:u1\r\n"
                          "DTSTART:20260301T100000Z\r\n") +
           eventLines + QStringLiteral("END:VEVENT\r\nEND:VCALENDAR\r\n");
}

icalcomponent* firstEvent(icalcomponent* calendar) { return icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); }

TEST(ICalTextTest, PrepareUnfoldsAndRenamesOnlyThePropertyName) {
    struct Case {
        const char* name;
        QString in;
        QString out;
    };
    // Each fold removes the line break and one following blank or tab, so "a\r\n  b" keeps a
    // single blank. The rename touches only the exact name at a line start followed by ':' or ';'.
    const Case cases[] = {
        {"CR LF and a space", QStringLiteral("DESCRIPTION:one\r\n two\r\n three\r\n"), QStringLiteral("DESCRIPTION:onetwothree\r\n")},
        {"bare LF and a tab", QStringLiteral("DESCRIPTION:one\n\ttwo\n\tthree\n"), QStringLiteral("DESCRIPTION:onetwothree\n")},
        // CR LF goes first: otherwise the LF rule would leave a stray CR inside the value.
        {"CR LF before bare LF", QStringLiteral("SUMMARY:a\r\n b\n c\r\n"), QStringLiteral("SUMMARY:abc\r\n")},
        {"only one blank is a fold", QStringLiteral("SUMMARY:a\r\n  b\r\n"), QStringLiteral("SUMMARY:a b\r\n")},
        {"property name at a line start", QStringLiteral("UID:x\r\nLAST-UPDATED:20260101T000000Z\r\n"),
         QStringLiteral("UID:x\r\nLAST-MODIFIED:20260101T000000Z\r\n")},
        {"property name with a parameter", QStringLiteral("LAST-UPDATED;VALUE=DATE-TIME:20260101T000000Z\n"),
         QStringLiteral("LAST-MODIFIED;VALUE=DATE-TIME:20260101T000000Z\n")},
        {"word inside a value stays", QStringLiteral("SUMMARY:LAST-UPDATED: see notes\r\nDESCRIPTION:the LAST-UPDATED field\r\n"),
         QStringLiteral("SUMMARY:LAST-UPDATED: see notes\r\nDESCRIPTION:the LAST-UPDATED field\r\n")},
        {"longer property name stays", QStringLiteral("LAST-UPDATED-BY:x\r\n"), QStringLiteral("LAST-UPDATED-BY:x\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ICalText::prepare(c.in), c.out);
    }
}

TEST(ICalTextTest, LastUpdatedParsesAsLastModifiedWithTheSameValue) {
    Component calendar(ICalText::build(calendarWith(QStringLiteral("LAST-UPDATED:20260215T081500Z\r\nSUMMARY:Plan\r\n"))));
    // The lookup by the LAST-MODIFIED kind finds the line written as LAST-UPDATED, and its time
    // parts must match 2026-02-15 08:15.
    icalproperty* modified = icalcomponent_get_first_property(firstEvent(calendar.get()), ICAL_LASTMODIFIED_PROPERTY);
    ASSERT_NE(modified, nullptr);
    const icaltimetype t = icalproperty_get_lastmodified(modified);
    EXPECT_EQ(t.year, 2026);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 15);
    EXPECT_EQ(t.hour, 8);
    EXPECT_EQ(t.minute, 15);
}

TEST(ICalTextTest, FoldedDescriptionComesOutAsOneLine) {
    Component calendar(ICalText::build(calendarWith(QStringLiteral("DESCRIPTION:first part\r\n second part\r\n third part\r\n"))));
    // No blank joins the parts, since the one leading space of each continuation line belongs to
    // the fold.
    EXPECT_STREQ(icalcomponent_get_description(firstEvent(calendar.get())), "first partsecond partthird part");
}

TEST(ICalTextTest, TextWithoutCalendarFails) {
    for (const char* text : {"", "hello world", "<html><body>Not found</body></html>", "BEGIN:VEVENT\r\nUID:x\r\nEND:VEVENT\r\n"}) {
        SCOPED_TRACE(text);
        // Wrapping the result in Component frees any calendar that build would return, though each
        // of these texts must throw instead.
        EXPECT_THROW(Component(ICalText::build(QString::fromUtf8(text))), ICalParseException);
    }
}

} // namespace
