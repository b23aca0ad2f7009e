/*
 * Builds the first Facebook step with two buttons, one opening the site's front page to sign in
 * and the other its sign-up page, followed by the continue prompt.
 */
#include "ui/core/wizards/facebook/FacebookStartPage.h"

namespace brelvo {

FacebookStartPage::FacebookStartPage(QWidget* parent) : FacebookLinkPage("wizard.facebook.startpage.header", parent) {
    addButton("wizard.facebook.startpage.information.login", "wizard.facebook.startpage.login", QStringLiteral("LOGIN"), siteUrl(QString()));
    addButton("wizard.facebook.startpage.information.signup", "wizard.facebook.startpage.signup", QStringLiteral("SIGNUP"),
              siteUrl(QStringLiteral("r.php")));
    finishLayout("wizard.facebook.startpage.information.continue");
}

} // namespace brelvo
