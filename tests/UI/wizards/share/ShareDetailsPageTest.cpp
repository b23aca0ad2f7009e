/*
 * Tests the share-details wizard page: whether the share-as name makes the page valid as it is
 * typed, the values it hands on when it only collects texts, and what it sends and stores when it
 * publishes. Each fixture points the hub.host endpoint at a local HTTP server, installs its own
 * calendar manager, stores a calendar named Work and builds a Brelvo-type account. TearDown resets
 * both overrides so later tests see the defaults. The publishing tests enter values into a
 * two-page wizard, press NEXT, and wait for the upload. They then read the wizard's current page,
 * the body of the server's last request and the calendar reloaded from the store.
 */
#include "UI/wizards/share/ShareDetailsPage.h"

#include "UI/wizards/share/ShareNotice.h"
#include "core/business/BCalendar.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/hub/transform/HubDomUtil.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/PageWizard.h"
#include "support/StoreFixture.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/RvWizardController.h"

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// The page over a fresh store; its share form in a wizard of its own, publishing "Work"
// on a fake Hub.
class ShareDetailsPageTest : public ::testing::Test {
protected:
    // Two-page controller holding the page under test and an always-valid After panel, so a
    // successful NEXT has a page to move to and a failed one visibly stays put.
    class Wizard : public RvWizardController {
    public:
        Wizard() {
            // Links page to after; this is the move the publishing tests expect on success and
            // expect not to happen on a refused upload.
            addNavigationProperty(PageNavigationProperty(page, after));
            setContentPanel(page);
            setPageList({page, after});
        }
        // Keeps the values and hands them to the page, which is how the page learns the calendar
        // and account before NEXT is pressed.
        void enter(const WizardValues& values) {
            values_ = values;
            page->setValues(values_);
        }
        // Returns no values and is always valid, so it adds nothing to the wizard's values and
        // never blocks the move onto it.
        class After : public RvWizardPanel {
        public:
            WizardValues getValues() override { return {}; }
            bool isPageValid() override { return true; }
            void setValues(const WizardValues&) override {}
        };
        // Built with false, unlike the standalone page built with true in the form-only tests; in
        // this mode NEXT publishes to the Hub.
        ShareDetailsPage* page = new ShareDetailsPage(false);
        After* after = new After;
    };

    // The endpoint override comes first so any Hub address built later points at the local server;
    // work is saved through BCalendar so storedWork can find it in the store afterwards.
    void SetUp() override {
        Endpoints::setForTesting(QStringLiteral("hub.host"), server.url());
        ManagerFactory::setUICalendarMgr(&calendars);
        work = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        BCalendar::getInstance().saveCalendar(work);
        account = std::make_shared<Account>(QStringLiteral("ann"), QStringLiteral("pw"));
        account->setAccountType(AccountType::BRELVO);
    }
    // Both overrides are process-wide, so they are undone after every test.
    void TearDown() override {
        ManagerFactory::resetForTesting();
        Endpoints::resetForTesting();
    }
    // Reloads from the store rather than reusing work, so assertions see what was persisted; gives
    // nullptr when no stored calendar is named Work.
    std::shared_ptr<BrCalendar> storedWork() {
        for (const auto& calendar : BCalendar::getInstance().loadCalendars())
            if (calendar->getName() == QLatin1String("Work")) return calendar;
        return nullptr;
    }
    // The text of one element of the calendar document the Hub received last.
    QString sent(const char* element) {
        // A missing or unparsable body yields an empty string, so the comparison fails with a
        // readable value instead of dereferencing nothing.
        const auto document = HubDomUtil::parse(server.lastRequest().body);
        if (!document) return QString();
        return QString::fromUtf8(document->document_element().child("calendar").child(element).text().get());
    }

    // Members are built in declaration order, so the cipher settings exist before the store and
    // the server and are destroyed after them.
    test::CipherSettings cipher;
    test::StoreFixture store;
    test::FakeHttpServer server;
    UICalendarMgr calendars;
    std::shared_ptr<BrCalendar> work;
    std::shared_ptr<Account> account;
};

