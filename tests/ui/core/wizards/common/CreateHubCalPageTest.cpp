/*
 * Tests the page that creates a calendar on a Brelvo Hub. It runs against a fake Hub served by the
 * server from HubAccountFixture, which also supplies account. On NEXT the page PUTs to the create
 * URI built for the account's login and disables its fields while waiting. On a 201 reply it takes
 * the reply body as the new calendar's path and hands on a one-source HUB calendar, and the wizard
 * then moves on by itself. A refusal, a bad request or an unreachable host leaves the page showing
 * an error, with Next enabled for another try.
 */
#include "ui/core/wizards/common/CreateHubCalPage.h"

#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "core/util/UriPatternParser.h"
#include "support/FakeHttpServer.h"
#include "support/HubAccountFixture.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "support/PageWizard.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using test::FakeAnswer;

// The create-Hub-calendar page against a fake Hub on 127.0.0.1.
class CreateHubCalPageTest : public test::HubAccountFixture {
protected:
    // Counts only the PUTs to the create URI.
    int creations() const {
        int count = 0;
        for (const auto& request : server.requests())
            if (request.method == "PUT" && request.path == createPath) ++count;
        return count;
    }

    // The URI built for the fixture login with an empty second argument. It has to match the path
    // the page PUTs to.
    const QString createPath = UriPatternParser::buildCreateCalendarUri(QStringLiteral("ann@example.com"), QString());
};

TEST_F(CreateHubCalPageTest, NextCreatesTheCalendarOnTheHubAndMovesOnByItself) {
    server.answer("PUT", createPath, FakeAnswer::of(201, "/calendar/ann/new7\n"));
    auto* page = new CreateHubCalPage(1);
    // With index 1 the page reads the account from "brelvo.account.1" and hands the result on as
    // "hub.calendar_list.1".
    test::PageWizard wizard(page, {{QStringLiteral("brelvo.account.1"), QVariant::fromValue(account)}});
    QTest::keyClicks(page->nameField(), QStringLiteral(" Trips "));
    QTest::keyClicks(page->descriptionField(), QStringLiteral("Where we go"));
    EXPECT_TRUE(wizard.nextButton()->isEnabled());

    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_FALSE(wizard.leftThePage());
    EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("We are creating your Brelvo Hub calendar..."));
    EXPECT_FALSE(page->nameField()->isEnabled());
    ASSERT_TRUE(page->waitForCreationForTesting());
    ASSERT_TRUE(wizard.leftThePage());

    ASSERT_EQ(creations(), 1);
    const QByteArray body = server.lastRequest().body;
    EXPECT_TRUE(body.contains(" Trips ")) << "the name is sent as typed";
    EXPECT_TRUE(body.contains("Where we go"));
    const auto list = wizard.getValues().value(QStringLiteral("hub.calendar_list.1")).value<WizardCalendarList>();
    ASSERT_EQ(list.size(), 1);
    ASSERT_EQ(list.first()->getSyncSources().size(), 1);
    const auto source = list.first()->getSyncSources().first();
    EXPECT_EQ(list.first()->getName(), QStringLiteral(" Trips "));
    // The trailing newline of the reply is dropped. The source is an OWNER HUB source that has
    // never been synchronized, with its last sync time at epoch 0.
    EXPECT_EQ(source->getSource(), QStringLiteral("/calendar/ann/new7"));
    EXPECT_EQ(source->getCalendarType(), CalendarType::HUB);
    EXPECT_EQ(source->getAccessLevel(), AccessLevel::OWNER);
    EXPECT_EQ(source->getAccount()->getLogin(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(source->getLastSynchronizedDate().toMSecsSinceEpoch(), 0);
}

TEST_F(CreateHubCalPageTest, AFailedCreationShowsTheErrorAndAllowsARetry) {
    struct Case {
        const char* name;
        FakeAnswer answer;
        bool deadServer;
    } cases[] = {
        {"refused", FakeAnswer::of(403, "forbidden"), false},
        {"bad request", FakeAnswer::of(400, "bad"), false},
        {"dead server", FakeAnswer::of(201, "/calendar/x"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.answer("PUT", createPath, c.answer);
        // In the dead-server case hub.host points at a closed URL, so the 201 answer is never
        // reached.
        Endpoints::setForTesting(QStringLiteral("hub.host"), c.deadServer ? test::FakeHttpServer::closedUrl() : server.url());
        auto* page = new CreateHubCalPage(0);
        test::PageWizard wizard(page, {{QStringLiteral("brelvo.account"), QVariant::fromValue(account)}});
        QTest::keyClicks(page->nameField(), QStringLiteral("Trips"));
        wizard.actionPerformed(QStringLiteral("NEXT"));
        ASSERT_TRUE(page->waitForCreationForTesting());
        EXPECT_FALSE(wizard.leftThePage());
        EXPECT_EQ(page->statusLabel()->text(), QStringLiteral("It was not possible to create a new Hub calendar."));
        EXPECT_TRUE(page->nameField()->isEnabled());
        EXPECT_TRUE(wizard.nextButton()->isEnabled()) << "Next retries";
        EXPECT_TRUE(wizard.getValues().value(QStringLiteral("hub.calendar_list")).value<WizardCalendarList>().isEmpty());
    }
}

TEST_F(CreateHubCalPageTest, OnlyANameOfMoreThanBlanksMakesThePageUsable) {
    CreateHubCalPage page(0);
    test::RecordingPageListener events;
    page.addPageListener(&events);
    page.setValues({});
    QTest::keyClicks(page.nameField(), QStringLiteral("   "));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_INVALID"));
    QTest::keyClicks(page.descriptionField(), QStringLiteral("text"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_INVALID"));
    QTest::keyClicks(page.nameField(), QStringLiteral("x"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_VALID"));
    // The listener already heard PAGE_VALID, but isPageValid stays false until the Hub has created
    // the calendar.
    EXPECT_FALSE(page.isPageValid()) << "valid only once the Hub created the calendar";
}

} // namespace
} // namespace brelvo
