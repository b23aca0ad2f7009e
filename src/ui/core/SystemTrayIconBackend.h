#pragma once

#include "ui/core/TrayIconBackend.h"

#include <memory>

class QSystemTrayIcon;

namespace brelvo {

// The desktop's tray through QSystemTrayIcon.
class SystemTrayIconBackend : public TrayIconBackend {
public:
    SystemTrayIconBackend();
    ~SystemTrayIconBackend() override;

    // False where the desktop has no notification area (and in headless runs).
    static bool isAvailable();

    void setIcon(const QIcon& icon) override;
    void setToolTip(const QString& text) override;
    void setContextMenu(QMenu* menu) override;
    void setVisible(bool visible) override;
    void showMessage(const QString& title, const QString& text) override;
    void setActivationHandler(std::function<void()> handler) override;

private:
    std::unique_ptr<QSystemTrayIcon> icon_;
    std::function<void()> handler_;
};

} // namespace brelvo
