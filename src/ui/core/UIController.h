#pragma once

#include <QPoint>
#include <optional>

namespace brelvo {

// The application controller as the shared widgets know it: they reach it through the
// manager registry and never see the concrete program's controller.
class UIController {
public:
    virtual ~UIController() = default;

    virtual bool getAppInTray() const = 0;
    virtual std::optional<QPoint> getDialogPoint(int width, int height) const = 0;
    virtual void refreshModels() = 0;
    virtual void setAppInTray(bool inTray) = 0;
    virtual void setRefreshAllowed(bool allowed) = 0;
    // Stops the background work and closes the store.
    virtual void shutdown();

protected:
    virtual void stopServices() {}
};

} // namespace brelvo
