#include "ui/core/ManagerFactory.h"

#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UITray.h"

#include <atomic>

namespace brelvo {

namespace {
std::atomic<UIController*> controller{nullptr};
std::atomic<UIView*> view{nullptr};
} // namespace

void ManagerFactory::setUIController(UIController* c) { controller = c; }
UIController* ManagerFactory::getUIController() { return controller; }
void ManagerFactory::setUIView(UIView* v) { view = v; }
UIView* ManagerFactory::getUIView() { return view; }
UIAnalyticsController& ManagerFactory::getUIAnalyticsController() { return UIAnalyticsController::getInstance(); }
UITray* ManagerFactory::getUITray() { return UITray::getInstance(); }
void ManagerFactory::resetForTesting() {
    controller = nullptr;
    view = nullptr;
}

} // namespace brelvo
