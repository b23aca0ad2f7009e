/*
 * Tests how the single-source selection page picks a calendar kind from incoming wizard values and
 * how it behaves online and offline. The fixture fakes the operating system name and points the
 * "online.probe" endpoint either at a local fake HTTP server or at a different local address.
 * TearDown resets both, so later tests see the defaults again. Each test builds a page, feeds it
 * values through setValues, and then reads back the checked radio button, the listener commands
 * and getValues.
 */
#include "ui/core/wizards/SingleSourceSelectPage.h"

#include "core/util/Endpoints.h"
#include "core/util/Platform.h"
#include "support/FakeHttpServer.h"
#include "support/PageWizard.h"
#include "support/StoreFixture.h"

#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class SingleSourceSelectPageTest : public ::testing::Test {
protected:
    // Every test starts online. A test that wants offline calls setOnline(false) before it
    // constructs the page.
    void SetUp() override {
        Platform::setOsNameForTesting(QStringLiteral("Windows XP"));
        setOnline(true);
    }
    void TearDown() override {
        Platform::resetForTesting();
        Endpoints::resetForTesting();
    }
    void setOnline(bool online) {
        Endpoints::setForTesting(QStringLiteral("online.probe"), online ? probe.url(QStringLiteral("/")) : QStringLiteral("http://127.0.0.1:1/"));
    }
    test::StoreFixture store;
    test::FakeHttpServer probe;
};

TEST_F(SingleSourceSelectPageTest, EnteringChoosesTheNamedKindAndAnImportedHubAddressMovesOn) {
    // Each row gives the incoming values, the button expected to be checked and whether NEXT_PAGE
    // should fire. "singlesource" alone falls back to google. Only a singlesource kind together
    // with hub.imported_url selects hub and moves on.
    const struct {
        const char* name;
        WizardValues values;
        const char* chosen;
        bool movesOn;
    } cases[] = {
        {"nothing chosen", {}, "google", false},
        {"earlier choice", {{"nav.calendar_type", QStringLiteral("thirtyboxes")}}, "thirtyboxes", false},
        {"iCalendar", {{"nav.calendar_type", QStringLiteral("ical")}}, "ical", false},
        {"single source", {{"nav.calendar_type", QStringLiteral("singlesource")}}, "google", false},
        {"imported Hub address",
         {{"nav.calendar_type", QStringLiteral("singlesource")}, {"hub.imported_url", QStringLiteral("https://hub.example/cal/ann/work")}},
         "hub",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SingleSourceSelectPage page;
        test::RecordingPageListener events;
        page.addPageListener(&events);
        page.setValues(c.values);
        EXPECT_TRUE(page.button(QString::fromLatin1(c.chosen))->isChecked());
        EXPECT_TRUE(page.isPageValid());
        // Gives the event loop 20 ms so that a NEXT_PAGE command posted after setValues can reach
        // the listener before the check.
        QTest::qWait(20);
        EXPECT_EQ(events.commands.contains("NEXT_PAGE"), c.movesOn);
        // Whatever came in, such as hub.imported_url, the page reports only the chosen kind.
        EXPECT_EQ(page.getValues(), (WizardValues{{"nav.calendar_type", QString::fromLatin1(c.chosen)}}));
        // getValues(-1) names the keys dropped when going back, and that is only the kind key.
        EXPECT_EQ(page.getValues(-1).keys(), QStringList{"nav.calendar_type"}) << "Back forgets the kind";
    }
}

TEST_F(SingleSourceSelectPageTest, OfflineOnlyTheLocalKindsCanBeChosen) {
    setOnline(false);
    SingleSourceSelectPage page;
    page.setValues({{"nav.calendar_type", QStringLiteral("hub")}});
    for (const char* online : {"google", "hub", "thirtyboxes"}) EXPECT_FALSE(page.button(QString::fromLatin1(online))->isEnabled()) << online;
    EXPECT_TRUE(page.button(QStringLiteral("ical"))->isEnabled());
    EXPECT_EQ(page.getValues().value("nav.calendar_type").toString(), QStringLiteral("outlook"));
    EXPECT_FALSE(page.offlineNote()->isHidden());
}

} // namespace
} // namespace brelvo
