/*
 * Drives ICalLoadTask against a fake HTTP server, local files and a fake proxy. The clock is fixed
 * at 10 March 2026 12:00 UTC and the sync window is -30 to +60 days. Each test stores a calendar
 * with one ICAL source through the store fixture, runs the task's call(), and checks the returned
 * SyncEvents, the source's sync state and change value, the stored change value, user messages and
 * import-error bus events. The last two tests call the static generateHashValue directly to pin
 * which text differences change the value and when an X-WR-LASTMOD marker replaces it.
 */
#include "core/source/ical/ICalLoadTask.h"

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/business/BConfiguration.h"
#include "core/dao/CalendarDAO.h"
#include "core/dao/SyncSourceDAO.h"
#include "core/dao/util/ApplicationContext.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/synchronize/TaskFactory.h"
#include "core/util/Clock.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/FakeProxyServer.h"
#include "support/LogCapture.h"
#include "support/MessageLog.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <mutex>

using namespace brelvo;
using test::FakeAnswer;
using test::FakeHttpServer;

namespace {

// One VEVENT of a generated feed. Each gets the same DTSTAMP and a one-hour DURATION.
struct FeedEvent {
    QString uid;
    QString summary;
    QString start; // UTC, "yyyyMMddTHHmmssZ"
    QString rule;  // RRULE value, or empty
};

// extraCalendarLines go right after the calendar header, before any VEVENT.
QString feedText(const QList<FeedEvent>& events, const QString& extraCalendarLines = QString()) {
    QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Feed//EN\r\n") + extraCalendarLines;
    for (const FeedEvent& e : events) {
        text += QStringLiteral("BEGIN:VEVENT\r\nUID:%1\r\nDTSTAMP:20260310T080000Z\r\nSUMMARY:%2\r\nDTSTART:%3\r\nDURATION:PT1H\r\n")
                    .arg(e.uid, e.summary, e.start);
        if (!e.rule.isEmpty()) text += QStringLiteral("RRULE:") + e.rule + QStringLiteral("\r\n");
        text += QStringLiteral("END:VEVENT\r\n");
    }
    return text + QStringLiteral("END:VCALENDAR\r\n");
}

// Inside, before and after the window of -30 / +60 days around 10 March 2026, and a
// weekly series that began before the window and runs through it.
const QList<FeedEvent> kFeed = {
    {"in@test", "Inside", "20260315T100000Z", {}},
    {"before@test", "Before", "20251201T100000Z", {}},
    {"after@test", "After", "20260801T100000Z", {}},
    {"weekly@test", "Weekly", "20251103T090000Z", "FREQ=WEEKLY;COUNT=40"},
};

// Keeps only SYNCHRONIZE_ICAL_IMPORT_ERROR events whose source is an ICalLoadTask, stored by
// address so a test can compare against its own task object.
class BusRecorder : public BrelvoEventListener {
public:
    void uiEventOccurred(const BrelvoEvent& event) override {
        // The lock is held while the event is checked and appended.
        std::lock_guard<std::mutex> lock(mutex);
        if (event.type != UIEventType::SYNCHRONIZE_ICAL_IMPORT_ERROR) return;
        if (const auto* task = event.sourceAs<ICalLoadTask*>()) importErrors.append(*task);
    }
    std::mutex mutex;
    QList<const ICalLoadTask*> importErrors;
};

class ICalLoadTaskTest : public ::testing::Test {
protected:
    // The fixed clock and the day offsets set the window that filters feed events: 8 February to 9
    // May 2026.
    void SetUp() override {
        Clock::setFixedForTesting(QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc()).toMSecsSinceEpoch());
        BConfiguration& config = BConfiguration::getInstance();
        config.set(QStringLiteral("sync_start_offset"), QStringLiteral("-30"));
        config.set(QStringLiteral("sync_end_offset"), QStringLiteral("60"));
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
    }
    void TearDown() override {
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        // setTimeouts is static and the stall test shortens it, so the values 15000 and 30 are put
        // back after every test.
        ICalLoadTask::setTimeouts(15000, 30);
        Clock::resetForTesting();
    }

    // A stored connector with one ICAL source reading `address`.
    std::shared_ptr<SyncSource> storedSource(const QString& address) {
        auto source = std::make_shared<SyncSource>(QStringLiteral("Team feed"), address);
        source->setCalendarType(CalendarType::ICAL);
        auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Team"));
        calendar->setSyncSources({source});
        store.context().getBean<CalendarDAO>("calendarDAOTarget")->save(calendar);
        calendars.append(calendar); // a source does not own its connector
        return source;
    }

    // Reads the value from the store, not from the in-memory source, so a test can tell a value
    // set only in memory from a stored one.
    qint64 storedHash(const SyncSource& source) {
        return store.context().getBean<SyncSourceDAO>("syncSourceDAOTarget")->loadOnId(source.getPrimaryKey())->getHashValue();
    }

