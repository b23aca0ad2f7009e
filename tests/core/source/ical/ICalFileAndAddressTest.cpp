/*
 * Tests two file-level uses of ICalTransformation. validateURL returns the address to keep or no
 * value, and is checked against a FakeHttpServer and against local files. exportCalendar writes a
 * stored calendar to an .ics file. The export fixture saves a local calendar, imports VEVENT text
 * through an ICAL feed source, optionally changes each event, and saves it with the event DAO, so
 * exportCalendar reads what the store holds.
 */
#include "core/source/ical/ICalTransformation.h"

#include "core/business/BCalendar.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/EventDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brelvo;
using test::FakeAnswer;
using test::FakeHttpServer;

namespace {

// A minimal calendar whose BEGIN:VCALENDAR is on the first line. The server tests put other lines
// in front of it to move it down.
const QByteArray kCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                             "DTSTART:20260301T100000Z\r\nSUMMARY:A\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";

// The bytes reach the file when the QFile is closed as it goes out of scope at the end of the
// helper.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QString readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as an empty string, so a failed export shows up as a
    // failed content check.
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

TEST(ICalAddressCheckTest, ReadableCalendarsGiveTheAddressToKeep) {
    FakeHttpServer server;
    server.answer("GET", "/team.ics", FakeAnswer::of(200, kCalendar, "text/calendar"));
    server.answer("GET", "/late.ics", FakeAnswer::of(200, "X-A:1\r\nX-B:2\r\nX-C:3\r\n" + kCalendar, "text/calendar"));
    server.answer("GET", "/third.ics", FakeAnswer::of(200, "\r\n\r\n" + kCalendar, "text/calendar"));
    server.answer("GET", "/page.html", FakeAnswer::of(200, "<html>\n<body>Our calendar\n</body></html>", "text/html"));
    server.answer("GET", "/gone.ics", FakeAnswer::of(404, kCalendar, "text/calendar"));
    const QString host = QStringLiteral("127.0.0.1:%1").arg(server.port());

    struct Case {
        const char* name;
        QString typed;
        std::optional<QString> kept;
    };
    // The calendar may start no later than the third line: two blank lines before it are accepted,
    // three X- lines are not. webcal is rewritten to http in any letter case, but only as the
    // scheme, not inside the query, and surrounding blanks are trimmed. An error answer, HTML, a
    // closed port, a missing file and a Windows drive path on this system all give no address.
    const Case cases[] = {
        {"webcal becomes http", "webcal://" + host + "/team.ics", "http://" + host + "/team.ics"},
        {"webcal in upper case", "WEBCAL://" + host + "/team.ics", "http://" + host + "/team.ics"},
        {"http kept", "http://" + host + "/team.ics", "http://" + host + "/team.ics"},
        {"blanks around", "  http://" + host + "/team.ics \n", "http://" + host + "/team.ics"},
        {"webcal in the query stays", "http://" + host + "/team.ics?via=webcal://x", "http://" + host + "/team.ics?via=webcal://x"},
        {"calendar on the third line", "http://" + host + "/third.ics", "http://" + host + "/third.ics"},
        {"calendar only after three lines", "http://" + host + "/late.ics", std::nullopt},
        {"an html page", "http://" + host + "/page.html", std::nullopt},
        {"an error answer", "http://" + host + "/gone.ics", std::nullopt},
        {"nobody listening", FakeHttpServer::closedUrl(QStringLiteral("/team.ics")), std::nullopt},
        {"a missing file", QStringLiteral("/no/such/folder/team.ics"), std::nullopt},
        {"a windows path here", QStringLiteral("C:\\cals\\team.ics"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ICalTransformation::validateURL(c.typed), c.kept);
    }
    // Shows that the server was really asked, with GET, and not judged by the address alone.
    EXPECT_EQ(server.lastRequest().method, QByteArray("GET"));
}

TEST(ICalAddressCheckTest, LocalPathsBecomeFileAddresses) {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("team.ics")), kCalendar);
    writeFile(dir.filePath(QStringLiteral("notes.txt")), "just\nsome\nnotes\nVCALENDAR\n");

    const QString plain = dir.filePath(QStringLiteral("team.ics"));
    EXPECT_EQ(ICalTransformation::validateURL(plain), QStringLiteral("file:///") + plain);
    // A backslash separator is written as "//", which still names the same file here.
    const QString windowsStyle = dir.path() + QStringLiteral("\\team.ics");
    EXPECT_EQ(ICalTransformation::validateURL(windowsStyle), QStringLiteral("file:///") + dir.path() + QStringLiteral("//team.ics"));
    // A text file that only mentions VCALENDAR, on its fourth line, gives no address.
    EXPECT_FALSE(ICalTransformation::validateURL(dir.filePath(QStringLiteral("notes.txt"))));
}

class ICalExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        calendar = std::make_shared<BrCalendar>(QStringLiteral("Team"));
        // The calendar's own source is LOCAL. Events reach it through a separate ICAL feed source
        // in storeEvents.
        auto source = std::make_shared<SyncSource>(QStringLiteral("local"), QStringLiteral("local"));
        source->setCalendarType(CalendarType::LOCAL);
        calendar->setSyncSources({source});
        store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
    }

    // Imports the VEVENTs of `text` and stores them on the connector, after `change`.
    void storeEvents(const QString& text, const std::function<void(Event&)>& change = {}) {
        auto feed = std::make_shared<SyncSource>(QStringLiteral("feed"), QStringLiteral("http://example.org/x.ics"));
        feed->setCalendarType(CalendarType::ICAL);
        for (const auto& event : ICalTransformation::importEvents(text, feed)) {
            event->setCalendar(calendar);
            if (change) change(*event);
            // Each event is tied to the fixture's calendar before saving, so exportCalendar finds
            // it there.
            store.context().getBean<EventDAO>("eventDAOTarget")->save(event);
        }
    }

    static QString vevent(const QString& uid, const QString& start) {
        // start carries its own separator, either ";TZID=zone:time" or ":time" with Z, because the
        // format string has no colon after DTSTART.
        return QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nSUMMARY:%1\r\nDTSTART%2\r\nDURATION:PT1H\r\nEND:VEVENT\r\n").arg(uid, start);
    }

    static QString calendarText(const QString& body) {
        // The embedded VTIMEZONE defines Europe/Berlin, so a TZID reference in the body has a
        // definition in the same text.
        return QStringLiteral(
                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n"
                   "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\nX-LIC-LOCATION:Europe/Berlin\r\n"
                   "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\nDTSTART:19700329T020000\r\n"
                   "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                   "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nDTSTART:19701025T030000\r\n"
                   "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n") +
               body + QStringLiteral("END:VCALENDAR\r\n");
    }

    test::ScopedTimeZone zone{"UTC"};
    test::CipherSettings cipher;
    test::StoreFixture store;
    QTemporaryDir dir;
    std::shared_ptr<BrCalendar> calendar;
};

TEST_F(ICalExportTest, WritesZonesFirstAndLeavesOutTasksDeletedAndCancelledEvents) {
    storeEvents(calendarText(vevent("Kept in Berlin", ";TZID=Europe/Berlin:20260310T090000") + vevent("Kept in UTC", ":20260311T090000Z")));
    // Each change is applied before saving: one event becomes a task, one is marked deleted and
    // one is cancelled. Only the first two events may be written.
    storeEvents(calendarText(vevent("A task", ":20260312T090000Z")), [](Event& e) { e.setEventType(EventType::TODO); });
    storeEvents(calendarText(vevent("Deleted", ":20260313T090000Z")), [](Event& e) { e.setDeleted(true); });
    storeEvents(calendarText(vevent("Cancelled", ":20260314T090000Z")), [](Event& e) { e.setStatus(EventStatus::CANCELED); });

    // exportCalendar returns the path it wrote, which here is "team" with .ics added.
    const QString written = ICalTransformation::exportCalendar(*calendar, dir.filePath(QStringLiteral("team")));
    EXPECT_EQ(written, dir.filePath(QStringLiteral("team.ics")));
    const QString text = readFile(written);
    // The file must open with the product id right after BEGIN:VCALENDAR.
    EXPECT_TRUE(text.startsWith(QStringLiteral("BEGIN:VCALENDAR\r\nPRODID:-//Brelvo Software//Brelvo version//EN\r\n"))) << text.left(200).toStdString();
    const qsizetype zoneAt = text.indexOf(QLatin1String("BEGIN:VTIMEZONE"));
    const qsizetype firstEventAt = text.indexOf(QLatin1String("BEGIN:VEVENT"));
    ASSERT_GE(zoneAt, 0);
    EXPECT_LT(zoneAt, firstEventAt);
    EXPECT_EQ(text.count(QLatin1String("BEGIN:VEVENT")), 2);
    for (const char* kept : {"SUMMARY:Kept in Berlin", "SUMMARY:Kept in UTC"}) EXPECT_TRUE(text.contains(QLatin1String(kept))) << kept;
    for (const char* left : {"A task", "Deleted", "Cancelled"}) EXPECT_FALSE(text.contains(QLatin1String(left))) << left;
    // build parses the written text again, so the file has to read back as a calendar.
    EXPECT_TRUE(ICalTransformation::build(text)) << "the file reads back as a calendar";
}

TEST_F(ICalExportTest, CalendarWithNothingToWriteHoldsOnlyTheEmptyMarker) {
    // Only a task is stored, so nothing qualifies: the file keeps the X-NO-CONTENT marker and has
    // no VTIMEZONE.
    storeEvents(calendarText(vevent("A task", ":20260312T090000Z")), [](Event& e) { e.setEventType(EventType::TODO); });
    const QString text = readFile(ICalTransformation::exportCalendar(*calendar, dir.filePath(QStringLiteral("empty.ics"))));
    EXPECT_TRUE(text.contains(QLatin1String("BEGIN:X-NO-CONTENT\r\nEND:X-NO-CONTENT\r\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("BEGIN:VEVENT")));
    EXPECT_FALSE(text.contains(QLatin1String("BEGIN:VTIMEZONE")));
}

TEST_F(ICalExportTest, IcsIsAppendedOnlyWhenThePathHasNoneAnywhere) {
    struct Case {
        const char* given;
        const char* written;
    };
    // ".ics" anywhere in the name blocks the suffix: backup.ics.bak and cals.ics.d are written as
    // given, and only "plain" gets .ics added.
    const Case cases[] = {
        {"plain", "plain.ics"},
        {"named.ics", "named.ics"},
        {"backup.ics.bak", "backup.ics.bak"},
        {"cals.ics.d", "cals.ics.d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const QString written = ICalTransformation::exportCalendar(*calendar, dir.filePath(QLatin1String(c.given)));
        EXPECT_EQ(written, dir.filePath(QLatin1String(c.written)));
        EXPECT_TRUE(QFile::exists(written));
    }
}

TEST_F(ICalExportTest, UnwritableFileFailsAndLeavesNothing) {
    // The folder does not exist, so exportCalendar must throw std::runtime_error and leave no file
    // at the path.
    const QString path = dir.filePath(QStringLiteral("missing-folder/team.ics"));
    EXPECT_THROW(ICalTransformation::exportCalendar(*calendar, path), std::runtime_error);
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
