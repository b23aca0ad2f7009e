#pragma once

#include "ui/core/utilities/renderer/ListCellRenderer.h"
#include "ui/core/utilities/renderer/RendererLabel.h"

namespace brelvo {

// The toolkit's plain cell drawing: the entry's text form, the list's font, its
// selection or normal colours, a focus border and the list's enabled state.
class DefaultListCellRenderer : public RendererLabel, public ListCellRenderer {
    Q_OBJECT
public:
    explicit DefaultListCellRenderer(QWidget* parent = nullptr);

    QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                          bool isSelected, bool cellHasFocus) override;

    // The text form of an entry as lists show it.
    static QString textOf(const QVariant& value);
};

} // namespace brelvo
