/*
 * Tests UIMessageMgr, which adds lines to a shared message model. Each plain line is stamped with
 * the Clock's time, formatted by the "time_format_24" setting and the default locale. Error lines
 * are built from the exception's kind and an optional source name, and carry no stamp. The fixture
 * fixes the locale and clears the messages before and after each test, and at() pins the clock, so
 * stamps are predictable. Text is kept as given, and lines from several threads keep each thread's
 * own order.
 */
#include "ui/core/UIMessageMgr.h"

#include "core/business/BConfiguration.h"
#include "core/exception/BadInputException.h"
#include "core/exception/HttpException.h"
#include "core/exception/ICalParseException.h"
#include "core/util/Clock.h"
#include "ui/core/message/MessageModel.h"
#include "support/ScopedTimeZone.h"
#include "support/StoreFixture.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <SQLiteCpp/Exception.h>
#include <gtest/gtest.h>
#include <thread>

namespace brelvo {
namespace {

class UIMessageMgrTest : public ::testing::Test {
protected:
    // The locale is fixed first because 12-hour and default stamps depend on it.
    void SetUp() override {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        UIMessageMgr::removeAllMessages();
    }
    void TearDown() override {
        UIMessageMgr::removeAllMessages();
        // Returns the clock to real time so other suites are not pinned to the fixed moment.
        Clock::resetForTesting();
        QLocale::setDefault(QLocale::system());
    }
    // Pins the clock to the given wall-clock time on a fixed day. QDateTime reads the time in the
    // local zone, which the zone member sets to Europe/Berlin.
    static void at(int h, int m, int s) {
        Clock::setFixedForTesting(QDateTime(QDate(2026, 3, 2), QTime(h, m, s)).toMSecsSinceEpoch());
    }
    test::ScopedTimeZone zone{"Europe/Berlin"};
    test::StoreFixture store;
};

// "true" gives a 24-hour stamp with no leading zero on the hour (0:00:07). "false" gives 12-hour
// time with AM/PM, so 0:30 becomes 12:30 AM and 12:00:01 stays 12:00:01 PM.
TEST_F(UIMessageMgrTest, LinesAreStampedByTheClockSetting) {
    const struct {
        const char* setting;
        int h, m, s;
        const char* line;
    } cases[] = {
        {"true", 9, 5, 0, "9:05:00: Synchronization started"},
        {"true", 15, 4, 5, "15:04:05: Synchronization started"},
        {"true", 0, 0, 7, "0:00:07: Synchronization started"},
        {"false", 15, 4, 5, "3:04:05 PM: Synchronization started"},
        {"false", 0, 30, 0, "12:30:00 AM: Synchronization started"},
        {"false", 12, 0, 1, "12:00:01 PM: Synchronization started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Cleared on each pass so the model holds only this case's line.
        UIMessageMgr::removeAllMessages();
        BConfiguration::getInstance().set(QStringLiteral("time_format_24"), QString::fromLatin1(c.setting));
        at(c.h, c.m, c.s);
        UIMessageMgr::add(QStringLiteral("Synchronization started"));
        EXPECT_EQ(UIMessageMgr::getModel()->messages(), QStringList{QString::fromLatin1(c.line)});
    }
}

// "Default" defers to the current default locale, read at each call: US English gives 3:04:05 PM
// and German gives 15:04:05.
TEST_F(UIMessageMgrTest, DefaultClockFollowsTheLocale) {
    at(15, 4, 5);
    BConfiguration::getInstance().set(QStringLiteral("time_format_24"), QStringLiteral("Default"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(UIMessageMgr::currentTime(), QStringLiteral("3:04:05 PM"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(UIMessageMgr::currentTime(), QStringLiteral("15:04:05"));
}

TEST_F(UIMessageMgrTest, TextIsKeptAsGivenAndLinesKeepTheirOrderAcrossThreads) {
    BConfiguration::getInstance().set(QStringLiteral("time_format_24"), QStringLiteral("true"));
    at(9, 5, 0);
    // Spaces and markup are kept, so with the ": " separator the stored line shows three spaces
    // before "<b>".
    UIMessageMgr::add(QStringLiteral("  <b>odd</b> text  "));
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([t] {
            for (int i = 0; i < 50; ++i) UIMessageMgr::add(QStringLiteral("w%1 %2").arg(t).arg(i));
        });
    for (auto& w : writers) w.join();
    const QStringList lines = UIMessageMgr::getModel()->messages();
    // 201 is the one single-threaded line plus 4 writers times 50 lines.
    ASSERT_EQ(lines.size(), 201);
    EXPECT_EQ(lines[0], QStringLiteral("9:05:00:   <b>odd</b> text  "));
    // Each writer's lines stay in its own order.
    for (int t = 0; t < 4; ++t) {
        int last = -1;
        for (const QString& line : lines) {
            if (!line.startsWith(QStringLiteral("9:05:00: w%1 ").arg(t))) continue;
            // Takes the third space-separated field, so "9:05:00: w2 17" yields 17.
            const int n = line.section(QLatin1Char(' '), 2).toInt();
            // Lines from different writers may interleave, but each writer's numbers must run 0 to
            // 49 with none missing or swapped.
            EXPECT_EQ(n, last + 1);
            last = n;
        }
        EXPECT_EQ(last, 49);
    }
}

TEST_F(UIMessageMgrTest, ErrorLinesByKindWithoutTime) {
    // Kept on the stack, unlike the other errors, which are allocated and deleted at the end.
    const BadInputException badInput;
    const struct {
        const std::exception* error;
        const char* source;
        // A non-empty source adds a "name - " prefix. Database, connection and parse errors get
        // fixed texts, and other types get a generic one. BadInputException gives its class name
        // followed by what().
        QString line;
    } cases[] = {
        {new SQLite::Exception(std::string("disk I/O error")), "Google", QStringLiteral("Google - Database error.")},
        {new HttpException(HttpException::Kind::CONNECT, QStringLiteral("refused")), "Google",
         QStringLiteral("Google - Error communicating with remote calendar.")},
        {new HttpException(HttpException::Kind::CONNECT, QStringLiteral("refused")), "",
         QStringLiteral("Error communicating with remote calendar.")},
        {new ICalParseException(QStringLiteral("bad line")), "", QStringLiteral("Parser Error. Calendar source is not well formed.")},
        {new std::out_of_range("index"), "Hub", QStringLiteral("Hub - Unexpected Error. Please consult error logs.")},
        {&badInput, "", QStringLiteral("BadInputException: ") + QString::fromUtf8(badInput.what())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(UIMessageMgr::errorLine(*c.error, QString::fromLatin1(c.source)), c.line);
    }
    // add with an exception stores the same text as errorLine, without a time stamp, once with a
    // source and once without.
    UIMessageMgr::add(*cases[2].error, QStringLiteral("Google"));
    UIMessageMgr::add(*cases[2].error);
    EXPECT_EQ(UIMessageMgr::getModel()->messages(),
              (QStringList{QStringLiteral("Google - Error communicating with remote calendar."), QStringLiteral("Error communicating with remote calendar.")}));
    for (const auto& c : cases)
        if (c.error != &badInput) delete c.error;
}

} // namespace
} // namespace brelvo
