/*
 * Tests PublishFinishPage and SubscribeFinishPage, the finish pages that attach a Hub calendar
 * source to a connector. TwoPageWizard puts a trivial first page before the page under test and
 * moves to it in its constructor. It counts wizardComplete calls and copies the values as they
 * stand at that moment. A local FakeHttpServer acting as the Hub answers only PUT
 * /user/ann/createCalendar/, with a status the test sets and, on 201, a body holding the new
 * calendar's address; everything else gets 404. The handler reads createStatus under the same
 * mutex that setCreateStatus takes.
 */
#include "ui/core/wizards/share/PublishFinishPage.h"
#include "ui/core/wizards/share/SubscribeFinishPage.h"

#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/PageWizard.h"
#include "support/StoreFixture.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/wizards/RvWizardController.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <mutex>

namespace brelvo {
namespace {

using test::FakeAnswer;

// A first page that is always valid and hands no values, so the wizard can leave it at once.
class StartPage : public RvWizardPanel {
public:
    StartPage() { setIsFirstPage(true); }
    WizardValues getValues() override { return {}; }
    bool isPageValid() override { return true; }
    void setValues(const WizardValues&) override {}
};

// A first page, then the finish page under test.
class TwoPageWizard : public RvWizardController {
public:
    // Navigation goes from start to finish, the start page receives the values, and NEXT moves to
    // the finish page, so each test begins on the page under test.
    TwoPageWizard(RvWizardPanel* finish, const WizardValues& values) {
        values_ = values;
        addNavigationProperty(PageNavigationProperty(start, finish));
        start->setValues(values_);
        setContentPanel(start);
        setPageList({start, finish});
        setVisible(true);
        actionPerformed(QStringLiteral("NEXT"));
    }
    // values_ is copied when the wizard completes, so it includes what the finish page merged in,
    // such as "calendar".
    void wizardComplete() override {
        ++completed;
        completedWith = values_;
    }
    StartPage* start = new StartPage;
    int completed = 0;
    WizardValues completedWith;
};

// Every source starts as IMPORT with the address "address-" plus its name. This lets the tests see
// which sources a page switches to SYNC.
std::shared_ptr<SyncSource> source(const QString& name, CalendarType kind, bool shared = false) {
    auto s = std::make_shared<SyncSource>(name, QStringLiteral("address-") + name);
    s->setCalendarType(kind);
    s->setSyncType(SyncType::IMPORT);
    s->setShared(shared);
    return s;
}

// A fake Hub on 127.0.0.1 that creates calendars for "ann" with a scripted status.
class HubFinishPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Endpoints::setForTesting(QStringLiteral("hub.host"), hub.url());
        hub.setHandler([this](const test::RecordedRequest& request) {
            std::lock_guard<std::mutex> lock(mutex);
            if (request.method == "PUT" && request.path == QLatin1String("/user/ann/createCalendar/"))
                return FakeAnswer::of(createStatus, createStatus == 201 ? "/cal/ann/work" : "");
            return FakeAnswer::of(404, QByteArray());
        });
        account = std::make_shared<Account>(QStringLiteral("ann"), QStringLiteral("ann@example.org"), QStringLiteral("pw"));
        account->setAccountType(AccountType::BRELVO);
        work = std::make_shared<BrCalendar>(QStringLiteral("Work"));
        work->getSyncSources() << source(QStringLiteral("Team"), CalendarType::OUTLOOK)
                               << source(QStringLiteral("Shared"), CalendarType::HUB, true);
    }
    void TearDown() override { Endpoints::resetForTesting(); }
    void setCreateStatus(int status) {
        std::lock_guard<std::mutex> lock(mutex);
        createStatus = status;
    }

    test::CipherSettings cipher;
    test::StoreFixture store;
    test::FakeHttpServer hub;
    std::mutex mutex;
    int createStatus = 201;
    std::shared_ptr<Account> account;
    std::shared_ptr<BrCalendar> work;
    test::RecordingPageListener events;
};

