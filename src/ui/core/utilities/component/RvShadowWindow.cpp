/*
 * Implements a frameless tool window, owned by the main view unless another owner is given, with a
 * shadow border painted around a content pane. The root layout's margins equal the border's
 * insets, so content placed through add never covers the painted border. Showing the window turns
 * off the UI controller's refreshes and hiding it turns them back on, while the destructor
 * restores them if the window dies while shown.
 */
#include "ui/core/utilities/component/RvShadowWindow.h"

#include "ui/core/ManagerFactory.h"
#include "ui/core/UIController.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace brelvo {

RvShadowWindow::RvShadowWindow() : RvShadowWindow(QPoint(0, 0), QSize(100, 100)) {}

RvShadowWindow::RvShadowWindow(QPoint location, QSize size) : RvShadowWindow(ManagerFactory::getUIView(), location, size) {}

RvShadowWindow::RvShadowWindow(QWidget* owner, QPoint location, QSize size)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("RvShadowWindow"));
    move(location);
    resize(size);
    border_ = CustomBorderFactory::createShadowBorder(QColor(220, 220, 220), QColor(136, 136, 136), 2);
    auto* root = new QVBoxLayout(this);
    // Insetting by the border's own insets keeps the content pane inside the painted shadow.
    root->setContentsMargins(border_->getBorderInsets());
    root->setSpacing(0);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("contentPane"));
    ContentPanel::apply(content_);
    contentLayout_ = new ExplicitLayout(content_);
    root->addWidget(content_);
}

RvShadowWindow::~RvShadowWindow() {
    if (!isVisible()) return;
    if (UIController* controller = ManagerFactory::getUIController()) controller->setRefreshAllowed(true);
}

// Every component gets fill constraints, so several added components overlap across the whole
// content area.
void RvShadowWindow::add(QWidget* component) { contentLayout_->addWidget(component, ExplicitConstraints::fill()); }

void RvShadowWindow::setVisible(bool visible) {
    // The controller may be absent, in which case only the visibility changes.
    QWidget::setVisible(visible);
    if (UIController* controller = ManagerFactory::getUIController()) controller->setRefreshAllowed(!visible);
}

// Only the border is painted here; the content pane draws itself over the inner area.
void RvShadowWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    border_->paintBorder(painter, rect());
}

} // namespace brelvo
