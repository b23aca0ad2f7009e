/*
 * Runs the first-run set-up as a three-page wizard (welcome, account, finish) with three matching
 * steps, centred on the primary screen. The pages are created hidden in the controller's content
 * panel and linked by navigation properties. values_ carries the product version, Outlook support
 * and wizard type. On Finish, wizardComplete writes the installation defaults, posts
 * CONF_WIZARD_COMPLETE and closes the window. A confirmed cancel closes the window and ends the
 * program with status 1.
 */
#include "UI/wizards/firstRun/ConfigurationWizard.h"

#include "UI/wizards/firstRun/FirstRunFinishPage.h"
#include "UI/wizards/firstRun/WelcomePage.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/model/Account.h"
#include "core/util/Clock.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/wizards/common/BrelvoAccountPage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ConfigurationWizard");

// A function-local static, so setExitHandler works before any wizard exists. It starts empty.
std::function<void(int)>& exitHandler() {
    static std::function<void(int)> handler;
    return handler;
}
} // namespace

// Gives each enum value a name for storage in values_. A value outside the enum falls through to
// an empty string.
QString getName(ConfigurationWizard::OutlookSupport support) {
    switch (support) {
    case ConfigurationWizard::OutlookSupport::DISABLED: return QStringLiteral("DISABLED");
    case ConfigurationWizard::OutlookSupport::READONLY: return QStringLiteral("READONLY");
    case ConfigurationWizard::OutlookSupport::READWRITE: return QStringLiteral("READWRITE");
    }
    return QString();
}

void ConfigurationWizard::setExitHandler(std::function<void(int status)> handler) {
    exitHandler() = std::move(handler);
}

ConfigurationWizard::ConfigurationWizard() : ConfigurationWizard(ProductVersion::ZOVADIV) {}

ConfigurationWizard::ConfigurationWizard(ProductVersion productVersion)
    : RvWizardController(true, true), productVersion_(productVersion) {
    setTitle(BConfiguration::getLocaleString(QStringLiteral("wizard.title")));
    setIcon(IconFactory(IconFactory::ZOVADIV_APP).getIcon());
    values_.insert(QStringLiteral("PRODUCT_VERSION"), static_cast<int>(productVersion_));
    setStepPaneBackground(IconFactory(IconFactory::ZOVADIV_WIZARD_LEFTPANEL).getPixmap());
    // Read-write Outlook support is set on Windows only; every other platform gets DISABLED,
    // stored by name under "OUTLOOK_SUPPORT".
    outlookSupport_ = BConfiguration::isWindows() ? OutlookSupport::READWRITE : OutlookSupport::DISABLED;
    values_.insert(QStringLiteral("OUTLOOK_SUPPORT"), getName(outlookSupport_));

    QWidget* area = contentPanel();
    welcomePage_ = new WelcomePage(getWindow(), area);
    welcomePage_->setIsNewStep(true);
    accountPage_ = new BrelvoAccountPage(nullptr, false, true, 0, area);
    finishPage_ = new FirstRunFinishPage(area);
    const QList<RvWizardPanel*> pages{welcomePage_, accountPage_, finishPage_};
    for (auto* page : pages) page->hide();
    for (const char* key : {"wizard.frw.step.1", "wizard.frw.step.2", "wizard.frw.step.6"})
        stepList_.append(std::make_shared<RvWizardStep>(QString::fromLatin1(key)));

    // There are only two links, welcome to account and account to finish; finish, the last page,
    // has none.
    addNavigationProperty(PageNavigationProperty(welcomePage_, accountPage_));
    addNavigationProperty(PageNavigationProperty(accountPage_, finishPage_));
    setDialogSize(QSize(WIDTH, HEIGHT));
    // The welcome page receives values_ before WIZARD_TYPE is inserted below, so that key is
    // absent from what it sees here.
    welcomePage_->setValues(values_);
    setContentPanel(welcomePage_);
    setSteps(stepList_);
    setDefaultStepList(stepList_);
    setPageList(pages);
    values_.insert(QStringLiteral("WIZARD_TYPE"), QStringLiteral("CONFIGURATION"));

    // Without a primary screen, the window keeps its default position. For example, an available
    // area centred at (960,540) puts the top-left corner at (703,345).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QWidget* window = getWindow();
        window->move(screen->availableGeometry().center() - QPoint(WIDTH / 2, HEIGHT / 2));
    }
}

ConfigurationWizard::~ConfigurationWizard() = default;

bool ConfigurationWizard::isVisible() const {
    return getWindow()->isVisible();
}

// The account is read from the account page's current values, not from values_. With no account or
// a null login, registered_user is left unwritten.
void ConfigurationWizard::setBrelvoDefaults() {
    auto& conf = BConfiguration::getInstance();
    // The last-sync alarm time is set to the current time in milliseconds, written as a decimal
    // string.
    conf.set(QString::fromLatin1(BConfiguration::ALARM_LAST_SYNCHRONIZATION_TIME), QString::number(Clock::currentTimeMillis()));
    conf.set(QString::fromLatin1(BConfiguration::INSTALLED), QStringLiteral("1"));
    const auto account = accountPage_->getValues().value(QStringLiteral("brelvo.account")).value<std::shared_ptr<Account>>();
    if (account && !account->getLogin().isNull()) conf.set(QString::fromLatin1(BConfiguration::REGISTERED_USER), account->getLogin());
}

// The defaults are written before the event is posted, so anyone handling CONF_WIZARD_COMPLETE
// already finds them set.
void ConfigurationWizard::wizardComplete() {
    setBrelvoDefaults();
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::CONF_WIZARD_COMPLETE);
    disposeWindow();
}

void ConfigurationWizard::userWindowClosing() {
    // When the current page forbids Cancel, such as the finish page, closing the window is ignored
    // without asking.
    if (getCurrentPage() && !getCurrentPage()->isCanCancel()) return;
    const QString message = QStringLiteral(
        "<html><br>Setup wizard is not complete.<br><br>If you exit now you will have to restart the wizard.<br><br>"
        "Are you sure you want to cancel?<br><br></html>");
    const int answer = CustomOptionPane::showCustomConfirmDialog(nullptr, message, QStringLiteral("Exit Wizard"), 0,
                                                                 CustomOptionPane::QUESTION_MESSAGE,
                                                                 {BConfiguration::getLocaleString(QStringLiteral("option.yes")),
                                                                  BConfiguration::getLocaleString(QStringLiteral("option.no"))});
    // Button 0 is Yes. Any other answer keeps the wizard open.
    if (answer != 0) return;
    LOG4CXX_INFO(logger, "First-run set-up cancelled; the program ends");
    disposeWindow();
    // The exit paths, in order of preference: the installed handler, then leaving the Qt event
    // loop with status 1, then ending the process when no application object exists.
    if (exitHandler()) exitHandler()(1);
    else if (QCoreApplication::instance()) QCoreApplication::exit(1);
    else std::exit(1);
}

} // namespace brelvo
