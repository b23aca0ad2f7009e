/*
 * Drives the Hub calendar page against a fake Hub served locally by the HubAccountFixture's
 * server. calendarInfos builds the XML calendar list the server answers on the accessible-entries
 * path, and each test wraps a page in a PageWizard with the Hub account, waits for the load, then
 * ticks a calendar or takes the create choice and presses NEXT. Failures are checked through the
 * status label and the page staying put, and chosen calendars through the values the wizard
 * collects, keyed with the page index as a suffix when it is not 0.
 */
#include "ui/core/wizards/common/HubCalPage.h"

#include "core/model/calendar/SyncSource.h"
#include "core/util/CalendarColor.h"
#include "core/util/Endpoints.h"
#include "core/util/UriPatternParser.h"
#include "support/FakeHttpServer.h"
#include "support/HubAccountFixture.h"
#include "support/WorkCalendar.h"
#include "support/PageWizard.h"

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using test::FakeAnswer;

// Each entry needs at least three strings: name, source path and access level, in that order; for
// example {"Work", "/calendar/ann/work", "OWNER"} becomes one calendar element.
QByteArray calendarInfos(const QList<QStringList>& calendars) {
    QString xml = QStringLiteral("<?xml version=\"1.0\"?><root>");
    for (const QStringList& c : calendars)
        xml += QStringLiteral("<calendar><calendarName>%1</calendarName><calendarSource>%2</calendarSource>"
                              "<calendarAccessLevel>%3</calendarAccessLevel></calendar>")
                   .arg(c[0], c[1], c[2]);
    return (xml + QStringLiteral("</root>")).toUtf8();
}

// The Hub calendar page against a fake Hub on 127.0.0.1.
class HubCalPageTest : public test::HubAccountFixture {
protected:
    WizardValues accountValues() const {
        return {{QStringLiteral("brelvo.account"), QVariant::fromValue(account)},
                {QStringLiteral("nav.calendar_type"), QStringLiteral("hub_outlook")}};
    }

    // Built by UriPatternParser, so the fake answers on the same path the page requests.
    const QString listPath = UriPatternParser::buildAccessibleEntriesQueryUri();
};

TEST_F(HubCalPageTest, BrowsingListsWritableHubCalendarsAndGreysOutThoseInUse) {
    // Worked example: Public is READ and dropped; Club, Team and Work remain and appear in that
    // order, CONTRIBUTOR counting as writable, and Club cannot be chosen because it is stored
    // below.
    server.answer("GET", listPath,
                  FakeAnswer::of(200, calendarInfos({{"Work", "/calendar/ann/work", "OWNER"},
                                                     {"Public", "/calendar/bob/public", "READ"},
                                                     {"Club", "/calendar/ann/club", "EDITOR"},
                                                     {"Team", "/calendar/bob/team", "CONTRIBUTOR"}}),
                                 "text/xml"));
    // Stored with its "$e=" tail: still the same Hub calendar.
    test::WorkCalendar::save(store, QStringLiteral("Club"), QStringLiteral("/calendar/ann/club$e=x1"), CalendarType::HUB, AccessLevel::EDITOR);
    auto* page = new HubCalPage(0);
    test::PageWizard wizard(page, accountValues());
    ASSERT_TRUE(page->waitForLoadForTesting());

    EXPECT_EQ(test::listRows(page->calendarList()), (QStringList{"Club", "Team", "Work"}));
    EXPECT_EQ(test::listRows(page->calendarList(), true), (QStringList{"Team", "Work"}));
    EXPECT_TRUE(page->statusLabel()->text().isEmpty());
    // The list request is sent with Basic authorization.
    EXPECT_TRUE(server.lastRequest().header("Authorization").startsWith("Basic "));

    // Row 1 is Team.
    page->calendarList()->item(1)->setCheckState(Qt::Checked);
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(wizard.leftThePage());
    EXPECT_EQ(wizard.getValues().value(QStringLiteral("nav.hub_flow")).toString(), QStringLiteral("browse"));
    const auto chosen = wizard.getValues().value(QStringLiteral("hub.calendar_list")).value<WizardCalendarList>();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first()->getName(), QStringLiteral("Team"));
    EXPECT_EQ(chosen.first()->getSyncSources().first()->getSource(), QStringLiteral("/calendar/bob/team"));
    EXPECT_EQ(chosen.first()->getSyncSources().first()->getCalendarType(), CalendarType::HUB);
    // Colours in palette order, skipping the calendar that was not kept: Work, Club, Team.
    EXPECT_EQ(chosen.first()->getColor(), color(calendarColorValues().at(2)));

    // Back to the page: the calendar is ticked again once the list is back.
    wizard.actionPerformed(QStringLiteral("BACK"));
    // BACK returns to this page and it loads the list again, so the test waits once more before
    // checking the tick.
    ASSERT_EQ(wizard.getCurrentPage(), page);
    ASSERT_TRUE(page->waitForLoadForTesting());
    EXPECT_EQ(page->calendarList()->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(page->isPageValid());
}