TEST_F(HubFinishPagesTest, PublishRetriesAfterAFailureAndCompletesOnceWithTheSharedHubSource) {
    // The first create is refused with 403, so the first Finish fails.
    setCreateStatus(403);
    auto* page = new PublishFinishPage;
    page->addPageListener(&events);
    TwoPageWizard wizard(page, {{"brelvo.account", QVariant::fromValue(account)},
                                {"outlook.calendar_list", QVariant::fromValue(WizardCalendarList{work})}});
    ASSERT_EQ(wizard.getCurrentPage(), page);
    EXPECT_EQ(wizard.finishButton()->text(), QStringLiteral("Publish"));
    // The explanation names the connector's non-shared source, Team. Entering the page already
    // switched that source to SYNC.
    EXPECT_TRUE(page->explainLabel()->text().contains(QStringLiteral("<b>Team</b>")));
    EXPECT_EQ(work->getSyncSources()[0]->getSyncType(), SyncType::SYNC) << "the connector's own source syncs both ways";
    EXPECT_EQ(work->getSyncSources()[1]->getSyncType(), SyncType::IMPORT) << "a shared source keeps its direction";

    // Publishing starts on Finish. Cancel is off until the work ends.
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    EXPECT_FALSE(page->isCanCancel()) << "nothing can be cancelled while publishing";
    ASSERT_TRUE(page->waitForWorkForTesting());
    EXPECT_EQ(page->notifyLabel()->text(), QStringLiteral("Zovadivion error. Click \"Next\" to try again."));
    ASSERT_GE(events.commands.size(), 2);
    // On failure the page turns invalid and then valid again, so Finish works as a retry, and Back
    // and Cancel come back.
    EXPECT_EQ(events.commands.mid(events.commands.size() - 2), (QStringList{"PAGE_INVALID", "PAGE_VALID"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.backButton()->isEnabled() && wizard.cancelButton()->isEnabled(); }, 5000));
    EXPECT_TRUE(wizard.finishButton()->isEnabled());
    EXPECT_EQ(wizard.completed, 0);
    EXPECT_EQ(work->getSyncSources().size(), 2) << "a failed publish adds nothing";

    // The second try gets 201 and the address from the body.
    setCreateStatus(201);
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    ASSERT_TRUE(page->waitForWorkForTesting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.completed > 0; }, 5000));
    // The short wait lets a second completion show up if one were sent, so the count of 1 proves
    // the page completes only once.
    QTest::qWait(150);
    EXPECT_EQ(wizard.completed, 1);
    const auto published = wizard.completedWith.value("calendar").value<std::shared_ptr<BrCalendar>>();
    ASSERT_EQ(published, work);
    // The new source is added after the two existing ones. It takes the calendar's name, OWNER
    // access, SYNC, the shared flag and the wizard's account.
    ASSERT_EQ(work->getSyncSources().size(), 3);
    const auto hubSource = work->getSyncSources().last();
    EXPECT_EQ(hubSource->getCalendarType(), CalendarType::HUB);
    EXPECT_EQ(hubSource->getSource(), QStringLiteral("/cal/ann/work"));
    EXPECT_EQ(hubSource->getName(), QStringLiteral("Work"));
    EXPECT_EQ(hubSource->getAccessLevel(), AccessLevel::OWNER);
    EXPECT_EQ(hubSource->getSyncType(), SyncType::SYNC);
    EXPECT_TRUE(hubSource->isShared());
    EXPECT_EQ(hubSource->getAccount(), account);
    // One request for each Finish: the refused one and the accepted one.
    EXPECT_EQ(hub.requests().size(), 2);
}

