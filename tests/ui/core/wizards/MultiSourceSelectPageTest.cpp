/*
 * Tests for MultiSourceSelectPage, the wizard page where the user picks the type of a sync source.
 * Each test builds the page with an index of 0, 1 or 2, which sets both the explanation text and
 * the suffix of the key the choice is stored under. The fixture fakes the OS name and the online
 * probe endpoint so that the enabled, checked and hidden state of each button can be checked.
 * SourceWizard puts the page in front of a dummy page, so a NEXT shows whether the page lets the
 * wizard leave. Warning dialogs are answered by a ScopedOptionPaneAnswerer, which also records
 * every request.
 */
#include "ui/core/wizards/MultiSourceSelectPage.h"

#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "core/util/Platform.h"
#include "support/FakeHttpServer.h"
#include "support/StoreFixture.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/wizards/RvWizardController.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// A target page that is always valid and holds no values; tests only compare its identity with the
// current page.
class NextPage : public RvWizardPanel {
public:
    WizardValues getValues() override { return {}; }
    bool isPageValid() override { return true; }
    void setValues(const WizardValues&) override {}
};

// A wizard whose only rule leaves the source page for any choice.
class SourceWizard : public RvWizardController {
public:
    // values_ must be set before page->setValues so that the page is entered with the preset. The
    // single rule has no conditions, so any choice may lead to next unless the page itself
    // refuses.
    explicit SourceWizard(int index, WizardValues preset = {}) : page(new MultiSourceSelectPage(index)) {
        values_ = std::move(preset);
        addNavigationProperty(PageNavigationProperty(page, next));
        page->setValues(values_);
        setContentPanel(page);
        setPageList({page, next});
    }
    using RvWizardController::getNextPage;
    MultiSourceSelectPage* page;
    NextPage* next = new NextPage;
};

// Builds a connector whose one sync source has the given calendar type; stored as
// "user.created_calendar", a Google kind makes the page ask for the Google warning.
std::shared_ptr<BrCalendar> connectorWith(CalendarType kind) {
    auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Extended"));
    auto source = std::make_shared<SyncSource>(QStringLiteral("side"));
    source->setCalendarType(kind);
    calendar->getSyncSources().append(source);
    return calendar;
}

class MultiSourceSelectPageTest : public ::testing::Test {
protected:
    // Each test starts online, with the probe pointing at the local fake server.
    void SetUp() override { setOnline(true); }
    void TearDown() override {
        // Clears both overrides so that a later test sees neither the fake OS name nor the fake
        // endpoint.
        Platform::setOsNameForTesting(QString());
        Endpoints::resetForTesting();
    }
    // Offline points the probe at port 1 on the loopback address, which the offline test relies on
    // not answering.
    void setOnline(bool online) {
        Endpoints::setForTesting(QStringLiteral("online.probe"), online ? probe.url(QStringLiteral("/")) : QStringLiteral("http://127.0.0.1:1/"));
    }
    test::StoreFixture store;
    test::FakeHttpServer probe;
};

