/*
 * Tests three share-wizard pages. The finish page's message names one connector, picked from the
 * wizard values by the calendar kind. The start page shows the calendar's name and its learn-more
 * link opens the Hub home page. The publishing page of the new-connector wizard uploads its first
 * Outlook connector under the chosen name, once only. The fixture supplies cipher settings and a
 * fresh store, and TearDown resets the endpoints because the publishing test points hub.host at a
 * local server.
 */
#include "UI/wizards/share/ShareFinishPage.h"

#include "UI/wizards/share/SharePublishingPage.h"
#include "UI/wizards/share/ShareStartPage.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/business/BCalendar.h"
#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/RecordingUrlOpener.h"
#include "support/StoreFixture.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvLabel.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// A fresh calendar that has not been saved.
std::shared_ptr<BrCalendar> named(const QString& name) { return std::make_shared<BrCalendar>(name); }

class SharePagesTest : public ::testing::Test {
protected:
    void TearDown() override { Endpoints::resetForTesting(); }
    test::CipherSettings cipher;
    test::StoreFixture store;
};

TEST_F(SharePagesTest, FinishPageNamesTheConnectorTheWizardPublished) {
    // The same three lists serve every case; which name the page shows depends on
    // nav.calendar_type, as the cases below trace.
    const WizardValues lists{{QStringLiteral("outlook.calendar_list"), QVariant::fromValue(WizardCalendarList{named("Outlook one"), named("Outlook two")})},
                             {QStringLiteral("google.calendar_list"), QVariant::fromValue(WizardCalendarList{named("Google one")})},
                             {QStringLiteral("calendar"), QVariant::fromValue(named(QStringLiteral("Work & play")))}};
    const struct {
        const char* kind;
        // Only the empty-kind case leaves calendar.name out, so its shown name comes from the
        // calendar value, HTML-escaped: "Work & play" becomes "Work &amp; play".
        const char* calendarName; // nullptr: key absent
        QString shown;
    } cases[] = {
        {"hub_outlook", "Typed", QStringLiteral("Outlook one")},
        {"hub_google", "Typed", QStringLiteral("Google one")},
        {"hub_appleical", "Typed", QStringLiteral("Typed")},
        {"", nullptr, QStringLiteral("Work &amp; play")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Copies the shared lists so each case starts from the same values and only adds its own
        // keys.
        WizardValues values = lists;
        values.insert(QStringLiteral("nav.calendar_type"), QString::fromLatin1(c.kind));
        if (c.calendarName) values.insert(QStringLiteral("calendar.name"), QString::fromLatin1(c.calendarName));
        ShareFinishPage page;
        page.setValues(values);
        EXPECT_EQ(page.explainLabel()->text(), QStringLiteral("<html>Your connector, <b>") + c.shown +
                                                   QStringLiteral("</b>, has been successfully published to Brelvo Hub - calendar sharing.</html>"));
        // The finish page always asks to open permissions and to sync now, is the last page and
        // allows no going back.
        EXPECT_EQ(page.getValues(), (WizardValues{{QStringLiteral("user.open_permissions"), true}, {QStringLiteral("user.sync_now"), true}}));
        EXPECT_TRUE(page.isLastPage());
        EXPECT_FALSE(page.isCanPrevious());
    }
}

// The label shows the calendar's name with a full stop; with no calendar value it shows "null.".
// The learn-more click reaches the recording opener, which keeps the URL instead of starting a
// browser.
TEST_F(SharePagesTest, StartPageNamesTheConnectorAndLinksToTheHubHomePage) {
    test::ScopedRecordingUrlOpener browser;
    ShareStartPage page;
    page.setValues({{QStringLiteral("calendar"), QVariant::fromValue(named(QStringLiteral("Work")))}});
    EXPECT_EQ(page.calendarNameLabel()->text(), QStringLiteral("Work."));
    page.setValues({});
    EXPECT_EQ(page.calendarNameLabel()->text(), QStringLiteral("null."));
    QTest::mouseClick(page.learnMoreLabel(), Qt::LeftButton);
    EXPECT_EQ(browser.opened(), QStringList{URLFactory(URLFactory::HUB_HOME).getURL()});
    EXPECT_TRUE(browser.opened().first().endsWith(QStringLiteral("/hub/index.do")));
}

// Only the first entry of the Outlook list is published: it takes the typed name, while its new
// HUB source keeps its old name Desk and the path the server returned.
TEST_F(SharePagesTest, PublishingPageOfTheNewConnectorWizardPublishesItsFirstOutlookConnectorUnderTheChosenName) {
    test::FakeHttpServer server;
    server.answer("PUT", QStringLiteral("/user/ann/createCalendar/"), test::FakeAnswer::of(201, "/cal/ann/desk"));
    Endpoints::setForTesting(QStringLiteral("hub.host"), server.url());
    auto first = named(QStringLiteral("Desk"));
    BCalendar::getInstance().saveCalendar(first);
    auto account = std::make_shared<Account>(QStringLiteral("ann"), QStringLiteral("pw"));
    // Built with true, the new-connector wizard's mode, in which getValues(1) starts the upload.
    SharePublishingPage page(true);
    page.setValues({{QStringLiteral("nav.calendar_type"), QStringLiteral("hub_outlook")},
                    {QStringLiteral("outlook.calendar_list"), QVariant::fromValue(WizardCalendarList{first, named("Other")})},
                    {QStringLiteral("calendar.name"), QStringLiteral("Desk (shared)")},
                    {QStringLiteral("brelvo.account"), QVariant::fromValue(account)}});
    // The page stays invalid until an upload has succeeded.
    EXPECT_FALSE(page.isPageValid());
    // The returned values are ignored here; the call is what starts the upload.
    page.getValues(1);
    ASSERT_TRUE(page.waitForUploadForTesting());
    EXPECT_TRUE(page.isPageValid());
    EXPECT_EQ(first->getName(), QStringLiteral("Desk (shared)"));
    const auto hubSources = first->getSyncSources(CalendarType::HUB);
    ASSERT_EQ(hubSources.size(), 1);
    EXPECT_EQ(hubSources[0]->getName(), QStringLiteral("Desk"));
    EXPECT_EQ(hubSources[0]->getSource(), QStringLiteral("/cal/ann/desk"));
    // Searches the stored calendars by the new name to show the rename and its single HUB source
    // were persisted, not only changed in memory.
    bool stored = false;
    for (const auto& calendar : BCalendar::getInstance().loadCalendars())
        if (calendar->getName() == QStringLiteral("Desk (shared)")) stored = calendar->getSyncSources(CalendarType::HUB).size() == 1;
    EXPECT_TRUE(stored);
    // A second getValues(1) after success returns no values and sends nothing, so the server still
    // counts one request.
    EXPECT_EQ(page.getValues(1), WizardValues{}) << "no second upload after a successful one";
    EXPECT_EQ(server.requestCount(), 1);
}

} // namespace
} // namespace brelvo
