#pragma once

#include "ui/core/utilities/CustomBorderFactory.h"

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <memory>

namespace brelvo {

class ExplicitLayout;

// A borderless pop-up window with a drop-shadow frame, owned by another window. While
// any shadow window shows, the controller's model refreshes are suspended.
class RvShadowWindow : public QWidget {
    Q_OBJECT
public:
    // At (0, 0), 100 × 100 pixels, owned by the main window.
    RvShadowWindow();
    // Owned by the main window.
    RvShadowWindow(QPoint location, QSize size);
    RvShadowWindow(QWidget* owner, QPoint location, QSize size);
    // A window destroyed while shown lets the refreshes run again.
    ~RvShadowWindow() override;

    // Puts `component` into the content area, filling it exactly.
    void add(QWidget* component);
    void setVisible(bool visible) override;

    QWidget* contentPane() const { return content_; }
    const CustomBorderFactory::CompoundBorder& rootBorder() const { return *border_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_ = nullptr;
    ExplicitLayout* contentLayout_ = nullptr;
    std::shared_ptr<CustomBorderFactory::CompoundBorder> border_;
};

} // namespace brelvo
