/*
 * Walks a user through sharing one calendar: start, Brelvo account, publishing and finish, linked
 * in that straight order. The wizard is built and shown in its constructor, centred over the main
 * view when one exists. install registers a factory with WizardLauncher that creates a wizard per
 * request and deletes it when its dialog finishes. wizardComplete reads the account from values_
 * and the Hub sources from the calendar, opens the Hub permissions page, and then posts a sync and
 * a calendar refresh.
 */
#include "UI/wizards/share/CalendarShareWizard.h"

#include "UI/WizardLauncher.h"
#include "UI/wizards/share/ShareFinishPage.h"
#include "UI/wizards/share/SharePublishingPage.h"
#include "UI/wizards/share/ShareStartPage.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/model/Account.h"
#include "core/source/hub/BrelvoHubLauncher.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/component/RvDialog.h"
#include "ui/core/wizards/common/BrelvoAccountPage.h"

#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("CalendarShareWizard");
} // namespace

void CalendarShareWizard::install() {
    WizardLauncher::update([](WizardLauncher& wizards) {
        // The wizard is allocated on the heap with no owner. deleteLater on the dialog's finished
        // signal is what frees it, whatever the result.
        wizards.openShareWizard = [](const WizardLauncher::CalendarPtr& calendar) {
            auto* wizard = new CalendarShareWizard(calendar);
            QObject::connect(wizard->dialog(), &QDialog::finished, wizard, &QObject::deleteLater);
        };
    });
}

// The calendar goes into values_ before the pages exist, so the start page already sees it on its
// first setValues.
CalendarShareWizard::CalendarShareWizard(std::shared_ptr<BrCalendar> calendar) : calendar_(std::move(calendar)) {
    setTitle(BConfiguration::getLocaleString(QStringLiteral("wizard.share.title")));
    values_.insert(QStringLiteral("calendar"), QVariant::fromValue(calendar_));
    init();
    setSteps({});
    setDialogSize(QSize(WIDTH, HEIGHT));
    startPage_->setValues(values_);
    setContentPanel(startPage_);
    enableNextBtn(true);
    setIsFirstPage(true);
    // Listeners are added after the start page's setValues, so events it fires there don't reach
    // the wizard. The destructor removes them using the same pages_ list.
    for (auto* page : pages_) page->addPageListener(this);
    setPageList(pages_);
    createNavProperties();

    QWidget* window = getWindow();
    if (auto* view = ManagerFactory::getUIView()) {
        const QRect bounds = view->geometry();
        // The top-left corner is the view's origin plus half of the leftover width and height,
        // using integer division.
        window->move(bounds.x() + (bounds.width() - WIDTH) / 2, bounds.y() + (bounds.height() - HEIGHT) / 2);
        view->raise();
    }
    setVisible(true);
    window->raise();
    window->activateWindow();
}

CalendarShareWizard::~CalendarShareWizard() {
    for (auto* page : pages_) page->removePageListener(this);
}

void CalendarShareWizard::init() {
    QWidget* area = contentPanel();
    startPage_ = new ShareStartPage(area);
    startPage_->setIsFirstPage(true);
    // The account page is given the wizard's dialog as its owner.
    accountPage_ = new BrelvoAccountPage(dialog(), false, false, 0, area);
    publishingPage_ = new SharePublishingPage(false, area);
    finishPage_ = new ShareFinishPage(area);
    pages_ = {startPage_, accountPage_, publishingPage_, finishPage_};
    for (auto* page : pages_) page->hide();
}

void CalendarShareWizard::createNavProperties() {
    addNavigationProperty(PageNavigationProperty(startPage_, accountPage_));
    addNavigationProperty(PageNavigationProperty(accountPage_, publishingPage_));
    addNavigationProperty(PageNavigationProperty(publishingPage_, finishPage_));
}

void CalendarShareWizard::wizardComplete() {
    const auto account = values_.value(QStringLiteral("brelvo.account")).value<std::shared_ptr<Account>>();
    // With no calendar, or no Hub sources, the list is empty and the Hub page is not opened.
    const auto hubSources = calendar_ ? calendar_->getSyncSources(CalendarType::HUB) : AbstractCalendar::SourceList{};
    if (account && !hubSources.isEmpty()) {
        try {
            // Only the first Hub source is used. A thrown std::exception is logged, and the sync
            // and refresh still follow.
            BrelvoHubLauncher::launchHub(account->getLogin(), account->getPassword(), hubSources.first()->getSource());
        } catch (const std::exception& e) {
            LOG4CXX_WARN(logger, "Unable to open the Hub permissions page: " << e.what());
        }
    }
    auto& bus = BrelvoEventHandler::getInstance();
    // Both events are posted whether or not the Hub page opened, SYNCHRONIZE first.
    bus.fireEvent(busSource(), UIEventType::SYNCHRONIZE);
    bus.fireEvent(busSource(), UIEventType::REFRESH_CALENDAR);
}

} // namespace brelvo
