/*
 * Gives the status-update permission step of the Facebook wizard: the constructor adds a button
 * whose press opens the permission page in a browser and makes the page valid, setValues resets
 * the check result on each visit, and check asks the shared FacebookWizardAccess whether the
 * permission was granted.
 */
#include "ui/core/wizards/facebook/PermissionsPage.h"

#include "core/util/ApplicationLauncher.h"
#include "core/util/Endpoints.h"
#include "ui/core/wizards/facebook/FacebookWizardAccess.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace brelvo {

PermissionsPage::PermissionsPage(QWidget* parent)
    : FacebookCheckPage("wizard.facebook.permissions.header", "wizard.facebook.permissions.information", parent) {
    auto* permBtn = new QPushButton(text("wizard.facebook.permissions.button"), this);
    permBtn->setObjectName(QStringLiteral("SET_PERMISSIONS"));
    connect(permBtn, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("SET_PERMISSIONS")); });
    body_->addWidget(permBtn, 0, Qt::AlignLeft);
    finishLayout("wizard.facebook.permissions.continue");
}

// Each visit clears the earlier check result, but keeps the page valid once the button has been
// pressed, so returning to the page does not force another press.
void PermissionsPage::setValues(const WizardValues&) {
    resetNotice();
    succeeded_ = false;
    if (buttonClicked_) firePageValidEvent();
    else firePageInvalidEvent();
}

void PermissionsPage::actionPerformed(const QString& command) {
    // Any other command is ignored.
    if (command != QStringLiteral("SET_PERMISSIONS")) return;
    buttonClicked_ = true;
    firePageValidEvent();
    QString site = Endpoints::get(QStringLiteral("facebook.site"));
    // A site address without a trailing slash gets one, so "authorize.php" joins it as a path
    // segment and is not appended to the last segment's name.
    if (!site.endsWith(QLatin1Char('/'))) site += QLatin1Char('/');
    ApplicationLauncher::openURL(site + QStringLiteral("authorize.php?api_key=") + FacebookWizardAccess::get().apiKey() +
                                 QStringLiteral("&v=1.0&ext_perm=status_update"));
}

bool PermissionsPage::check() {
    const auto& access = FacebookWizardAccess::get();
    // Returns false when no permission check is set; otherwise it returns that check's answer.
    return access.hasStatusUpdatePermission && access.hasStatusUpdatePermission();
}

} // namespace brelvo
