/*
 * Drives the Google calendar page against a fake Google calendar list on a local FakeHttpServer.
 * calendarList builds the Atom feed the server answers with, and each test puts a page into a
 * PageWizard seeded with the values an account page hands on, waits for the list to load, then
 * ticks a calendar, takes the create choice or types an address and presses NEXT. The collected
 * values are read back under keys that carry the page index as a suffix when it is not 0.
 * Calendars saved through WorkCalendar stand for sources already in use, to see them greyed out or
 * refused.
 */
#include "ui/core/wizards/common/GooglePage.h"

#include "core/model/calendar/SyncSource.h"
#include "core/source/google/GoogleServicePool.h"
#include "core/util/Endpoints.h"
#include "core/util/GoogleAccess.h"
#include "support/CipherSettings.h"
#include "support/FakeGoogleCalendar.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "support/PageWizard.h"

#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

const QString LOGIN = QStringLiteral("ada@example.org");
const QString PASSWORD = QStringLiteral("pw");

// Builds an Atom feed with one entry per title and access level, each linking to
// /calendar/feeds/<lower-case title>/private/full on the server; for example "Team" links to
// /calendar/feeds/team/private/full, the address the first test stores as already in use.
QByteArray calendarList(const QList<QPair<QString, QString>>& calendars, const test::FakeHttpServer& server) {
    QByteArray xml = "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:gCal='http://schemas.google.com/gCal/2005'>";
    for (const auto& [title, level] : calendars)
        xml += QStringLiteral("<entry><title type='text'>%1</title><gCal:accesslevel value='%2'/>"
                              "<link rel='alternate' type='application/atom+xml' href='%3'/></entry>")
                   .arg(title, level, server.url(QStringLiteral("/calendar/feeds/") + title.toLower() + QStringLiteral("/private/full")))
                   .toUtf8();
    return xml + "</feed>";
}

// The calendar page against a fake Google calendar list on 127.0.0.1.
class GooglePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        GoogleServicePool::install();
        account->setAccountType(AccountType::GOOGLE);
    }
    void TearDown() override {
        GoogleAccess::install(nullptr);
        ManagerFactory::resetForTesting();
    }
    // What the account page hands on for a Google side paired with an Outlook one.
    WizardValues pairedValues() const {
        return {{QStringLiteral("google.account"), QVariant::fromValue(account)},
                {QStringLiteral("layout.google.only_url"), false},
                {QStringLiteral("nav.google_account_selection"), QStringLiteral("private")},
                {QStringLiteral("nav.calendar_type"), QStringLiteral("outlook_google")},
                {QStringLiteral("nav.outlook.in_sync"), true}};
    }

    test::StoreFixture store;
    test::CipherSettings cipher;
    test::FakeHttpServer server;
    test::FakeGoogleCalendar google{server, LOGIN, PASSWORD};
    std::shared_ptr<Account> account = std::make_shared<Account>(LOGIN, PASSWORD);
    const QString listPath = QStringLiteral("/calendar/feeds/") + LOGIN;
};

TEST_F(GooglePageTest, BrowsingListsTheWritableCalendarsAndGreysOutThoseInUse) {
    // Worked example: Work is owner, Holidays read and Team editor; Holidays is dropped for being
    // read-only, the others appear as Team then Work, and Team cannot be chosen because its feed
    // address is stored below.
    server.answer("GET", listPath,
                  test::FakeAnswer::of(200, calendarList({{"Work", "owner"}, {"Holidays", "read"}, {"Team", "editor"}}, server)));
    test::WorkCalendar::save(store, QStringLiteral("Team"), server.url(QStringLiteral("/calendar/feeds/team/private/full")),
                             CalendarType::GOOGLE, AccessLevel::EDITOR);
    auto* page = new GooglePage(0);
    test::PageWizard wizard(page, pairedValues());
    ASSERT_TRUE(page->waitForLoadForTesting());

    EXPECT_EQ(test::listRows(page->calendarList()), (QStringList{"Team", "Work"})) << "read-only calendars are not offered";
    // With true only Work is expected, since the stored Team row cannot be chosen.
    EXPECT_EQ(test::listRows(page->calendarList(), true), QStringList{"Work"});
    EXPECT_TRUE(page->statusLabel()->text().isEmpty());
    // The page is not valid until some row is ticked.
    EXPECT_FALSE(page->isPageValid());

    // Row 1 is Work, the only row that can be chosen.
    page->calendarList()->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(page->isPageValid());
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(wizard.leftThePage());
    const auto chosen = wizard.getValues().value(QStringLiteral("google.calendar_list")).value<WizardCalendarList>();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first()->getSyncSources().first()->getName(), QStringLiteral("Work"));
    // The chosen sync source carries the account handed in through pairedValues.
    EXPECT_EQ(chosen.first()->getSyncSources().first()->getAccount()->getLogin(), LOGIN);
    EXPECT_EQ(wizard.getValues().value(QStringLiteral("nav.google_flow")).toString(), QStringLiteral("browse"));
    // pairedValues sets nav.outlook.in_sync, and the Google side is expected to report itself in
    // sync as well.
    EXPECT_TRUE(wizard.getValues().value(QStringLiteral("nav.google.in_sync")).toBool());
}

