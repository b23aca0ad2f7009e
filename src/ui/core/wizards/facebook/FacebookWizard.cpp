/*
 * Builds the Facebook connection wizard, links its six pages in order, centres the window and
 * shows it, and on completion stores what the service reports. The service calls go through a
 * replaceable Service value: setServiceForTesting installs one, and otherwise each call reaches
 * the FacebookService singleton. Closing the window on the code page or the permission page asks
 * for confirmation first.
 */
#include "ui/core/wizards/facebook/FacebookWizard.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/model/Account.h"
#include "core/service/FacebookService.h"
#include "core/util/Clock.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIContactMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/wizards/facebook/AddAppPage.h"
#include "ui/core/wizards/facebook/FacebookFinishPage.h"
#include "ui/core/wizards/facebook/FacebookStartPage.h"
#include "ui/core/wizards/facebook/FacebookWelcomePage.h"
#include "ui/core/wizards/facebook/KeygenPage.h"
#include "ui/core/wizards/facebook/PermissionsPage.h"

#include <QDateTime>

namespace brelvo {
namespace {
std::optional<FacebookWizard::Service>& serviceSeam() {
    // A function-local static, so a test override stays in place until it is set again or cleared
    // with an empty optional.
    static std::optional<FacebookWizard::Service> seam;
    return seam;
}

FacebookWizard::Service service() {
    if (serviceSeam()) return *serviceSeam();
    return {[] { return FacebookService::getInstance().getInfiniteKey(); },
            [](bool fullName) { return FacebookService::getInstance().getUserName(fullName); },
            [] { return FacebookService::getInstance().hasAppAdded(); },
            [] { FacebookService::getInstance().synchronizeStatus(); }};
}
} // namespace

void FacebookWizard::setServiceForTesting(std::optional<Service> service) {
    serviceSeam() = std::move(service);
}

FacebookWizard::FacebookWizard(QWidget* parent) : RvWizardController(false, false) {
    setTitle(BConfiguration::getLocaleString(QStringLiteral("wizard.facebook.title")));
    QWidget* area = contentPanel();
    welcomePage_ = new FacebookWelcomePage(getWindow(), area);
    startPage_ = new FacebookStartPage(area);
    addAppPage_ = new AddAppPage(area);
    keygenPage_ = new KeygenPage(area);
    permissionsPage_ = new PermissionsPage(area);
    finishPage_ = new FacebookFinishPage(area);
    const QList<RvWizardPanel*> pages{welcomePage_, startPage_, addAppPage_, keygenPage_, permissionsPage_, finishPage_};
    for (auto* page : pages) page->hide();
    setSteps({});
    setDialogSize(QSize(WIDTH, HEIGHT));
    welcomePage_->setValues(values_);
    setContentPanel(welcomePage_);
    enableNextBtn(true);
    setIsFirstPage(true);
    for (auto* page : pages) page->addPageListener(this);
    setPageList(pages);
    // Six pages give five links, each page leading to the next in list order.
    for (int i = 0; i + 1 < pages.size(); ++i) addNavigationProperty(PageNavigationProperty(pages[i], pages[i + 1]));

    QWidget* window = getWindow();
    // Without an opener the main view is used; when neither exists, the window keeps its default
    // position.
    QWidget* centre = parent ? parent->window() : ManagerFactory::getUIView();
    if (centre) {
        const QRect bounds = centre->geometry();
        // Example: bounds with x 100 and width 1050 give x = 100 + (1050 - 450) / 2 = 400, and the
        // same sum is done vertically with HEIGHT.
        window->move(bounds.x() + (bounds.width() - WIDTH) / 2, bounds.y() + (bounds.height() - HEIGHT) / 2);
    }
    setVisible(true);
    window->raise();
}

FacebookWizard::~FacebookWizard() {
    for (auto* page : pages_) page->removePageListener(this);
}

void FacebookWizard::userWindowClosing() {
    RvWizardPanel* current = getCurrentPage();
    // Only the code and permission pages ask; on any other page the window closes straight away.
    if (current == keygenPage_ || current == permissionsPage_) {
        const int answer = CustomOptionPane::showConfirmDialog(getWindow(), BConfiguration::getLocaleString(QStringLiteral("wizard.facebook.clear_key_warning.message")),
                                                               BConfiguration::getLocaleString(QStringLiteral("wizard.facebook.clear_key_warning.title")));
        // Answer 1 cancels the close; any other answer disposes the window.
        if (answer == 1) return;
    }
    disposeWindow();
}

void FacebookWizard::wizardComplete() {
    // One Service value serves all the calls below, so a test override read here applies to the
    // whole completion.
    const Service facebook = service();
    BConfiguration::getInstance().setFacebookInfiniteKey(facebook.infiniteKey());
    Account account;
    account.setAccountType(AccountType::FACEBOOK);
    // The login is the user's full name as the service reports it.
    account.setLogin(facebook.userName(true));
    account.setLastUsed(QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis()));
    ManagerFactory::getUIContactMgr().saveAccount(account);
    // Listeners hear of completion only after the key and the account are saved; hasAppAdded and
    // synchronizeStatus run after that.
    BrelvoEventHandler::getInstance().fireEvent(busSource(), UIEventType::FACEBOOK_WIZARD_COMPLETE);
    facebook.hasAppAdded();
    facebook.synchronizeStatus();
}

} // namespace brelvo
