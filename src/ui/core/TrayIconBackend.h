#pragma once

#include <QIcon>
#include <QString>
#include <functional>

class QMenu;

namespace brelvo {

// The desktop's notification-area icon as the tray needs it. The desktop's own tray is
// one implementation; tests install a recording one.
class TrayIconBackend {
public:
    virtual ~TrayIconBackend() = default;
    virtual void setIcon(const QIcon& icon) = 0;
    virtual void setToolTip(const QString& text) = 0;
    virtual void setContextMenu(QMenu* menu) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void showMessage(const QString& title, const QString& text) = 0;
    // Called for the icon's own action (a click or double-click on it).
    virtual void setActivationHandler(std::function<void()> handler) = 0;
};

} // namespace brelvo
