#pragma once

#include "ui/core/TrayIconBackend.h"

namespace brelvo::test {

// A tray that exists (the offscreen platform has none) and records nothing.
class SilentTray : public TrayIconBackend {
public:
    void setIcon(const QIcon&) override {}
    void setToolTip(const QString&) override {}
    void setContextMenu(QMenu*) override {}
    void setVisible(bool) override {}
    void showMessage(const QString&, const QString&) override {}
    void setActivationHandler(std::function<void()>) override {}
};

} // namespace brelvo::test
