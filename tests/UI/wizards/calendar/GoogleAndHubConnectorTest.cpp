/*
 * Walks the new-connector wizard and the add-a-source wizard through the Google and Hub pages,
 * against a fake Google and a fake Hub on local HTTP servers, and then checks what the store
 * holds. GoogleWizardWalk is a fixture template shared by both wizard types: it sends analytics
 * and the online probe to a tracker server, installs the Google service pool, and leaves the
 * wizard pointer for the subclass to set. Each test scripts the answers by method and path before
 * walking, and pages that work in the background are awaited with their ForTesting waits before
 * the next step. HubCredentials stands in for the calendar manager so Hub sign-in succeeds for one
 * login only.
 */
#include "UI/wizards/calendar/CalendarWizard.h"

#include "UI/wizards/calendar/CalendarAddWizard.h"
#include "UI/wizards/calendar/CalendarConfirmationPage.h"
#include "UI/wizards/calendar/FinishPage.h"
#include "UI/wizards/calendar/StartNamePage.h"
#include "UI/wizards/calendar/StartPage.h"
#include "core/business/BAccount.h"
#include "core/business/BCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/google/GoogleServicePool.h"
#include "core/util/Endpoints.h"
#include "core/util/GoogleAccess.h"
#include "core/util/UriPatternParser.h"
#include "support/CipherSettings.h"
#include "support/FakeGoogleCalendar.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/MultiSourceSelectPage.h"
#include "ui/core/wizards/common/BrelvoAccountPage.h"
#include "ui/core/wizards/common/CreateGoogleCalendarPage.h"
#include "ui/core/wizards/common/CreateHubCalPage.h"
#include "ui/core/wizards/common/GoogleAccountPage.h"
#include "ui/core/wizards/common/GooglePage.h"
#include "ui/core/wizards/common/HubCalPage.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using test::FakeAnswer;

const QString GOOGLE_LOGIN = QStringLiteral("ada@example.org");
const QString GOOGLE_PASSWORD = QStringLiteral("pw");

// The maker's credential service is not part of this walk: one Hub pair is accepted.
class HubCredentials : public UICalendarMgr {
public:
    // True only for this exact user and password; any other pair fails the sign-in.
    bool validateBrelvoCredentials(const QString& user, const QString& password) override {
        return user == QStringLiteral("ann@example.com") && password == QStringLiteral("secret");
    }
};

// A wizard walked page by page over a fresh store, with a fake Google on 127.0.0.1 that
// knows GOOGLE_LOGIN. The test sets `wizard`.
template <class Wizard>
class GoogleWizardWalk : public ::testing::Test {
protected:
    // The online probe points at the tracker's root so the wizard sees itself as online.
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        Endpoints::setForTesting(QStringLiteral("analytics"), tracker.url());
        Endpoints::setForTesting(QStringLiteral("online.probe"), tracker.url(QStringLiteral("/")));
        GoogleServicePool::install();
    }
    // The wizard is reset first, then Google access is cleared with nullptr and the manager
    // factory reset; all of this runs before the fixture's members, including a registered
    // HubCredentials, are destroyed.
    void TearDown() override {
        Wizard::resetForTesting();
        GoogleAccess::install(nullptr);
        ManagerFactory::resetForTesting();
        UIAnalyticsController::resetForTesting();
    }
    // Pending events are processed first so signals that enable Next are handled before it is
    // checked.
    void next() {
        QApplication::processEvents();
        ASSERT_TRUE(wizard->nextButton()->isEnabled()) << "Next is off on the current page";
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
    }
    // dynamic_cast yields nullptr when the current page is of another type, which callers assert
    // against.
    template <class Page>
    Page* current() {
        return dynamic_cast<Page*>(wizard->getCurrentPage());
    }

    test::StoreFixture store;
    test::CipherSettings cipher;
    test::FakeHttpServer tracker;
    test::FakeHttpServer server;
    // Built on server, which is declared before it and so already exists.
    test::FakeGoogleCalendar google{server, GOOGLE_LOGIN, GOOGLE_PASSWORD};
    Wizard* wizard = nullptr;
};