// Each case clears the field and types anew; only a name with some non-blank character is valid,
// so three spaces or a lone tab count as empty while "  x" and " Team " pass.
TEST_F(ShareDetailsPageTest, KeyReleaseFollowsWhetherTheNameHoldsMoreThanBlanks) {
    ShareDetailsPage page(true);
    test::RecordingPageListener events;
    page.addPageListener(&events);
    page.setValues({{QStringLiteral("calendar.name"), QString()}});
    const struct {
        const char* typed;
        bool valid;
    } cases[] = {{"   ", false}, {"  x", true}, {"\t", false}, {" Team ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        page.shareAsField()->clear();
        QTest::keyClicks(page.shareAsField(), QString::fromLatin1(c.typed));
        // Checks only the last command the page sent, since every keystroke may send one; what
        // counts is the state after the whole text is typed.
        EXPECT_EQ(events.commands.last(), QString::fromLatin1(c.valid ? "PAGE_VALID" : "PAGE_INVALID"));
        EXPECT_EQ(page.isPageValid(), c.valid);
    }
}

// In new-connector mode the page only collects texts: getValues(1) returns share_as and
// description exactly as typed, "<team>" unescaped, and starts no upload, while getValues(-1)
// returns both keys with empty strings.
TEST_F(ShareDetailsPageTest, NewConnectorFormHandsOnTheTextsWithoutPublishing) {
    ShareDetailsPage page(true);
    page.setValues({{QStringLiteral("calendar.name"), QStringLiteral("Team")}});
    EXPECT_EQ(page.shareAsField()->text(), QStringLiteral("Team"));
    QTest::keyClicks(page.descriptionField(), QStringLiteral("Our <team>"));
    const WizardValues expected{{QStringLiteral("calendar.share_as"), QStringLiteral("Team")},
                                {QStringLiteral("calendar.description"), QStringLiteral("Our <team>")}};
    EXPECT_EQ(page.getValues(1), expected);
    EXPECT_FALSE(page.isUploading());
    EXPECT_EQ(page.getValues(-1), (WizardValues{{QStringLiteral("calendar.share_as"), QString()}, {QStringLiteral("calendar.description"), QString()}}));
}

// Publishing sends the typed name and an HTML-escaped description, e.g. "<b>All</b> of us" goes
// out as "&lt;b&gt;All&lt;/b&gt; of us" while the field keeps the raw text, then moves to After
// and adds a shared HUB source to the stored Work.
TEST_F(ShareDetailsPageTest, PublishesUnderTheTypedNameWithTheDescriptionEscaped) {
    server.answer("PUT", QStringLiteral("/user/ann/createCalendar/"), test::FakeAnswer::of(201, "/cal/ann/team"));
    Wizard wizard;
    wizard.enter({{QStringLiteral("calendar"), QVariant::fromValue(work)}, {QStringLiteral("brelvo.account"), QVariant::fromValue(account)}});
    ShareDetailsPage* page = wizard.page;
    // Both labels and the share-as field are filled from the calendar and account entered, the
    // field starting as the calendar's own name.
    EXPECT_EQ(page->calendarNameLabel()->text(), QStringLiteral("Work"));
    EXPECT_EQ(page->accountNameLabel()->text(), QStringLiteral("ann"));
    EXPECT_EQ(page->shareAsField()->text(), QStringLiteral("Work"));
    page->shareAsField()->clear();
    QTest::keyClicks(page->shareAsField(), QStringLiteral("Team days"));
    QTest::keyClicks(page->descriptionField(), QStringLiteral("<b>All</b> of us"));

    // NEXT starts the upload; the cancel button is already hidden before the test waits for the
    // upload to end.
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_FALSE(wizard.cancelButton()->isVisible());
    ASSERT_TRUE(page->waitForUploadForTesting());
    EXPECT_EQ(wizard.getCurrentPage(), wizard.after);
    EXPECT_EQ(sent("calendarName"), QStringLiteral("Team days"));
    EXPECT_EQ(sent("calendarDescription"), QStringLiteral("&lt;b&gt;All&lt;/b&gt; of us"));
    EXPECT_EQ(page->descriptionField()->getText(), QStringLiteral("<b>All</b> of us"));

    const auto stored = storedWork();
    // The connector keeps the name Work; only its new HUB source carries the typed name and the
    // path the server returned.
    ASSERT_TRUE(stored) << "the connector keeps its own name";
    const auto hubSources = stored->getSyncSources(CalendarType::HUB);
    ASSERT_EQ(hubSources.size(), 1);
    EXPECT_EQ(hubSources[0]->getName(), QStringLiteral("Team days"));
    EXPECT_EQ(hubSources[0]->getSource(), QStringLiteral("/cal/ann/team"));
    EXPECT_TRUE(hubSources[0]->isShared());
    // After a successful publish, getValues(1) returns both keys empty.
    EXPECT_EQ(page->getValues(1), (WizardValues{{QStringLiteral("calendar.share_as"), QString()}, {QStringLiteral("calendar.description"), QString()}}));
}

// A 403 answer keeps the wizard on this page, shows a failure notice with the retry hint,
// re-enables Next, and adds no HUB source to either the stored Work or the in-memory one.
TEST_F(ShareDetailsPageTest, RefusedUploadShowsTheNoticeAndStoresNothing) {
    server.answer("PUT", QStringLiteral("/user/ann/createCalendar/"), test::FakeAnswer::of(403, ""));
    Wizard wizard;
    wizard.enter({{QStringLiteral("calendar"), QVariant::fromValue(work)}, {QStringLiteral("brelvo.account"), QVariant::fromValue(account)}});
    wizard.actionPerformed(QStringLiteral("NEXT"));
    ASSERT_TRUE(wizard.page->waitForUploadForTesting());
    EXPECT_EQ(wizard.getCurrentPage(), wizard.page);
    EXPECT_EQ(wizard.page->notifyLabel()->text(), QStringLiteral("Zovadivion error. Click \"Next\" to try again."));
    EXPECT_TRUE(ShareNotice::isFailure(wizard.page->notifyLabel()));
    EXPECT_TRUE(wizard.nextButton()->isEnabled());
    EXPECT_TRUE(storedWork()->getSyncSources(CalendarType::HUB).isEmpty());
    EXPECT_TRUE(work->getSyncSources(CalendarType::HUB).isEmpty());
}

} // namespace
} // namespace brelvo