    // Sorted, so the order in which the task returns changes does not matter.
    static QStringList names(const QList<SyncEvent>& changes) {
        QStringList result;
        for (const SyncEvent& change : changes) result << change.getEvent()->getName();
        result.sort();
        return result;
    }

    test::ScopedTimeZone zone{"UTC"};
    test::CipherSettings cipher;
    test::StoreFixture store;
    FakeHttpServer server;
    BusRecorder bus;
    test::MessageLog messages;
    QList<std::shared_ptr<BrCalendar>> calendars;
};

// Before (1 Dec 2025) and After (1 Aug 2026) fall outside the window. Inside (15 Mar) falls in it,
// and the 40-week series from 3 Nov 2025 crosses it, so just two creates are expected.
TEST_F(ICalLoadTaskTest, ChangedFeedGivesCreatesInsideTheWindowAndAnUnchangedOneNothing) {
    const QString text = feedText(kFeed);
    server.answer("GET", "/team.ics", FakeAnswer::of(200, text.toUtf8(), "text/calendar"));
    auto source = storedSource(server.url("/team.ics"));

    test::LogCapture log;
    const QList<SyncEvent> first = ICalLoadTask(source).call();
    EXPECT_EQ(names(first), QStringList({"Inside", "Weekly"})) << log.messages().join("\n").toStdString();
    for (const SyncEvent& change : first) {
        EXPECT_EQ(change.getAction(), SyncAction::CREATE);
        EXPECT_EQ(change.getSource(), source);
        EXPECT_FALSE(change.getOriginalEvent());
        EXPECT_FALSE(change.isInvitation());
    }
    // The change value is computed from the trimmed feed text.
    EXPECT_EQ(source->getHashValue(), ICalLoadTask::generateHashValue(text.trimmed()));
    EXPECT_EQ(storedHash(*source), source->getHashValue()) << "the change value is stored after a successful load";
    EXPECT_TRUE(log.contains(QStringLiteral("Load from ICAL Team feed")));

    log.clear();
    // The second run still downloads, giving two requests in all, but the same change value yields
    // no changes and leaves the source ACTIVE.
    EXPECT_TRUE(ICalLoadTask(source).call().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("No changes found in ICAL calendar 'Team feed'")));
    EXPECT_EQ(server.requestCount(), 2);
    EXPECT_EQ(source->getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_TRUE(messages.lines().isEmpty());
}

