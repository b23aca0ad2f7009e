#pragma once

#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/component/RvLabel.h"

#include <optional>

namespace brelvo {

// A catalogue picture loaded once, remembered with its catalogue name.
struct RendererIcon {
    IconFactory::Value id;
    QIcon icon;
    static RendererIcon load(IconFactory::Value id) { return {id, IconFactory(id).getIcon()}; }
};

// The label that a cell renderer draws with: picture, plain text, foreground and
// background, an opaque switch and a focus border.
class RendererLabel : public RvLabel {
    Q_OBJECT
public:
    explicit RendererLabel(QWidget* parent = nullptr);

    void showIcon(const RendererIcon& icon);
    void clearIcon();
    // The catalogue picture shown now, if any.
    std::optional<IconFactory::Value> shownIcon() const { return shownIcon_; }

    void setForeground(const QColor& colour);
    QColor foreground() const;
    void setBackground(const QColor& colour);
    QColor background() const;
    void setOpaque(bool opaque) { setAutoFillBackground(opaque); }
    bool isOpaque() const { return autoFillBackground(); }
    void setFocusBorder(bool shown);
    bool hasFocusBorder() const { return focusBorder_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<IconFactory::Value> shownIcon_;
    bool focusBorder_ = false;
};

} // namespace brelvo