TEST_F(HubCalPageTest, RetrievalFailuresLeaveThePageInvalidWithTheirMessage) {
    // Only a list with nothing writable gives "No calendars found."; a refusal, broken XML and an
    // unreachable host share one message.
    struct Case {
        const char* name;
        FakeAnswer answer;
        bool deadServer;
        const char* message;
    } cases[] = {
        {"only read-only calendars", FakeAnswer::of(200, calendarInfos({{"Public", "/calendar/bob/public", "READ"}}), "text/xml"), false,
         "No calendars found."},
        {"refused", FakeAnswer::of(401, "no"), false, "Unable to retrieve your Hub calendars."},
        {"broken answer", FakeAnswer::of(200, "<root><calendar>", "text/xml"), false, "Unable to retrieve your Hub calendars."},
        {"dead server", FakeAnswer::of(200, ""), true, "Unable to retrieve your Hub calendars."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("GET", listPath, c.answer);
        // The host is set on every case, so a dead host in one case never carries into the next.
        Endpoints::setForTesting(QStringLiteral("hub.host"), c.deadServer ? test::FakeHttpServer::closedUrl() : server.url());
        auto* page = new HubCalPage(1);
        // Index 1, so the account is read from brelvo.account.1.
        test::PageWizard wizard(page, {{QStringLiteral("brelvo.account.1"), QVariant::fromValue(account)}});
        ASSERT_TRUE(page->waitForLoadForTesting());
        EXPECT_EQ(page->statusLabel()->text(), QString::fromLatin1(c.message));
        EXPECT_FALSE(page->isPageValid());
        wizard.actionPerformed(QStringLiteral("NEXT"));
        EXPECT_FALSE(wizard.leftThePage());
    }
}

TEST_F(HubCalPageTest, TheOtherSidesCalendarCannotBeChosenAgain) {
    server.answer("GET", listPath,
                  FakeAnswer::of(200, calendarInfos({{"Work", "/calendar/ann/work", "OWNER"}, {"Team", "/calendar/bob/team", "EDITOR"}}), "text/xml"));
    // The first side of a multi-sync already holds Team; its key has no suffix even though this
    // page has index 2.
    auto firstSide = std::make_shared<BrCalendar>();
    firstSide->getSyncSources().append(std::make_shared<SyncSource>(QStringLiteral("Team"), QStringLiteral("/calendar/bob/team")));
    auto* page = new HubCalPage(2);
    test::PageWizard wizard(page, {{QStringLiteral("brelvo.account.2"), QVariant::fromValue(account)},
                                   {QStringLiteral("calendar.multisync.first_source"), QVariant::fromValue(firstSide)}});
    ASSERT_TRUE(page->waitForLoadForTesting());
    EXPECT_EQ(test::listRows(page->calendarList()), (QStringList{"Team", "Work"}));
    // Team stays listed but cannot be chosen.
    EXPECT_EQ(test::listRows(page->calendarList(), true), QStringList{"Work"});
}

TEST_F(HubCalPageTest, CreateChoiceLeadsOnWithoutACalendar) {
    server.answer("GET", listPath, FakeAnswer::of(200, calendarInfos({{"Work", "/calendar/ann/work", "OWNER"}}), "text/xml"));
    auto* page = new HubCalPage(2);
    test::PageWizard wizard(page, {{QStringLiteral("brelvo.account.2"), QVariant::fromValue(account)}});
    // The create choice is valid without waiting for the list to load.
    page->createButton()->click();
    EXPECT_TRUE(page->isPageValid());
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(wizard.leftThePage());
    EXPECT_EQ(wizard.getValues().value(QStringLiteral("nav.hub_flow.2")).toString(), QStringLiteral("create"));
    EXPECT_FALSE(wizard.getValues().contains(QStringLiteral("hub.calendar_list.2")));
}

} // namespace
} // namespace brelvo