TEST_F(ICalLoadTaskTest, FailuresReportTheSourceAndKeepItsChangeValue) {
    struct Case {
        const char* name;
        FakeAnswer answer;
        CalSyncState state;
        bool importError;
    };
    // HTTP errors give CAL_NOT_FOUND, and an HTML body served with 200 gives ERROR. An empty or
    // blank body leaves the source ACTIVE but sends an import-error event naming this task. Every
    // row shows the same single user message.
    const Case cases[] = {
        {"not found", FakeAnswer::of(404, "<html>gone</html>", "text/html"), CalSyncState::CAL_NOT_FOUND, false},
        {"server error", FakeAnswer::of(500, "oops"), CalSyncState::CAL_NOT_FOUND, false},
        {"garbage text", FakeAnswer::of(200, "<html><body>Moved to our new site</body></html>", "text/html"), CalSyncState::ERROR, false},
        {"empty body", FakeAnswer::of(200, ""), CalSyncState::ACTIVE, true},
        {"blank body", FakeAnswer::of(200, " \r\n\r\n "), CalSyncState::ACTIVE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", "/team.ics", c.answer);
        auto source = storedSource(server.url("/team.ics"));
        // Every failure keeps the in-memory 77, and the store still holds the 0 it was saved with
        // before 77 was set.
        source->setHashValue(77);
        messages.clear();
        bus.importErrors.clear();

        ICalLoadTask task(source);
        EXPECT_TRUE(task.call().isEmpty());
        EXPECT_EQ(source->getCalSyncState(), c.state);
        EXPECT_EQ(source->getHashValue(), 77);
        EXPECT_EQ(storedHash(*source), 0) << "nothing was stored";
        EXPECT_EQ(messages.lines(), QStringList({"Failed to synchronize with ICAL calendar: Team feed"}));
        if (c.importError) {
            EXPECT_EQ(bus.importErrors, QList<const ICalLoadTask*>({&task}));
        } else {
            EXPECT_TRUE(bus.importErrors.isEmpty());
        }
    }
}

TEST_F(ICalLoadTaskTest, StalledServerCostsItsTimeOut) {
    FakeAnswer stalled = FakeAnswer::of(200, feedText(kFeed).toUtf8(), "text/calendar");
    stalled.delayMs = 60000; // released when the server stops
    server.answer("GET", "/slow.ics", stalled);
    // Limits are shortened so call() gives up long before the 60-second delay. The result is empty
    // and the source goes to CAL_NOT_FOUND.
    ICalLoadTask::setTimeouts(2000, 1);
    auto source = storedSource(server.url("/slow.ics"));

    EXPECT_TRUE(ICalLoadTask(source).call().isEmpty());
    EXPECT_EQ(source->getCalSyncState(), CalSyncState::CAL_NOT_FOUND);
    EXPECT_EQ(storedHash(*source), 0);
}

TEST_F(ICalLoadTaskTest, AddressesOfEveryFormReadTheCalendar) {
    const QByteArray text = feedText(kFeed).toUtf8();
    server.answer("GET", "/x.ics", FakeAnswer::of(200, text, "text/calendar"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("team.ics"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    struct Case {
        const char* name;
        QString address;
        int requests;
    };
    // A webcal address reaches the server as a plain GET of the same path. A file path or a file
    // URL is read with no request at all.
    const Case cases[] = {
        {"webcal over http", QStringLiteral("webcal://127.0.0.1:%1/x.ics").arg(server.port()), 1},
        {"plain http", server.url("/x.ics"), 1},
        {"file path", path, 0},
        {"file address", QUrl::fromLocalFile(path).toString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        auto source = storedSource(c.address);
        EXPECT_EQ(names(ICalLoadTask(source).call()), QStringList({"Inside", "Weekly"}));
        ASSERT_EQ(server.requestCount(), c.requests);
        if (c.requests > 0) {
            EXPECT_EQ(server.lastRequest().method, QByteArray("GET"));
            EXPECT_EQ(server.lastRequest().path, QStringLiteral("/x.ics"));
        }
    }
}

TEST_F(ICalLoadTaskTest, MissingFilesFailAsTheirAddressSays) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none.ics"));
    struct Case {
        const char* name;
        QString address;
        CalSyncState state;
        bool importError;
    };
    const Case cases[] = {
        {"file address", QUrl::fromLocalFile(missing).toString(), CalSyncState::CAL_NOT_FOUND, false},
        {"plain path", missing, CalSyncState::ACTIVE, true},
        {"windows path", QStringLiteral("C:\\cals\\none.ics"), CalSyncState::ACTIVE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bus.importErrors.clear();
        auto source = storedSource(c.address);
        EXPECT_TRUE(ICalLoadTask(source).call().isEmpty());
        EXPECT_EQ(source->getCalSyncState(), c.state);
        EXPECT_EQ(bus.importErrors.size(), c.importError ? 1 : 0);
    }
}

TEST_F(ICalLoadTaskTest, ByteOrderMarkIsDroppedAndNothingElse) {
    const QString text = feedText(kFeed);
    // The three leading bytes are the UTF-8 byte order mark. The change value must equal that of
    // the same text without them.
    server.answer("GET", "/bom.ics", FakeAnswer::of(200, QByteArray("\xEF\xBB\xBF") + text.toUtf8(), "text/calendar"));
    auto source = storedSource(server.url("/bom.ics"));
    EXPECT_EQ(names(ICalLoadTask(source).call()), QStringList({"Inside", "Weekly"}));
    EXPECT_EQ(source->getHashValue(), ICalLoadTask::generateHashValue(text.trimmed()));

    // A leading question mark is part of the text, not a mark to drop.
    EXPECT_NE(ICalLoadTask::generateHashValue(QStringLiteral("?") + text.trimmed()), ICalLoadTask::generateHashValue(text.trimmed()));
}

TEST_F(ICalLoadTaskTest, ProxyFromTheSettingsCarriesTheFeedRequest) {
    test::FakeProxyServer proxy;
    server.answer("GET", "/team.ics", FakeAnswer::of(200, feedText(kFeed).toUtf8(), "text/calendar"));
    BConfiguration& config = BConfiguration::getInstance();
    config.set(QStringLiteral("proxy.enabled"), QStringLiteral("true"));
    config.set(QStringLiteral("proxy.http_host"), QStringLiteral("127.0.0.1"));
    config.set(QStringLiteral("proxy.http_port"), QString::number(proxy.port()));
    config.setProxySettings();
    auto source = storedSource(QStringLiteral("webcal://127.0.0.1:%1/team.ics").arg(server.port()));

    EXPECT_EQ(names(ICalLoadTask(source).call()), QStringList({"Inside", "Weekly"}));
    ASSERT_EQ(proxy.requestCount(), 1);
    // The proxy receives the full http address as request target, so the webcal address is sent as
    // http through the proxy.
    EXPECT_EQ(proxy.requests().first().target, server.url("/team.ics"));
}

TEST_F(ICalLoadTaskTest, TaskFactoryMakesLoadTasksOnlyForIcalSources) {
    ICalLoadTask::install();
    server.answer("GET", "/team.ics", FakeAnswer::of(200, feedText(kFeed).toUtf8(), "text/calendar"));
    auto source = storedSource(server.url("/team.ics"));
    // install() registers ICalLoadTask with TaskFactory, which then gives a runnable load task for
    // an ICAL source.
    const auto load = TaskFactory::createLoadTask(source);
    ASSERT_TRUE(load);
    load->run();
    EXPECT_EQ(names(load->get()), QStringList({"Inside", "Weekly"}));
    // No save task is made for the same source.
    EXPECT_FALSE(TaskFactory::createSaveTask(source, {}, DataAccessAction::CREATE)) << "a feed is read-only";
}

TEST(ICalChangeValueTest, SameValueOnlyForTheSameMeaningfulText) {
    const QString base = QStringLiteral(
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:a\r\nDTSTAMP:20260301T101010Z\r\nSUMMARY:Team meeting\r\n"
        "ATTENDEE;CN=Jo Bloggs;X-NUM-GUESTS=0:mailto:jo@example.com\r\nEND:VEVENT\r\nEND:VCALENDAR");
    struct Case {
        const char* name;
        QString other;
        bool same;
    };
    // Line breaks, blanks, folding, the value of a UTC DTSTAMP and the attendee's CN do not change
    // the value. A changed or swapped letter does, and so does a DTSTAMP without the trailing Z.
    const Case cases[] = {
        {"other line breaks and blanks", QString(base).replace(QStringLiteral("\r\n"), QStringLiteral("\n  ")), true},
        {"folded differently", QString(base).replace(QStringLiteral("Team meeting"), QStringLiteral("Team mee\r\n ting")), true},
        {"another UTC DTSTAMP", QString(base).replace(QStringLiteral("20260301T101010Z"), QStringLiteral("20260309T235959Z")), true},
        {"another guest name", QString(base).replace(QStringLiteral("Jo Bloggs"), QStringLiteral("Joanna")), true},
        {"one letter changed", QString(base).replace(QStringLiteral("Team"), QStringLiteral("Tean")), false},
        {"two letters swapped", QString(base).replace(QStringLiteral("Team"), QStringLiteral("Taem")), false},
        {"a local DTSTAMP", QString(base).replace(QStringLiteral("20260301T101010Z"), QStringLiteral("20260301T101010")), false},
    };
    const qint64 value = ICalLoadTask::generateHashValue(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ICalLoadTask::generateHashValue(c.other) == value, c.same);
    }
    // Same length and the same byte sum.
    const QString ad = QString(base).replace(QStringLiteral("UID:a"), QStringLiteral("UID:ad"));
    const QString bc = QString(base).replace(QStringLiteral("UID:a"), QStringLiteral("UID:bc"));
    EXPECT_NE(ICalLoadTask::generateHashValue(ad), ICalLoadTask::generateHashValue(bc));
}

TEST(ICalChangeValueTest, LastModificationMarkerNeedsDigitsAndATerminator) {
    const QString body = QStringLiteral("BEGIN:VCALENDAR\r\nSUMMARY:x\r\nEND:VCALENDAR");
    test::LogCapture log;
    // Digits after X-WR-LASTMOD= followed by a line end are returned as the value itself, so text
    // after them, such as CHANGED, no longer counts.
    EXPECT_EQ(ICalLoadTask::generateHashValue(QStringLiteral("X-WR-LASTMOD=1234567\r\n") + body), 1234567);
    EXPECT_EQ(ICalLoadTask::generateHashValue(QStringLiteral("X-WR-LASTMOD=1234567\r\n") + body + QStringLiteral("\r\nCHANGED")), 1234567);
    EXPECT_TRUE(log.contains(QStringLiteral("Extracted last modification value: 1234567")));

    struct Case {
        const char* name;
        QString text;
    };
    // Each of these falls back to hashing the text and logs that it does: no digits, digits with
    // no line end after them, or a number too large for qint64.
    const Case fallbacks[] = {
        {"no digits", QStringLiteral("X-WR-LASTMOD=\r\n") + body},
        {"digits at the very end", body + QStringLiteral("\r\nX-WR-LASTMOD=1234567")},
        {"too many digits for 64 bits", QStringLiteral("X-WR-LASTMOD=99999999999999999999\r\n") + body},
    };
    for (const Case& c : fallbacks) {
        SCOPED_TRACE(c.name);
        log.clear();
        const qint64 value = ICalLoadTask::generateHashValue(c.text);
        EXPECT_NE(value, 1234567);
        EXPECT_TRUE(log.contains(QStringLiteral("Prepare ics stream for hash comparison")));
        // Appending one character must change a fallback value, which shows the text, not a
        // marker, decides it.
        EXPECT_NE(value, ICalLoadTask::generateHashValue(c.text + QStringLiteral("X"))) << "the text decides";
    }
}

} // namespace
