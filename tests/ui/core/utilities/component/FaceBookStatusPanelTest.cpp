/*
 * Tests FaceBookStatusPanel against the global event bus and configuration. The fixture creates a
 * fresh StoreFixture, registers a StatusListener on the BrelvoEventHandler singleton, and replaces
 * the panel's setup opener with one that records each requested Setup. TearDown undoes these steps
 * in reverse order and also resets analytics. The presence of the fb.infkey setting decides the
 * panel's state: without it the field is disabled and clicks ask for the connection wizard. With
 * it, the button asks for the publishing dialog, typed statuses are posted, and bus events fill
 * the field.
 */
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "support/StoreFixture.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/utilities/component/FaceBookStatusPanel.h"
#include "ui/core/utilities/component/OptionPaneAnswerer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Remembers the statuses the panel posts.
struct StatusListener : BrelvoEventListener {
    QStringList posted;
    void uiEventOccurred(const BrelvoEvent& event) override {
        // Only user-posted statuses whose source is a QString are kept; other event types and
        // payloads are ignored.
        if (event.type != UIEventType::FACEBOOK_STATUS_UPDATED_USER) return;
        if (const auto* text = event.sourceAs<QString>()) posted << *text;
    }
};

class FaceBookStatusPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = std::make_unique<test::StoreFixture>();
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&bus);
        // The opener records the requested setup in opened instead of opening a window; it
        // captures this, so TearDown clears it with an empty function.
        FaceBookStatusPanel::setSetupOpener([this](FaceBookStatusPanel::Setup s) { opened.append(s); });
    }
    void TearDown() override {
        FaceBookStatusPanel::setSetupOpener({});
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&bus);
        UIAnalyticsController::resetForTesting();
        store.reset();
    }
    // Storing a value under this key is the only thing the tests do to give the panel a session.
    void configure() { BConfiguration::getInstance().set(QStringLiteral("fb.infkey"), QStringLiteral("session")); }

    std::unique_ptr<test::StoreFixture> store;
    StatusListener bus;
    QList<FaceBookStatusPanel::Setup> opened;
};

TEST_F(FaceBookStatusPanelTest, WithoutASessionTheFieldIsDisabledAndAClickStartsTheWizard) {
    FaceBookStatusPanel panel;
    panel.resize(300, 30);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_FALSE(panel.statusField()->isEnabled());
    EXPECT_FALSE(panel.clearLabel()->isEnabled());
    EXPECT_EQ(panel.statusField()->text(), QString()); // the hint has no text in this bundle
    // Both the field and the icon ask for the wizard, so two entries are recorded.
    QTest::mouseClick(panel.statusField(), Qt::LeftButton);
    QTest::mouseClick(panel.iconButton(), Qt::LeftButton);
    EXPECT_EQ(opened, (QList<FaceBookStatusPanel::Setup>{FaceBookStatusPanel::Setup::ConnectionWizard,
                                                         FaceBookStatusPanel::Setup::ConnectionWizard}));
}

TEST_F(FaceBookStatusPanelTest, WithASessionTheButtonOpensThePublishingDialog) {
    configure();
    FaceBookStatusPanel panel;
    EXPECT_TRUE(panel.statusField()->isEnabled());
    panel.openFacebookConfiguration();
    EXPECT_EQ(opened, QList<FaceBookStatusPanel::Setup>{FaceBookStatusPanel::Setup::PublishingDialog});
}

TEST_F(FaceBookStatusPanelTest, EnterPostsTheTypedStatusOnceThroughTheFocusLoss) {
    configure();
    QWidget window;
    auto* panel = new FaceBookStatusPanel(&window);
    panel->resize(300, 30);
    window.resize(320, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    panel->statusField()->setFocus();
    EXPECT_TRUE(panel->isFocusedLook());
    EXPECT_FALSE(panel->userLabel()->isVisible());
    QTest::keyClicks(panel->statusField(), QStringLiteral("At lunch"));
    QTest::keyClick(panel->statusField(), Qt::Key_Return);
    // QTRY_COMPARE waits until the post arrives; the short wait after it gives a second post time
    // to appear, and none must.
    QTRY_COMPARE(bus.posted, QStringList{QStringLiteral("At lunch")});
    QTest::qWait(20);
    EXPECT_EQ(bus.posted.size(), 1);
    // Pressing Enter also takes focus from the field, which ends the focused look.
    EXPECT_FALSE(panel->isFocusedLook());
}

TEST_F(FaceBookStatusPanelTest, TheFieldRefusesMoreThan150Characters) {
    configure();
    int boxes = 0;
    ScopedOptionPaneAnswerer answers{[&boxes](const OptionBoxRequest&) {
        ++boxes;
        return OptionBoxAnswer::button(0);
    }};
    FaceBookStatusPanel panel;
    // The field starts at the 150-character limit with the cursor at the end, so one more key
    // would make 151.
    panel.statusField()->setText(QString(150, QLatin1Char('a')));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.statusField()->setFocus();
    panel.statusField()->end(false);
    QTest::keyClick(panel.statusField(), Qt::Key_B);
    // The extra key is dropped, leaving 150 characters.
    EXPECT_EQ(panel.statusField()->text().size(), 150);
    QTRY_COMPARE(boxes, 1); // the refusal is reported
}

TEST_F(FaceBookStatusPanelTest, BusTextsShowInTheFieldAndTheNameLabel) {
    configure();
    FaceBookStatusPanel panel;
    // The external status goes to the field, and the user name goes to the label with a trailing
    // space.
    BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("Travelling")),
                                                UIEventType::FACEBOOK_STATUS_UPDATED_EXTERNAL);
    BrelvoEventHandler::getInstance().fireEvent(std::any(QStringLiteral("Ann")), UIEventType::FACEBOOK_INIT_RETURN_USERNAME);
    QTRY_COMPARE(panel.statusField()->text(), QStringLiteral("Travelling"));
    QTRY_COMPARE(panel.userLabel()->text(), QStringLiteral("Ann "));
    // Disabling empties the name; the clear mark empties the field.
    panel.setEnabled(false);
    EXPECT_EQ(panel.userLabel()->text(), QString());
    panel.setEnabled(true);
    panel.statusField()->setText(QStringLiteral("x"));
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(panel.clearLabel(), Qt::LeftButton);
    EXPECT_EQ(panel.statusField()->text(), QString());
}

} // namespace
} // namespace brelvo
