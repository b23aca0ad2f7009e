/*
 * Tests the page that creates a new Google calendar. It runs against FakeGoogleCalendar on a local
 * FakeHttpServer, which serves sign-in, the calendar list at listPath and the own-calendars feed
 * where new calendars are POSTed. On NEXT the page disables its fields and shows a progress
 * message. It signs in with the account from google.account, posts the new calendar, and reads the
 * list again expecting the new title. The wizard leaves the page only after all of that succeeds.
 * A failure keeps the page, re-enables the fields and lets NEXT try again. Tests wait with
 * waitForCreationForTesting and count POSTs with creations().
 */
#include "ui/core/wizards/common/CreateGoogleCalendarPage.h"

#include "core/model/calendar/SyncSource.h"
#include "core/source/google/GoogleServicePool.h"
#include "core/util/CalendarColor.h"
#include "core/util/GoogleAccess.h"
#include "support/CipherSettings.h"
#include "support/FakeGoogleCalendar.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "support/PageWizard.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using test::FakeAnswer;

const QString LOGIN = QStringLiteral("ada@example.org");
const QString PASSWORD = QStringLiteral("pw");

// The create page against a fake Google (sign-in, calendar list, own-calendars feed).
class CreateGoogleCalendarPageTest : public ::testing::Test {
protected:
    // Installs the Google service pool for each test. TearDown clears GoogleAccess and the manager
    // factory.
    void SetUp() override { GoogleServicePool::install(); }
    void TearDown() override {
        GoogleAccess::install(nullptr);
        ManagerFactory::resetForTesting();
    }
    // Builds an Atom feed with one owner entry per title, each linked to its own feed on the fake
    // server. For example, "Trips" links to /calendar/feeds/trips/private/full.
    QByteArray calendarList(const QStringList& titles) const {
        QByteArray xml = "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:gCal='http://schemas.google.com/gCal/2005'>";
        for (const QString& title : titles)
            xml += QStringLiteral("<entry><title type='text'>%1</title><gCal:accesslevel value='owner'/>"
                                  "<link rel='alternate' type='application/atom+xml' href='%2'/></entry>")
                       .arg(title, server.url(QStringLiteral("/calendar/feeds/") + title.toLower() + QStringLiteral("/private/full")))
                       .toUtf8();
        return xml + "</feed>";
    }
    // Counts only the POSTs to the own-calendars feed, ignoring sign-in and list GETs.
    QList<test::RecordedRequest> creations() const {
        QList<test::RecordedRequest> found;
        for (const auto& request : server.requests())
            if (request.method == "POST" && request.path == ownCalendars) found << request;
        return found;
    }
    // Gives the page a Google account with LOGIN and the given password. A password other than
    // PASSWORD makes the fake sign-in fail.
    test::PageWizard* wizardFor(CreateGoogleCalendarPage* page, const QString& password) {
        auto account = std::make_shared<Account>(LOGIN, password);
        account->setAccountType(AccountType::GOOGLE);
        return new test::PageWizard(page, {{QStringLiteral("google.account"), QVariant::fromValue(account)}});
    }

    test::StoreFixture store;
    test::CipherSettings cipher;
    test::FakeHttpServer server;
    test::FakeGoogleCalendar google{server, LOGIN, PASSWORD};
    const QString listPath = QStringLiteral("/calendar/feeds/") + LOGIN;
    const QString ownCalendars = listPath + QStringLiteral("/owncalendars/full");
};

TEST_F(CreateGoogleCalendarPageTest, NextCreatesTheCalendarAndHandsItOnAsTheChosenOne) {
    // The first list GET lacks Trips and the second includes it, so the lookup after creation
    // finds the new calendar.
    server.answerSequence("GET", listPath, {FakeAnswer::of(200, calendarList({"Work"})), FakeAnswer::of(200, calendarList({"Work", "Trips"}))});
    server.answer("POST", ownCalendars, FakeAnswer::of(201, "<entry xmlns='http://www.w3.org/2005/Atom'><title>Trips</title></entry>", "application/atom+xml"));
    auto* page = new CreateGoogleCalendarPage(0);
    std::unique_ptr<test::PageWizard> wizard(wizardFor(page, PASSWORD));
    QTest::keyClicks(page->nameField(), QStringLiteral("Trips"));
    QTest::keyClicks(page->descriptionField(), QStringLiteral("Holidays & travel"));
    QTest::keyClicks(page->locationField(), QStringLiteral("Berlin"));

    wizard->actionPerformed(QStringLiteral("NEXT"));
    // NEXT only starts the creation. The page is still current, shows the progress text and has
    // its name field disabled.
    EXPECT_FALSE(wizard->leftThePage());
    EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("We are creating a new Google Calendar."));
    EXPECT_FALSE(page->nameField()->isEnabled());
    ASSERT_TRUE(page->waitForCreationForTesting());
    ASSERT_TRUE(wizard->leftThePage());

    const auto posted = creations();
    ASSERT_EQ(posted.size(), 1);
    // The POST carries the token from the fake sign-in. The body escapes "&" as "&amp;", sends the
    // location and marks the calendar as not hidden.
    EXPECT_EQ(posted[0].header("Authorization"), QByteArray("GoogleLogin auth=") + test::FakeGoogleCalendar::TOKEN);
    for (const char* part : {">Trips</title>", ">Holidays &amp; travel</summary>", "valueString=\"Berlin\"", "hidden value=\"false\""})
        EXPECT_TRUE(posted[0].body.contains(part)) << part;
    const auto list = wizard->getValues().value(QStringLiteral("google.calendar_list")).value<WizardCalendarList>();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.first()->getName(), QStringLiteral("Trips"));
    // The handed-on calendar gets the red colour and keeps the signed-in account on its source.
    EXPECT_EQ(list.first()->getColor(), color(CalendarColor::RED));
    EXPECT_EQ(list.first()->getSyncSources().first()->getAccount()->getLogin(), LOGIN);
    EXPECT_EQ(wizard->getValues().value(QStringLiteral("layout.google_type")).toString(), QStringLiteral("created_for_sync"));
    EXPECT_EQ(wizard->getValues().value(QStringLiteral("google.create_cal.name")).toString(), QStringLiteral("Trips"));
}

