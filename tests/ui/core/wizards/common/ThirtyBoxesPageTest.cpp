/*
 * Tests ThirtyBoxesPage, which takes a typed authentication string and, when the wizard presses
 * Next by calling getValues(1), checks it against 30Boxes in the background. On success it hands
 * back an account and a calendar source. The fixture points the thirtyboxes.api endpoint at a
 * local FakeThirtyBoxes server and sets an API key. enterAndCheck types the string, presses Next
 * and waits for the check. The page listener records the PAGE_VALID, PAGE_INVALID and NEXT_PAGE
 * commands the page sends. The refused cases are an unknown string, a failing service, and a
 * calendar already chosen on the other side or stored as a connector.
 */
#include "ui/core/wizards/common/ThirtyBoxesPage.h"

#include "core/business/BCalendar.h"
#include "core/model/Account.h"
#include "core/model/calendar/SyncSource.h"
#include "core/source/boxes/FakeThirtyBoxes.h"
#include "core/source/boxes/ThirtyBoxesService.h"
#include "core/util/Endpoints.h"
#include "core/util/InstallationProperties.h"
#include "support/CipherSettings.h"
#include "support/PageWizard.h"
#include "support/StoreFixture.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

using test::FakeAnswer;
using test::boxes::FakeThirtyBoxes;

// The page against a fake 30Boxes on 127.0.0.1 that knows the string "TOKEN".
class ThirtyBoxesPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallationProperties::setForTesting(QStringLiteral("thirtyboxes.api_key"), QStringLiteral("APPKEY"));
        Endpoints::setForTesting(QStringLiteral("thirtyboxes.api"), boxes.server.url());
    }
    void TearDown() override {
        Endpoints::resetForTesting();
        InstallationProperties::resetForTesting();
    }
    // Types the string and presses Next as the wizard does; returns what Next merged.
    WizardValues enterAndCheck(ThirtyBoxesPage& page, const QString& typed) {
        QTest::keyClicks(page.authenticationField(), typed);
        const WizardValues merged = page.getValues(1);
        EXPECT_TRUE(page.waitForCheckForTesting());
        return merged;
    }
    // The account and calendar of "TOKEN" stored as a connector.
    void storeConnectorOfToken() {
        auto account = ThirtyBoxesService::getThirtyBoxesAccount(QStringLiteral("TOKEN"));
        ASSERT_NE(account, nullptr);
        UIContactMgr::getInstance().saveAccount(*account);
        auto source = std::make_shared<SyncSource>();
        source->setCalendarType(CalendarType::THIRTY_BOXES);
        ThirtyBoxesService(account).zovadivCalendar(source);
        auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Boxes"));
        calendar->getSyncSources().append(source);
        BCalendar::getInstance().saveCalendar(calendar);
    }

    test::CipherSettings cipher;
    test::StoreFixture store;
    FakeThirtyBoxes boxes;
    test::RecordingPageListener events;
};

TEST_F(ThirtyBoxesPageTest, TrimmedStringGivesAccountAndCalendarAndMovesTheWizardOn) {
    ThirtyBoxesPage page(0);
    page.addPageListener(&events);
    // With an empty field, setValues alone makes the page send PAGE_INVALID.
    page.setValues({});
    EXPECT_EQ(events.commands, QStringList{"PAGE_INVALID"}) << "an empty field";
    EXPECT_FALSE(page.isPageValid());

    events.commands.clear();
    // Leading and trailing spaces are trimmed before the check, as the recorded request parameter
    // shows: the server receives "TOKEN".
    enterAndCheck(page, QStringLiteral("  TOKEN  "));
    // Typing makes Next usable; Next makes it unusable while the check runs; the check
    // moves the wizard on.
    ASSERT_GE(events.commands.size(), 3);
    EXPECT_EQ(events.commands.mid(events.commands.size() - 3), (QStringList{"PAGE_VALID", "PAGE_INVALID", "NEXT_PAGE"}));
    EXPECT_TRUE(page.isPageValid());
    ASSERT_FALSE(boxes.calls("user.GetAllInfo").isEmpty());
    EXPECT_EQ(boxes.calls("user.GetAllInfo").first().params.value("authorizedUserToken"), QStringLiteral("TOKEN"));

    // The request count is taken here so that the second Next can be shown to reuse the earlier
    // result instead of asking the server again.
    const int asked = boxes.server.requests().size();
    const WizardValues values = page.getValues(1);
    EXPECT_EQ(boxes.server.requests().size(), asked) << "a checked string is not asked again";
    const auto account = values.value("thirtyboxes.account").value<std::shared_ptr<Account>>();
    const auto source = values.value("thirtyboxes.calendar").value<std::shared_ptr<SyncSource>>();
    ASSERT_NE(account, nullptr);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(account->getAccountType(), AccountType::THIRTY_BOXES);
    EXPECT_EQ(account->getLogin(), QStringLiteral("ann@example.org"));
    // The account keeps the authentication string itself as its password.
    EXPECT_EQ(account->getPassword(), QStringLiteral("TOKEN"));
    EXPECT_EQ(source->getCalendarType(), CalendarType::THIRTY_BOXES);
    EXPECT_EQ(source->getSource(), QStringLiteral("30bx-ann@example.org"));
    EXPECT_EQ(source->getAccessLevel(), AccessLevel::OWNER);
    EXPECT_EQ(source->getAccount(), account);

    const WizardValues owned = page.getValues(-1);
    EXPECT_EQ(owned.keys(), (QStringList{"thirtyboxes.account", "thirtyboxes.calendar"}));
}

