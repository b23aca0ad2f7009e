#pragma once

#include "ui/core/utilities/renderer/ListCellRenderer.h"
#include "ui/core/utilities/renderer/RendererLabel.h"

namespace brelvo {

// Draws an attendee by first and last name, else name, else e-mail address, 20 pixels
// high; the tool tip is the address.
class AttendeeListCellRenderer : public RendererLabel, public ListCellRenderer {
    Q_OBJECT
public:
    static constexpr int ROW_HEIGHT = 20;

    explicit AttendeeListCellRenderer(QWidget* parent = nullptr);

    QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                          bool isSelected, bool cellHasFocus) override;
    QSize sizeHint() const override { return preferred_.isValid() ? preferred_ : RendererLabel::sizeHint(); }

private:
    RendererIcon contactIcon_;
    QSize preferred_;
};

} // namespace brelvo