// A two-sided connector of a browsed Google calendar and a new Hub calendar, through the
// new-connector wizard against a fake Google and a fake Hub on 127.0.0.1.
class GoogleAndHubConnectorTest : public GoogleWizardWalk<CalendarWizard> {
protected:
    // Hub requests go to the local hub server, and the HubCredentials member is registered as the
    // UI calendar manager before the wizard is fetched.
    void SetUp() override {
        GoogleWizardWalk::SetUp();
        Endpoints::setForTesting(QStringLiteral("hub.host"), hub.url());
        ManagerFactory::setUICalendarMgr(&calendars);
        wizard = CalendarWizard::getInstance();
    }
    // A new two-sided connector `name` up to the Google page of side one, signed in as
    // GOOGLE_LOGIN, with its calendars loaded.
    void walkToGooglePage(const QString& name, GooglePage*& page) {
        wizard->loadWizard();
        wizard->startPage()->button(QStringLiteral("multisync"))->click();
        next();
        wizard->startNamePage()->nameField()->setText(name);
        next();
        wizard->sourceSelectionPage(1)->button(QStringLiteral("google"))->click();
        next();
        auto* account = current<GoogleAccountPage>();
        ASSERT_TRUE(account);
        QTest::keyClicks(account->emailField()->lineEdit(), GOOGLE_LOGIN);
        QTest::keyClicks(account->passwordField(), GOOGLE_PASSWORD);
        next();
        ASSERT_TRUE(account->waitForCheckForTesting());
        page = current<GooglePage>();
        ASSERT_TRUE(page);
        ASSERT_TRUE(page->waitForLoadForTesting());
    }

    test::FakeHttpServer hub;
    HubCredentials calendars;
};

// One Google calendar, listed with owner access and an alternate link to work, is checked on side
// one; on side two a new Hub calendar is created under the saved Hub account.
TEST_F(GoogleAndHubConnectorTest, BrowsedGoogleCalendarAndNewHubCalendarBecomeOneConnector) {
    const QString work = server.url(QStringLiteral("/calendar/feeds/work/private/full"));
    server.answer("GET", QStringLiteral("/calendar/feeds/") + GOOGLE_LOGIN,
                  FakeAnswer::of(200, QStringLiteral("<feed xmlns='http://www.w3.org/2005/Atom' xmlns:gCal='http://schemas.google.com/gCal/2005'>"
                                                     "<entry><title>Work</title><gCal:accesslevel value='owner'/>"
                                                     "<link rel='alternate' type='application/atom+xml' href='%1'/></entry></feed>")
                                          .arg(work)
                                          .toUtf8()));
    // Saved beforehand so the Hub account page offers it without anything typed.
    Account hubAccount(QStringLiteral("ann@example.com"), QStringLiteral("secret"));
    hubAccount.setAccountType(AccountType::BRELVO);
    BAccount::getInstance().saveAccount(hubAccount);
    // The create request path comes from UriPatternParser; the 201 answer's body becomes the new
    // calendar's address, checked at the end.
    hub.answer("PUT", UriPatternParser::buildCreateCalendarUri(QStringLiteral("ann@example.com"), QString()), FakeAnswer::of(201, "/calendar/ann/trips"));

    // Side one: a Google account, then one of its calendars.
    GooglePage* googlePage = nullptr;
    ASSERT_NO_FATAL_FAILURE(walkToGooglePage(QStringLiteral("Work and trips"), googlePage));
    ASSERT_EQ(googlePage->calendarList()->count(), 1);
    googlePage->calendarList()->item(0)->setCheckState(Qt::Checked);
    next();

    // Side two: a Hub account, then a new Hub calendar.
    ASSERT_EQ(wizard->getCurrentPage(), wizard->sourceSelectionPage(2));
    wizard->sourceSelectionPage(2)->button(QStringLiteral("hub"))->click();
    next();
    auto* hubAccountPage = current<BrelvoAccountPage>();
    ASSERT_TRUE(hubAccountPage);
    // The stored Hub account is offered; Next checks it without anything typed.
    EXPECT_EQ(hubAccountPage->userField()->currentText(), QStringLiteral("ann@example.com"));
    next();
    ASSERT_TRUE(hubAccountPage->waitForCheckForTesting());
    auto* hubPage = current<HubCalPage>();
    ASSERT_TRUE(hubPage);
    hubPage->createButton()->click();
    next();
    auto* create = current<CreateHubCalPage>();
    ASSERT_TRUE(create);
    QTest::keyClicks(create->nameField(), QStringLiteral("Trips"));
    next();
    // Creation runs in the background; the summary is expected only after it ends.
    ASSERT_TRUE(create->waitForCreationForTesting());

    ASSERT_EQ(wizard->getCurrentPage(), wizard->confirmationPage(true));
    next();
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);

    // One connector holds one Google source with its account and one Hub source whose address is
    // the body of the PUT answer.
    const auto stored = BCalendar::getInstance().loadCalendars();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0]->getName(), QStringLiteral("Work and trips"));
    const auto googleSources = stored[0]->getSyncSources(CalendarType::GOOGLE);
    ASSERT_EQ(googleSources.size(), 1);
    EXPECT_EQ(googleSources[0]->getSource(), work);
    ASSERT_TRUE(googleSources[0]->getAccount());
    EXPECT_EQ(googleSources[0]->getAccount()->getLogin(), GOOGLE_LOGIN);
    const auto hubSources = stored[0]->getSyncSources(CalendarType::HUB);
    ASSERT_EQ(hubSources.size(), 1);
    EXPECT_EQ(hubSources[0]->getSource(), QStringLiteral("/calendar/ann/trips"));
    ASSERT_TRUE(hubSources[0]->getAccount());
    EXPECT_EQ(hubSources[0]->getAccount()->getLogin(), QStringLiteral("ann@example.com"));
}

