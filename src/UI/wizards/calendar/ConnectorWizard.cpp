/*
 * Base of the connector wizards. It holds the per-use state (values_, calendarList_,
 * finalizedCalendar, calendarsSaved_) and helpers that subclasses call in order: installPages with
 * every page, rule for each conditional step, then startUse followed by showStartPage for each
 * use. The wizard listens to every installed page and stops listening when destroyed.
 */
#include "UI/wizards/calendar/ConnectorWizard.h"

#include "core/business/BConfiguration.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"

namespace brelvo {

ConnectorWizard::ConnectorWizard(const char* titleKey) : RvWizardController(false, false) {
    // Starts as an empty connector, so it is not null before a subclass stores one.
    finalizedCalendar = std::make_shared<BrCalendar>();
    setTitle(BConfiguration::getLocaleString(QString::fromLatin1(titleKey)));
}

ConnectorWizard::~ConnectorWizard() {
    for (auto* page : pages_) page->removePageListener(this);
}

void ConnectorWizard::installPages(const QList<RvWizardPanel*>& pages) {
    // Listeners are added before setPageList, and every page is hidden, so only the page that
    // showStartPage sets becomes visible.
    setSteps({});
    setDialogSize(QSize(WIDTH, HEIGHT));
    for (auto* page : pages) page->addPageListener(this);
    setPageList(pages);
    for (auto* page : pages) page->hide();
}

void ConnectorWizard::rule(RvWizardPanel* from, RvWizardPanel* to, std::initializer_list<Attribute> conditions) {
    if (from && to) addNavigationProperty(PageNavigationProperty(from, to, conditions));
}

void ConnectorWizard::startUse() {
    calendarList_.clear();
    finalizedCalendar = std::make_shared<BrCalendar>();
    calendarsSaved_ = false;
    for (auto* page : pages_) page->setCanCancel(true);
    values_.clear();
}

void ConnectorWizard::showStartPage(RvWizardPanel* start) {
    start->setIsFirstPage(true);
    setIsFirstPage(true);
    // The start page receives values_ before it becomes the content, so it can show defaults such
    // as the kind set in loadWizard.
    start->setValues(values_);
    setContentPanel(start);
    updateButtonState();
    QWidget* window = getWindow();
    if (auto* view = ManagerFactory::getUIView())
        window->move(view->geometry().center() - QPoint(window->width() / 2, window->height() / 2));
    setVisible(true);
}

bool ConnectorWizard::isSyncDone() {
    return !SynchronizationMgr::getInstance().isRunning();
}

void ConnectorWizard::userWindowClosing() {
    disposeWindow();
}

} // namespace brelvo