TEST_F(GooglePageTest, ListFailuresLeaveThePageInvalidWithTheirMessage) {
    // An empty list and a list of only read-only calendars both leave no rows, but only the empty
    // list shows a message; a server error and unparsable XML share one message.
    struct Case {
        const char* name;
        test::FakeAnswer answer;
        const char* message;
    } cases[] = {
        {"no calendars", test::FakeAnswer::of(200, calendarList({}, server)), "No calendars available."},
        {"only read-only calendars", test::FakeAnswer::of(200, calendarList({{"Holidays", "read"}}, server)), ""},
        {"server failure", test::FakeAnswer::of(500, "oops"), "Error communicating with Google Calendar."},
        {"malformed answer", test::FakeAnswer::of(200, "<feed><entry>"), "Error communicating with Google Calendar."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the answer on the list path before a new page loads it.
        server.answer("GET", listPath, c.answer);
        auto* page = new GooglePage(0);
        test::PageWizard wizard(page, pairedValues());
        ASSERT_TRUE(page->waitForLoadForTesting());
        EXPECT_EQ(page->statusLabel()->text(), QString::fromLatin1(c.message));
        EXPECT_EQ(page->calendarList()->count(), 0);
        wizard.actionPerformed(QStringLiteral("NEXT"));
        EXPECT_FALSE(wizard.leftThePage());
    }
}

TEST_F(GooglePageTest, CreateChoiceLeadsOnWithTheCreateFlow) {
    server.answer("GET", listPath, test::FakeAnswer::of(200, calendarList({{"Work", "owner"}}, server)));
    // Index 2, so every key read back ends in ".2"; the create choice does not need the list, so
    // the test does not wait for it to load.
    auto* page = new GooglePage(2);
    test::PageWizard wizard(page, pairedValues());
    page->createButton()->click();
    EXPECT_TRUE(page->isPageValid());
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(wizard.leftThePage());
    EXPECT_EQ(wizard.getValues().value(QStringLiteral("nav.google_flow.2")).toString(), QStringLiteral("create"));
    EXPECT_EQ(wizard.getValues().value(QStringLiteral("layout.google_type.2")).toString(), QStringLiteral("create"));
    // Choosing create hands on no calendar list.
    EXPECT_FALSE(wizard.getValues().contains(QStringLiteral("google.calendar_list.2")));
}

// Worked examples of typed addresses: a 404 is an invalid location, a feed without the post link
// is read-only, a feed with it is writable, and a writable feed whose address is already stored is
// refused; the iCalendar address /calendar/ical/shared/private/basic.ics is rewritten to
// /calendar/feeds/shared/private/basic.
TEST_F(GooglePageTest, AddressIsRewrittenAndCheckedForAccessAndUse) {
    const QString feed = QStringLiteral("/calendar/feeds/shared/private/full");
    // This post link is the only thing that sets the writable answers apart from the read-only
    // one; both carry the author block.
    const QByteArray post = "<link rel='http://schemas.google.com/g/2005#post' type='application/atom+xml' href='x'/>";
    const QByteArray other = "<author><name>Bo</name><email>bo@example.org</email></author>";
    struct Case {
        const char* name;
        QString typed;
        test::FakeAnswer answer;
        bool stored;
        const char* message;
        bool accepted;
    } cases[] = {
        {"unknown calendar", server.url(feed), test::FakeAnswer::of(404, "gone"), false, "Invalid calendar location.", false},
        {"read only", server.url(feed), test::FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + other + "</feed>"), false,
         "You do not have full read/write access to this calendar.", false},
        {"writable, from its iCalendar address", server.url(QStringLiteral("/calendar/ical/shared/private/basic.ics")),
         test::FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + post + other + "</feed>"), false, "", true},
        // Last: the source stays stored.
        {"already a source", server.url(feed), test::FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>" + post + other + "</feed>"),
         true, "A sync source in Brelvo exists with this URL.", false},
    };
    // An empty calendar list, so the page loads with nothing to browse and the address choice is
    // what gets tested.
    server.answer("GET", listPath, test::FakeAnswer::of(200, calendarList({}, server)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stored) test::WorkCalendar::save(store, QStringLiteral("Shared"), server.url(feed), CalendarType::GOOGLE, AccessLevel::EDITOR);
        server.answer("GET", feed, c.answer);
        // The same answer is served on /private/basic, the form the iCalendar address is rewritten
        // into.
        server.answer("GET", QStringLiteral("/calendar/feeds/shared/private/basic"), c.answer);
        // A Google side of its own (not paired) offers the address choice.
        auto* page = new GooglePage(0);
        test::PageWizard wizard(page, {{QStringLiteral("google.account"), QVariant::fromValue(account)},
                                       {QStringLiteral("layout.google.only_url"), false}});
        page->waitForLoadForTesting();
        page->urlButton()->click();
        page->urlField()->setText(c.typed);
        wizard.actionPerformed(QStringLiteral("NEXT"));
        EXPECT_EQ(page->statusLabel()->text(), QString::fromLatin1(c.message));
        // Refused addresses must leave the page invalid; the accepted case is checked through the
        // values read below.
        EXPECT_FALSE(page->isPageValid() && !c.accepted);
        if (!c.accepted) continue;
        // After NEXT the field shows the rewritten feed address, not the one typed.
        EXPECT_EQ(page->urlField()->text(), server.url(QStringLiteral("/calendar/feeds/shared/private/basic")));
        const auto list = wizard.getValues().value(QStringLiteral("google.calendar_list")).value<WizardCalendarList>();
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list.first()->getSyncSources().first()->getCalendarType(), CalendarType::GOOGLE);
        // A typed address is recorded as the private_url flow.
        EXPECT_EQ(wizard.getValues().value(QStringLiteral("nav.google_flow")).toString(), QStringLiteral("private_url"));
    }
}

} // namespace
} // namespace brelvo