TEST_F(HubFinishPagesTest, ConnectorIsTakenFromTheValuesByKindOfSource) {
    const auto boxes = source(QStringLiteral("Ann & Lee"), CalendarType::THIRTY_BOXES);
    auto allShared = std::make_shared<BrCalendar>(QStringLiteral("Shared only"));
    allShared->getSyncSources() << source(QStringLiteral("Hub"), CalendarType::HUB, true);
    // The page finds its connector under "calendar", "thirtyboxes.calendar" (a source, shown under
    // that source's name) or the first entry of "google.calendar_list". The shown name is
    // HTML-escaped, so "&" becomes "&amp;", and a calendar with only shared sources shows an empty
    // bold name.
    const struct {
        const char* name;
        WizardValues values;
        QString calendarName;
        QString shownName;
    } cases[] = {
        {"connector", {{"calendar", QVariant::fromValue(work)}}, "Work", "<b>Team</b>"},
        {"30Boxes source", {{"thirtyboxes.calendar", QVariant::fromValue(boxes)}}, "Ann & Lee", "<b>Ann &amp; Lee</b>"},
        {"Google list", {{"google.calendar_list", QVariant::fromValue(WizardCalendarList{work})}}, "Work", "<b>Team</b>"},
        {"only shared sources", {{"calendar", QVariant::fromValue(allShared)}}, "Shared only", "<b></b>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PublishFinishPage page;
        page.setValues(c.values);
        ASSERT_NE(page.calendar(), nullptr);
        EXPECT_EQ(page.calendar()->getName(), c.calendarName);
        EXPECT_TRUE(page.explainLabel()->text().contains(c.shownName)) << page.explainLabel()->text().toStdString();
        // getValues(0), the values for Back, is empty, so going back removes nothing.
        EXPECT_TRUE(page.getValues(0).isEmpty()) << "Back removes nothing";
    }
    // A shared source keeps its IMPORT direction even when it is the connector's only source.
    EXPECT_EQ(allShared->getSyncSources().first()->getSyncType(), SyncType::IMPORT);

    // Asking for the values before any work starts the work and gives nothing yet.
    PublishFinishPage page;
    page.setValues({{"calendar", QVariant::fromValue(work)}, {"brelvo.account", QVariant::fromValue(account)}});
    EXPECT_TRUE(page.getValues().isEmpty());
    ASSERT_TRUE(page.waitForWorkForTesting());
    EXPECT_EQ(page.getValues().keys(), QStringList{"calendar"});
}

TEST_F(HubFinishPagesTest, SubscribeBindsTheHubCalendarWithoutAskingTheHub) {
    const auto subscribed = source(QStringLiteral("Club"), CalendarType::HUB);
    auto* page = new SubscribeFinishPage;
    // Subscribing appends the given Hub source to the connector, renames it to the connector's
    // name and sets it to SYNC, without any request to the Hub.
    TwoPageWizard wizard(page, {{"calendar", QVariant::fromValue(work)}, {"subscribe.source", QVariant::fromValue(subscribed)}});
    EXPECT_EQ(wizard.finishButton()->text(), QStringLiteral("Subscribe"));
    QTest::mouseClick(wizard.finishButton(), Qt::LeftButton);
    ASSERT_TRUE(page->waitForWorkForTesting());
    EXPECT_TRUE(QTest::qWaitFor([&] { return wizard.completed == 1; }, 5000));
    ASSERT_EQ(work->getSyncSources().last(), subscribed);
    EXPECT_EQ(subscribed->getName(), QStringLiteral("Work"));
    EXPECT_EQ(subscribed->getSyncType(), SyncType::SYNC);
    EXPECT_TRUE(hub.requests().isEmpty());

    // Without a Hub calendar to subscribe to the page reports the failure and stays.
    auto* empty = new SubscribeFinishPage;
    empty->addPageListener(&events);
    // With no "subscribe.source" in the values, Finish fails with a retry message, turns invalid
    // then valid again, and never completes, even after the short wait.
    TwoPageWizard second(empty, {{"calendar", QVariant::fromValue(work)}});
    QTest::mouseClick(second.finishButton(), Qt::LeftButton);
    ASSERT_TRUE(empty->waitForWorkForTesting());
    EXPECT_EQ(empty->notifyLabel()->text(), QStringLiteral("The subscription failed. Click \"Subscribe\" to try again."));
    EXPECT_EQ(events.commands.mid(events.commands.size() - 2), (QStringList{"PAGE_INVALID", "PAGE_VALID"}));
    EXPECT_FALSE(empty->isCanFinish());
    QTest::qWait(150);
    EXPECT_EQ(second.completed, 0);
}

} // namespace
} // namespace brelvo
