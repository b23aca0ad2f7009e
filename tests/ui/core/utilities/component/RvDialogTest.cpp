/*
 * Tests for RvDialog, a dialog that closes on Escape pressed inside its fields and may cover
 * itself with a BlockerPane veil while a child dialog exists, depending on the product property in
 * SystemProperties. showWithField gives each dialog a focused RvTextField and makes it the active
 * window, so Escape reaches it through a real field. TearDown sets the product property back to
 * the value under which the owner is never veiled, so one test's variant cannot carry into the
 * next.
 */
#include "ui/core/utilities/component/RvDialog.h"

#include "core/util/SystemProperties.h"
#include "ui/core/utilities/component/BlockerPane.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class RvDialogTest : public ::testing::Test {
protected:
    void TearDown() override {
        SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
    }

    // A shown, active dialog with a text field holding the focus.
    static RvTextField* showWithField(RvDialog& dialog) {
        auto* layout = new QVBoxLayout(&dialog);
        auto* field = new RvTextField(&dialog);
        layout->addWidget(field);
        dialog.resize(200, 80);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        field->setFocus();
        return field;
    }
};

TEST_F(RvDialogTest, EscapeInAFieldClosesTheDialogUnlessSwitchedOff) {
    RvDialog dialog(nullptr, QStringLiteral("Edit"), false);
    RvTextField* field = showWithField(dialog);
    // setEscapeKey(false) turns the Escape shortcut off; turning it back on makes Escape close the
    // dialog with a Rejected result.
    dialog.setEscapeKey(false);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.setEscapeKey(true);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

class ClosingDialog : public RvDialog {
public:
    using RvDialog::RvDialog;
    int closes = 0;
    // Counts each close and then defers to the base, which shows Escape is routed through the
    // virtual closeRvDialog.
    void closeRvDialog() override {
        ++closes;
        RvDialog::closeRvDialog();
    }
};

TEST_F(RvDialogTest, EscapeGoesThroughTheSubclassClose) {
    ClosingDialog dialog(nullptr);
    RvTextField* field = showWithField(dialog);
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(dialog.closes, 1);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(RvDialogTest, ConnectorProgramNeverVeilsTheOwner) {
    RvDialog owner(nullptr);
    showWithField(owner);
    RvDialog child(&owner);
    child.show();
    EXPECT_FALSE(owner.blockedPane()->isVisible());
    // Under the default variant even an explicit setBlocked(true) leaves the veil hidden.
    owner.setBlocked(true);
    EXPECT_FALSE(owner.blockedPane()->isVisible());
    child.dispose();
}

TEST_F(RvDialogTest, OtherVariantsVeilTheOwnerWhileAChildIsUp) {
    SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo"));
    RvDialog owner(nullptr);
    RvTextField* field = showWithField(owner);
    owner.setStyleSheet(QStringLiteral("background: white"));
    ASSERT_FALSE(owner.isZovadiv());
    {
        RvDialog child(&owner);
        // The grab samples a pixel near the bottom-right corner over a white background. The veil
        // must give a grey of about 226 with equal red and blue.
        EXPECT_TRUE(owner.blockedPane()->isBlocked()); // veiled from construction on
        const QImage grab = owner.grab().toImage();
        const QColor veiled = grab.pixelColor(grab.width() - 3, grab.height() - 3);
        EXPECT_NEAR(veiled.red(), 226, 3);
        EXPECT_EQ(veiled.red(), veiled.blue());
        QApplication::setActiveWindow(&owner);
        // While the child exists, Escape in the owner's field must not close the owner.
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_TRUE(owner.isVisible());
        child.dispose();
        EXPECT_FALSE(owner.blockedPane()->isBlocked());
    }
    // With the child disposed, the same Escape now closes the owner.
    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_FALSE(owner.isVisible());
}

TEST(BlockerPaneTest, OnlySetBlockedShowsThePane) {
    QWidget host;
    host.resize(50, 50);
    host.show();
    BlockerPane pane(&host);
    // setVisible(true) alone is ignored. Calling setBlocked(true) twice repaints only once, and
    // the pane covers the host's whole rect.
    pane.setVisible(true);
    EXPECT_FALSE(pane.isVisible());
    pane.setBlocked(true);
    pane.setBlocked(true);
    EXPECT_TRUE(pane.isVisible());
    EXPECT_EQ(pane.repaintCount(), 1);
    EXPECT_EQ(pane.geometry(), host.rect());
}

} // namespace
} // namespace brelvo
