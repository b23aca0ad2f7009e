/*
 * Builds and shows a one-page wizard around a cleanup page for the given calendar. On completion
 * it posts a calendar refresh with itself as the source.
 */
#include "ui/core/wizards/cleanup/CalendarCleanupWizard.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"
#include "ui/core/wizards/cleanup/CleanupPage.h"

#include <QPushButton>

namespace brelvo {

CalendarCleanupWizard::CalendarCleanupWizard(std::shared_ptr<BrCalendar> calendar) : calendar_(std::move(calendar)) {
    setTitle(BConfiguration::getLocaleString(QStringLiteral("wizard.calendar.calendar_cleanup.title")));
    values_.insert(QStringLiteral("calendar"), QVariant::fromValue(calendar_));
    cleanupPage_ = new CleanupPage(contentPanel());
    cleanupPage_->setIsFirstPage(true);
    setSteps({});
    setDialogSize(QSize(WIDTH, HEIGHT));
    // The page reads the calendar from values_, so the insert above must come first.
    cleanupPage_->setValues(values_);
    setContentPanel(cleanupPage_);
    cleanupPage_->addPageListener(this);
    setPageList({cleanupPage_});
    // The wizard opens at the main view's position when there is a main view.
    if (auto* view = ManagerFactory::getUIView()) getWindow()->move(view->pos());
    setVisible(true);
}

void CalendarCleanupWizard::wizardComplete() {
    // The source is the wizard itself, as returned by busSource.
    BrelvoEventHandler::getInstance().fireEvent(busSource(), UIEventType::REFRESH_CALENDAR);
}

} // namespace brelvo