TEST_F(MultiSourceSelectPageTest, IndexChoosesTheExplanationAndTheKeySuffix) {
    struct Case {
        int index;
        const char* explanation;
        const char* key;
    };
    // Index 0 stores the choice with no suffix, while 1 and 2 append ".1" and ".2"; for example,
    // clicking "hub" on page 2 stores "hub" under "calendar.multisync.type.2".
    const Case cases[] = {{0, "Please select the type of your new sync source.", "calendar.multisync.type"},
                          {1, "Please select the type of your first sync source.", "calendar.multisync.type.1"},
                          {2, "Please select the type of your second sync source.", "calendar.multisync.type.2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        MultiSourceSelectPage page(c.index);
        // Entering the page is what sets the explanation text.
        page.setValues({});
        EXPECT_EQ(page.explanation()->text(), QStringLiteral("<html>") + QString::fromLatin1(c.explanation));
        page.button(QStringLiteral("hub"))->click();
        EXPECT_EQ(page.getValues().value(QString::fromLatin1(c.key)).toString(), QStringLiteral("hub"));
        // getValues(n) lists the keys the page owns; only the second-source page (index 2) also
        // owns "calendar.multisync.first_source".
        EXPECT_TRUE(page.getValues(-1).contains(QString::fromLatin1(c.key)));
        EXPECT_EQ(page.getValues(0).contains(QStringLiteral("calendar.multisync.first_source")), c.index == 2);
    }
}

TEST_F(MultiSourceSelectPageTest, EnteringSelectsTheEarlierChoiceOrGoogle) {
    MultiSourceSelectPage page(1);
    // An earlier choice stored under this page's key is re-checked on entry; with no stored value,
    // Google is checked.
    page.setValues({{"calendar.multisync.type.1", QStringLiteral("ical")}});
    EXPECT_TRUE(page.button(QStringLiteral("ical"))->isChecked());
    page.setValues({});
    EXPECT_TRUE(page.button(QStringLiteral("google"))->isChecked());
}

TEST_F(MultiSourceSelectPageTest, OfflineOnWindowsOffersOnlyTheLocalKinds) {
    Platform::setOsNameForTesting(QStringLiteral("Windows XP"));
    setOnline(false);
    MultiSourceSelectPage page(0);
    page.setValues({});
    // Offline, every online kind is disabled, so the check falls back to Outlook and the note
    // explaining why is shown.
    for (const char* online : {"google", "hub", "thirtyboxes"}) EXPECT_FALSE(page.button(QString::fromLatin1(online))->isEnabled()) << online;
    EXPECT_TRUE(page.button(QStringLiteral("outlook"))->isChecked());
    EXPECT_TRUE(page.button(QStringLiteral("appleical"))->isHidden());
    EXPECT_FALSE(page.offlineNote()->isHidden());
    EXPECT_EQ(page.getValues().value("calendar.multisync.type").toString(), QStringLiteral("outlook"));
}

TEST_F(MultiSourceSelectPageTest, PlatformDecidesBetweenOutlookAndAppleICal) {
    struct Case {
        const char* os;
        bool outlookShown, outlookEnabled, appleShown;
    };
    // Windows shows and enables Outlook; Mac hides Outlook and shows Apple iCal; Linux shows
    // Outlook but disables it.
    for (const auto& c : {Case{"Windows 7", true, true, false}, Case{"Mac OS X", false, false, true}, Case{"Linux", true, false, false}}) {
        SCOPED_TRACE(c.os);
        Platform::setOsNameForTesting(QString::fromLatin1(c.os));
        MultiSourceSelectPage page(0);
        EXPECT_EQ(!page.button(QStringLiteral("outlook"))->isHidden(), c.outlookShown);
        // Whether Outlook is enabled is checked only when it is shown.
        if (c.outlookShown) {
            EXPECT_EQ(page.button(QStringLiteral("outlook"))->isEnabled(), c.outlookEnabled);
        }
        EXPECT_EQ(!page.button(QStringLiteral("appleical"))->isHidden(), c.appleShown);
    }
}

TEST_F(MultiSourceSelectPageTest, DownArrowWrapsToTheFirstEnabledChoice) {
    // On Linux, Outlook is disabled. Down from iCal wraps to Google, while Up and Left move
    // backwards and wrap the other way.
    Platform::setOsNameForTesting(QStringLiteral("Linux"));
    MultiSourceSelectPage page(0);
    page.setValues({});
    page.button(QStringLiteral("ical"))->setChecked(true);
    QTest::keyClick(page.button(QStringLiteral("ical")), Qt::Key_Down);
    EXPECT_TRUE(page.button(QStringLiteral("google"))->isChecked());
    // Outlook is disabled on this platform: Down from Google skips it.
    QTest::keyClick(page.button(QStringLiteral("google")), Qt::Key_Down);
    EXPECT_TRUE(page.button(QStringLiteral("hub"))->isChecked());
    QTest::keyClick(page.button(QStringLiteral("hub")), Qt::Key_Up);
    EXPECT_TRUE(page.button(QStringLiteral("google"))->isChecked());
    QTest::keyClick(page.button(QStringLiteral("google")), Qt::Key_Left);
    EXPECT_TRUE(page.button(QStringLiteral("ical"))->isChecked());
}

TEST_F(MultiSourceSelectPageTest, SecondHubSourceWarnsOncePerNextAndStays) {
    // Every warning is answered with button 0 and counted.
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    const auto hubSide = std::make_shared<BrCalendar>(QStringLiteral("Hub side"));
    // This is the second-source page, and the first source is already Hub, so choosing Hub again
    // must be refused.
    SourceWizard wizard(2, {{"calendar.multisync.type.1", QStringLiteral("hub")},
                            {"hub.calendar_list.1", QVariant::fromValue(WizardCalendarList{hubSide})}});
    wizard.page->button(QStringLiteral("hub"))->click();
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getCurrentPage(), wizard.page);
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.last().message, QStringLiteral("You cannot create a connector with multiple Hub calendars."));
    // The refusal is not remembered: each NEXT warns again.
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(answers.count(), 2);
    // Any other kind leaves the page without a warning.
    wizard.page->button(QStringLiteral("ical"))->click();
    wizard.actionPerformed(QStringLiteral("NEXT"));
    EXPECT_EQ(wizard.getCurrentPage(), wizard.next);
}

TEST_F(MultiSourceSelectPageTest, DecliningTheGoogleWarningKeepsTheWizardOnThePage) {
    struct Case {
        const char* name;
        int answer;
        bool moves;
    };
    // Button 1 declines the Google warning and keeps the page; button 0 accepts it and moves on.
    for (const auto& c : {Case{"declined", 1, false}, Case{"accepted", 0, true}}) {
        SCOPED_TRACE(c.name);
        ScopedOptionPaneAnswerer answers([&c](const OptionBoxRequest&) { return OptionBoxAnswer::button(c.answer); });
        // The preset connector already has a Google source, which is what raises the warning.
        SourceWizard wizard(0, {{"user.created_calendar", QVariant::fromValue(connectorWith(CalendarType::GOOGLE))}});
        wizard.page->button(QStringLiteral("google"))->click();
        wizard.actionPerformed(QStringLiteral("NEXT"));
        EXPECT_EQ(answers.count(), 1);
        EXPECT_EQ(answers.last().operation, QStringLiteral("showGoogleWarningDialog"));
        EXPECT_EQ(wizard.getCurrentPage() == wizard.next, c.moves);
    }
}

} // namespace
} // namespace brelvo
