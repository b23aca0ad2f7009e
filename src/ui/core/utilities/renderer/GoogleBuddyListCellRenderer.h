#pragma once

#include "ui/core/utilities/renderer/DefaultListCellRenderer.h"

namespace brelvo {

// Draws a contact by its name, or by its e-mail address when the name is blank; the
// tool tip is always the address.
class GoogleBuddyListCellRenderer : public DefaultListCellRenderer {
    Q_OBJECT
public:
    explicit GoogleBuddyListCellRenderer(QWidget* parent = nullptr);

    QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                          bool isSelected, bool cellHasFocus) override;

private:
    RendererIcon syncNoneIcon_;
};

} // namespace brelvo
