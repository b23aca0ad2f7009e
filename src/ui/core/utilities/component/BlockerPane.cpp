/*
 * Implements the veil. An event filter makes it follow its parent's size. It shows or hides only
 * through setBlocked, which briefly sets changing_ so the overridden setVisible passes the request
 * on. It paints a translucent fill and accepts every mouse and wheel event, so nothing beneath it
 * receives them.
 */
#include "ui/core/utilities/component/BlockerPane.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace brelvo {

BlockerPane::BlockerPane(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    // The constructor hides the pane the same way; without changing_ set, the override would
    // ignore the call.
    changing_ = true;
    QWidget::setVisible(false);
    changing_ = false;
    if (parent) {
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
}

void BlockerPane::setBlocked(bool blocked) {
    if (blocked == blocked_) return;
    blocked_ = blocked;
    changing_ = true;
    // The pane is resized to the parent's current size before it is shown, in case no resize event
    // has arrived yet.
    if (parentWidget()) setGeometry(parentWidget()->rect());
    QWidget::setVisible(blocked);
    // Raising it puts it above siblings that were added after it.
    if (blocked) raise();
    changing_ = false;
    // The counter counts real state changes only, because repeating the current state returns
    // early.
    ++repaints_;
    update();
}

void BlockerPane::setVisible(bool visible) {
    if (changing_) QWidget::setVisible(visible);
}

bool BlockerPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void BlockerPane::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), veilColor());
}

void BlockerPane::mousePressEvent(QMouseEvent* event) { event->accept(); }
void BlockerPane::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void BlockerPane::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void BlockerPane::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void BlockerPane::wheelEvent(QWheelEvent* event) { event->accept(); }

} // namespace brelvo