// A Google calendar given by its address leads on to the other side like a browsed one,
// and Back returns to the Google page.
TEST_F(GoogleAndHubConnectorTest, GoogleCalendarGivenByAddressLeadsOnToTheOtherSide) {
    const QString feed = QStringLiteral("/calendar/feeds/shared/private/full");
    server.answer("GET", QStringLiteral("/calendar/feeds/") + GOOGLE_LOGIN, FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'/>"));
    server.answer("GET", feed,
                  FakeAnswer::of(200, "<feed xmlns='http://www.w3.org/2005/Atom'>"
                                      "<link rel='http://schemas.google.com/g/2005#post' type='application/atom+xml' href='x'/>"
                                      "<author><name>Bo</name><email>bo@example.org</email></author></feed>"));

    GooglePage* googlePage = nullptr;
    ASSERT_NO_FATAL_FAILURE(walkToGooglePage(QStringLiteral("Shared"), googlePage));
    googlePage->urlButton()->click();
    QTest::keyClicks(googlePage->urlField(), server.url(feed));
    next();

    ASSERT_EQ(wizard->getCurrentPage(), wizard->sourceSelectionPage(2));
    // The ".1" suffix of the key holds side one's chosen calendars.
    const auto chosen = wizard->getValues().value(QStringLiteral("google.calendar_list.1")).value<WizardCalendarList>();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first()->getSyncSources().first()->getSource(), server.url(feed));
    // Building the side-one source straight from the wizard's values must give the typed address
    // too.
    const auto side = CalendarWizard::createMultiSyncCalendarSource(QStringLiteral("google"), wizard->getValues(), 1);
    ASSERT_TRUE(side);
    EXPECT_EQ(side->getSource(), server.url(feed));

    QTest::mouseClick(wizard->backButton(), Qt::LeftButton);
    EXPECT_EQ(wizard->getCurrentPage(), googlePage);
}

