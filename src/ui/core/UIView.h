#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QSize>

namespace brelvo {

// The main window as the shared widgets know it: owner and positioning reference for
// dialogs and pop-ups.
class UIView : public QMainWindow {
    Q_OBJECT
public:
    explicit UIView(QWidget* parent = nullptr) : QMainWindow(parent) {}

    virtual void updateFrames() = 0;
    virtual void setBlocked(bool blocked) = 0;

    // Centres `dialog` on `window`.
    static void setWindowPosition(const QWidget* window, QWidget* dialog);
    // Centres `dialog` on this window.
    void setDialogPosition(QWidget* dialog) const;
    // Where a pop-up of `size` at the screen `point` fits inside `component` and the screens.
    static QPoint getPopupPosition(const QWidget* component, QPoint point, QSize size);
    QPoint getPopupPosition(const QWidget* popup) const;
    static QPoint getOwnedPopupPosition(const QWidget* component, QPoint point, QSize size);
};

} // namespace brelvo
