/*
 * Forwards every tray call to one owned QSystemTrayIcon. Activations are routed to a single stored
 * handler, which setActivationHandler replaces.
 */
#include "ui/core/SystemTrayIconBackend.h"

#include <QSystemTrayIcon>

namespace brelvo {

SystemTrayIconBackend::SystemTrayIconBackend() : icon_(std::make_unique<QSystemTrayIcon>()) {
    // The icon is both sender and context, and it is owned by this object. The connection
    // therefore dies with the icon, before the captured `this` could dangle.
    QObject::connect(icon_.get(), &QSystemTrayIcon::activated, icon_.get(), [this](QSystemTrayIcon::ActivationReason reason) {
        // Right-click activations are skipped because Qt shows the attached context menu itself;
        // any other reason calls the handler if one is set.
        if (reason == QSystemTrayIcon::Context) return; // the menu opens by itself
        if (handler_) handler_();
    });
}

SystemTrayIconBackend::~SystemTrayIconBackend() = default;

bool SystemTrayIconBackend::isAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

void SystemTrayIconBackend::setIcon(const QIcon& icon) { icon_->setIcon(icon); }
void SystemTrayIconBackend::setToolTip(const QString& text) { icon_->setToolTip(text); }
void SystemTrayIconBackend::setContextMenu(QMenu* menu) { icon_->setContextMenu(menu); }
void SystemTrayIconBackend::setVisible(bool visible) { icon_->setVisible(visible); }
void SystemTrayIconBackend::showMessage(const QString& title, const QString& text) {
    icon_->showMessage(title, text, QSystemTrayIcon::Information);
}
void SystemTrayIconBackend::setActivationHandler(std::function<void()> handler) { handler_ = std::move(handler); }

} // namespace brelvo