// A new Google calendar added to an existing connector through the add-a-source wizard.
class NewGoogleCalendarSourceTest : public GoogleWizardWalk<CalendarAddWizard> {
protected:
    // A Google account is saved first so the add-a-source wizard offers it on its account page.
    void SetUp() override {
        GoogleWizardWalk::SetUp();
        Account account(GOOGLE_LOGIN, GOOGLE_PASSWORD);
        account.setAccountType(AccountType::GOOGLE);
        BAccount::getInstance().saveAccount(account);
        wizard = CalendarAddWizard::getInstance();
    }
    // Builds a calendar list with one owner entry per title, each linking to the feed path of the
    // lower-cased title; "Trips" gives /calendar/feeds/trips/private/full, the address checked at
    // the end.
    QByteArray list(const QStringList& titles) const {
        QByteArray xml = "<feed xmlns='http://www.w3.org/2005/Atom' xmlns:gCal='http://schemas.google.com/gCal/2005'>";
        for (const QString& title : titles)
            xml += QStringLiteral("<entry><title>%1</title><gCal:accesslevel value='owner'/>"
                                  "<link rel='alternate' type='application/atom+xml' href='%2'/></entry>")
                       .arg(title, server.url(QStringLiteral("/calendar/feeds/") + title.toLower() + QStringLiteral("/private/full")))
                       .toUtf8();
        return xml + "</feed>";
    }
};

// An existing connector with one read-only iCalendar source gets a newly created Google calendar;
// the result must keep the iCalendar source and add exactly one Google source.
TEST_F(NewGoogleCalendarSourceTest, CreatedGoogleCalendarJoinsTheConnector) {
    const auto work = test::WorkCalendar::save(store, QStringLiteral("Team feed"), QStringLiteral("http://feeds.example/team.ics"),
                                               CalendarType::ICAL, AccessLevel::READ);
    const QString listPath = QStringLiteral("/calendar/feeds/") + GOOGLE_LOGIN;
    // Browsing, then before and after the creation.
    server.answerSequence("GET", listPath, {FakeAnswer::of(200, list({"Work"})), FakeAnswer::of(200, list({"Work"})),
                                            FakeAnswer::of(200, list({"Work", "Trips"}))});
    server.answer("POST", listPath + QStringLiteral("/owncalendars/full"), FakeAnswer::of(201, "<entry xmlns='http://www.w3.org/2005/Atom'/>"));

    // The add wizard is opened for the saved connector, which Finish then updates in place.
    wizard->loadWizard(work.calendar);
    wizard->startPage()->button(QStringLiteral("google"))->click();
    next();
    auto* account = current<GoogleAccountPage>();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->emailField()->currentText(), GOOGLE_LOGIN) << "the stored account is offered";
    next();
    ASSERT_TRUE(account->waitForCheckForTesting());
    auto* googlePage = current<GooglePage>();
    ASSERT_TRUE(googlePage);
    ASSERT_TRUE(googlePage->waitForLoadForTesting());
    googlePage->createButton()->click();
    next();
    auto* create = current<CreateGoogleCalendarPage>();
    ASSERT_TRUE(create);
    QTest::keyClicks(create->nameField(), QStringLiteral("Trips"));
    next();
    ASSERT_TRUE(create->waitForCreationForTesting());
    ASSERT_EQ(wizard->getCurrentPage(), wizard->confirmationPage());
    next();
    QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);

    // The updated connector is found by its primary key among all stored calendars.
    std::shared_ptr<BrCalendar> stored;
    for (const auto& c : BCalendar::getInstance().loadCalendars())
        if (c->getPrimaryKey() == work.calendar->getPrimaryKey()) stored = c;
    ASSERT_TRUE(stored);
    const auto googleSources = stored->getSyncSources(CalendarType::GOOGLE);
    ASSERT_EQ(googleSources.size(), 1);
    EXPECT_EQ(googleSources[0]->getSource(), server.url(QStringLiteral("/calendar/feeds/trips/private/full")));
    EXPECT_EQ(googleSources[0]->getAccount()->getLogin(), GOOGLE_LOGIN);
    EXPECT_EQ(stored->getSyncSources(CalendarType::ICAL).size(), 1);
}

} // namespace
} // namespace brelvo
