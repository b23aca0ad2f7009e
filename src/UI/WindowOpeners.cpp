/*
 * Supplies the concrete windows behind the hooks that the shell and core pages expose. install
 * writes wizard entries into WizardLauncher and sets a source-table factory, a Facebook set-up
 * opener, a proxy dialog opener, a Hub calendar lookup and the Hub unlink and launch access;
 * resetForTesting empties every one of them. The helpers in the unnamed namespace are what those
 * hooks call. One-shot wizards are created with new and delete themselves once their dialog
 * finishes.
 */
#include "UI/WindowOpeners.h"

#include "UI/WizardLauncher.h"
#include "UI/dialogs/SourceTable.h"
#include "UI/dialogs/SyncSourceTableAdapter.h"
#include "UI/wizards/calendar/CalendarAddWizard.h"
#include "UI/wizards/calendar/CalendarWizard.h"
#include "UI/wizards/firstRun/WelcomePage.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/exception/NoPermissionException.h"
#include "core/source/hub/BrelvoHubLauncher.h"
#include "core/source/hub/HubService.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/dialogs/FacebookConfigurationDialog.h"
#include "ui/core/utilities/component/FaceBookStatusPanel.h"
#include "ui/core/wizards/ProxyPreferencesDialog.h"
#include "ui/core/wizards/cleanup/CalendarCleanupWizard.h"
#include "ui/core/wizards/cleanup/CleanupPage.h"
#include "ui/core/wizards/common/BrelvoAccountPage.h"
#include "ui/core/wizards/facebook/FacebookWizard.h"

#include <QDialog>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("WindowOpeners");

// Wizards made for one use live until their window has closed.
void deleteWhenClosed(RvWizardController* wizard) {
    // A wizard is tied to deletion only when its window is a QDialog. deleteLater puts off the
    // delete until control returns to the event loop, after finished has been delivered.
    if (auto* dialog = qobject_cast<QDialog*>(wizard->getWindow()))
        QObject::connect(dialog, &QDialog::finished, wizard, &QObject::deleteLater);
}

void openFacebookWizard(QWidget* owner) { deleteWhenClosed(new FacebookWizard(owner)); }

void openCleanupWizard(const WizardLauncher::CalendarPtr& calendar) {
    auto* wizard = new CalendarCleanupWizard(calendar);
    // Without a registered view the wizard keeps its default position.
    if (auto* view = ManagerFactory::getUIView()) view->setDialogPosition(wizard->getWindow());
    deleteWhenClosed(wizard);
}

WizardLauncher::CalendarPtr finalizedCalendar(const BrelvoEvent& event) {
    // sourceAs yields a pointer to the stored wizard pointer, hence the double dereference. The
    // two wizard types are tried in turn, and any other source gives no connector.
    if (const auto* wizard = event.sourceAs<CalendarWizard*>()) return (*wizard)->finalizedCalendar;
    if (const auto* wizard = event.sourceAs<CalendarAddWizard*>()) return (*wizard)->finalizedCalendar;
    return nullptr;
}

std::optional<std::pair<WizardLauncher::CalendarPtr, QVariantMap>> cleanupRequest(const BrelvoEvent& event) {
    const auto* wizard = event.sourceAs<CalendarCleanupWizard*>();
    // A source of another type and a stored null wizard pointer both give no request.
    if (!wizard || !*wizard) return std::nullopt;
    return std::make_pair((*wizard)->getCalendar(), (*wizard)->cleanupPage()->getValues());
}

void openFacebookSetup(FaceBookStatusPanel::Setup setup) {
    // The publishing options are a modal dialog on the stack, closed and destroyed before this
    // returns. Any other set-up opens the Facebook wizard with no owner window.
    if (setup == FaceBookStatusPanel::Setup::PublishingDialog) {
        FacebookConfigurationDialog options(ManagerFactory::getUIView());
        ModalRunner::run(&options);
        return;
    }
    const auto wizards = WizardLauncher::installed();
    if (wizards.openFacebookWizard) wizards.openFacebookWizard(nullptr);
    else LOG4CXX_WARN(logger, "No Facebook wizard installed");
}

std::shared_ptr<SyncSource> lookUpHubCalendar(const QString& address) {
    // Only NoPermissionException is turned into the account page's HubLookupForbidden, keeping its
    // message; other exceptions pass through unchanged.
    try {
        return HubService::getPublicCalendarInfo(address);
    } catch (const NoPermissionException& e) {
        throw BrelvoAccountPage::HubLookupForbidden(e.what());
    }
}

} // namespace

void WindowOpeners::install() {
    // update keeps the entries this does not set, such as openShareWizard, so another side can
    // install those before or after.
    WizardLauncher::update([](WizardLauncher& wizards) {
        wizards.loadAddSourceWizard = [](const WizardLauncher::CalendarPtr& calendar) { CalendarAddWizard::getInstance()->loadWizard(calendar); };
        wizards.openFacebookWizard = openFacebookWizard;
        wizards.openCleanupWizard = openCleanupWizard;
        wizards.finalizedCalendar = finalizedCalendar;
        wizards.cleanupRequest = cleanupRequest;
    });
    // Each source table is built as a SyncSourceTableAdapter over the given connector, with the
    // listener moved in.
    SourceTable::setFactory([](const std::shared_ptr<BrCalendar>& calendar, SourceTable::CommandListener listener, QWidget* parent) {
        return std::make_unique<SyncSourceTableAdapter>(calendar, std::move(listener), parent);
    });
    FaceBookStatusPanel::setSetupOpener(openFacebookSetup);
    WelcomePage::setProxyDialogOpener([](QWidget* owner) { ProxyPreferencesDialog dialog(owner); });
    BrelvoAccountPage::setHubCalendarLookup(lookUpHubCalendar);
    // The connector list and editor unlink Hub calendars and open their permissions page.
    UICalendarMgr::setHubAccess(
        {[](const SyncSource& source) { HubService(source.getAccount()).deleteCalendar(source.getSource()); },
         [](const QString& login, const QString& password, const SyncSource& source) { BrelvoHubLauncher::launchHub(login, password, source.getSource()); }});
}

// Unlike install, this empties every launcher entry, including those installed elsewhere.
void WindowOpeners::resetForTesting() {
    WizardLauncher::resetForTesting();
    SourceTable::setFactory({});
    FaceBookStatusPanel::setSetupOpener({});
    WelcomePage::setProxyDialogOpener({});
    BrelvoAccountPage::setHubCalendarLookup({});
    UICalendarMgr::setHubAccess({});
}

} // namespace brelvo