TEST_F(ThirtyBoxesPageTest, RefusedStringsKeepThePageWithTheirReason) {
    struct Case {
        const char* name;
        const char* typed;
        int index;
        bool serviceDown;
        bool storedAlready;
        bool otherSide;
        const char* message;
    };
    // Each case sets up one reason for refusal. Index 2 with otherSide puts the same calendar
    // under the first side's key "thirtyboxes.calendar.1", and a failing service gives the same
    // message as an unknown string.
    const Case cases[] = {
        {"unknown string", "WRONG", 0, false, false, false, "Invalid authentication string."},
        {"30Boxes down", "TOKEN", 0, true, false, false, "Invalid authentication string."},
        {"calendar of the first side", "TOKEN", 2, false, false, true, "This calendar already exists in Brelvo Calendar."},
        {"calendar of a stored connector", "TOKEN", 0, false, true, false, "This calendar already exists in Brelvo Calendar."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WizardValues values;
        if (c.otherSide) {
            auto account = ThirtyBoxesService::getThirtyBoxesAccount(QStringLiteral("TOKEN"));
            ASSERT_NE(account, nullptr);
            auto first = std::make_shared<SyncSource>();
            first->setCalendarType(CalendarType::THIRTY_BOXES);
            values.insert("thirtyboxes.calendar.1", QVariant::fromValue(ThirtyBoxesService(account).zovadivCalendar(first)));
        }
        // The stored-connector case is last, so the connector it saves cannot affect the earlier
        // cases that share this fixture's store.
        if (c.storedAlready) storeConnectorOfToken();
        if (c.serviceDown) boxes.force("user.GetAllInfo", FakeAnswer::of(500, "down"));
        ThirtyBoxesPage page(c.index);
        page.addPageListener(&events);
        page.setValues(values);
        events.commands.clear();
        enterAndCheck(page, QString::fromLatin1(c.typed));
        // Lifted right after the check so that the later re-check in this case, and the next
        // cases, reach the normal answer.
        boxes.unforce();
        EXPECT_EQ(page.statusLabel()->text(), QString::fromLatin1(c.message));
        EXPECT_FALSE(events.commands.contains("NEXT_PAGE"));
        EXPECT_FALSE(page.isPageValid());
        // Next checks again.
        const int asked = boxes.server.requests().size();
        page.getValues(1);
        EXPECT_TRUE(page.waitForCheckForTesting());
        // More requests after the second Next show that a refused result is never reused.
        EXPECT_GT(boxes.server.requests().size(), asked);
    }
}

TEST_F(ThirtyBoxesPageTest, StoredAccountOfTheStringIsReused) {
    auto account = ThirtyBoxesService::getThirtyBoxesAccount(QStringLiteral("TOKEN"));
    ASSERT_NE(account, nullptr);
    UIContactMgr::getInstance().saveAccount(*account);
    // Saving gives the account a non-zero primary key, and the page must hand back that same
    // record instead of a new one.
    ASSERT_NE(account->getPrimaryKey(), 0);
    ThirtyBoxesPage page(0);
    page.setValues({});
    enterAndCheck(page, QStringLiteral("TOKEN"));
    const auto found = page.getValues().value("thirtyboxes.account").value<std::shared_ptr<Account>>();
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getPrimaryKey(), account->getPrimaryKey());
}

TEST_F(ThirtyBoxesPageTest, TheFirstSideIgnoresItsOwnEarlierChoice) {
    ThirtyBoxesPage page(1);
    page.addPageListener(&events);
    page.setValues({});
    enterAndCheck(page, QStringLiteral("TOKEN"));
    // The page's own choice, handed back by setValues, must not count as a calendar taken by
    // another side.
    const WizardValues chosen = page.getValues();
    // Back to the page from the second side's choice: the key still holds this choice.
    page.setValues(chosen);
    events.commands.clear();
    enterAndCheck(page, QStringLiteral("TOKEN"));
    EXPECT_TRUE(events.commands.contains("NEXT_PAGE"));
    EXPECT_TRUE(page.isPageValid());
}

} // namespace
} // namespace brelvo
