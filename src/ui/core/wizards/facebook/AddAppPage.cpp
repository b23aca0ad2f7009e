/*
 * Builds the add-application step: a button that opens the application's page on Facebook's site,
 * a screenshot of adding the application, and the prompt asking for Next.
 */
#include "ui/core/wizards/facebook/AddAppPage.h"

#include "ui/controller/IconFactory.h"

namespace brelvo {

AddAppPage::AddAppPage(QWidget* parent) : FacebookLinkPage("wizard.facebook.addapp.header", parent) {
    addButton("wizard.facebook.addapp.information", "wizard.facebook.addapp.add_application", QStringLiteral("ADD_APP"),
              siteUrl(QStringLiteral("apps/application.php?id=") + QString::fromLatin1(APP_PAGE_ID)));
    addPicture(IconFactory(IconFactory::FACEBOOK_ADD_APPLICATION).getPixmap());
    finishLayout("wizard.facebook.addapp.continue");
}

} // namespace brelvo