TEST_F(CreateGoogleCalendarPageTest, AFailedCreationKeepsThePageWithTheError) {
    struct Case {
        const char* name;
        QString password;
        FakeAnswer created;
        int posts;
    } cases[] = {
        {"refused credentials", QStringLiteral("wrong"), FakeAnswer::of(201, "<entry xmlns='http://www.w3.org/2005/Atom'/>"), 0},
        {"Google fails", PASSWORD, FakeAnswer::of(500, "oops"), 1},
        {"new calendar not in the list", PASSWORD, FakeAnswer::of(201, "<entry xmlns='http://www.w3.org/2005/Atom'/>"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the recorded requests so creations() counts only this case. The answers
        // registered next replace the previous case's.
        server.clearRequests();
        server.answer("GET", listPath, FakeAnswer::of(200, calendarList({"Work"})));
        server.answer("POST", ownCalendars, c.created);
        auto* page = new CreateGoogleCalendarPage(0);
        std::unique_ptr<test::PageWizard> wizard(wizardFor(page, c.password));
        QTest::keyClicks(page->nameField(), QStringLiteral("Trips"));
        wizard->actionPerformed(QStringLiteral("NEXT"));
        ASSERT_TRUE(page->waitForCreationForTesting());
        EXPECT_FALSE(wizard->leftThePage());
        EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("It was not possible to create a new Google Calendar."));
        EXPECT_TRUE(page->nameField()->isEnabled());
        EXPECT_EQ(creations().size(), c.posts);
        EXPECT_FALSE(wizard->getValues().contains(QStringLiteral("google.calendar_list")));
    }
}

TEST_F(CreateGoogleCalendarPageTest, NextAfterAFailureTriesAgainAndMovesOnWhenItWorks) {
    server.answer("GET", listPath, FakeAnswer::of(200, calendarList({"Work"})));
    server.answer("POST", ownCalendars, FakeAnswer::of(503, "busy"));
    auto* page = new CreateGoogleCalendarPage(0);
    std::unique_ptr<test::PageWizard> wizard(wizardFor(page, PASSWORD));
    QTest::keyClicks(page->nameField(), QStringLiteral("Trips"));
    wizard->actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(page->waitForCreationForTesting());
    ASSERT_FALSE(wizard->leftThePage());

    // New answers replace the 503. The retry posts again, so two POSTs are recorded in total.
    server.answerSequence("GET", listPath, {FakeAnswer::of(200, calendarList({"Work"})), FakeAnswer::of(200, calendarList({"Work", "Trips"}))});
    server.answer("POST", ownCalendars, FakeAnswer::of(201, "<entry xmlns='http://www.w3.org/2005/Atom'/>"));
    wizard->actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(page->waitForCreationForTesting());
    EXPECT_TRUE(wizard->leftThePage());
    EXPECT_EQ(creations().size(), 2);
}

TEST_F(CreateGoogleCalendarPageTest, BlankNameKeepsThePageInvalid) {
    CreateGoogleCalendarPage page(0);
    test::RecordingPageListener events;
    page.addPageListener(&events);
    page.setValues({});
    // Blanks alone keep the page invalid, and filling the location does not help. Adding "a" gives
    // the name a non-blank character.
    QTest::keyClicks(page.nameField(), QStringLiteral("   "));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_INVALID"));
    QTest::keyClicks(page.locationField(), QStringLiteral("Berlin"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_INVALID"));
    QTest::keyClicks(page.nameField(), QStringLiteral("a"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_VALID"));
}

} // namespace
} // namespace brelvo
