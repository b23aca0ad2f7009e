#pragma once

#include "ui/core/utilities/renderer/ListCellRenderer.h"
#include "ui/core/utilities/renderer/RendererLabel.h"

namespace brelvo {

// Draws an Outlook show-as value with its picture and text.
class OutlookShowTimeRenderer : public RendererLabel, public ListCellRenderer {
    Q_OBJECT
public:
    explicit OutlookShowTimeRenderer(QWidget* parent = nullptr);

    QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                          bool isSelected, bool cellHasFocus) override;

private:
    RendererIcon busyIcon_, freeIcon_, oooIcon_, tentativeIcon_;
};

} // namespace brelvo
