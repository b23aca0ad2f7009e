#pragma once

#include "ui/core/utilities/component/CheckBoxList.h"

namespace brelvo {

// The check-box list of tags, drawn with the calendar list renderer.
class TagCheckBoxList : public CheckBoxList {
    Q_OBJECT
public:
    explicit TagCheckBoxList(QWidget* parent = nullptr);

    // Every row's selectable item, in row order.
    QList<QVariant> getTags() const { return entries(); }
    bool isCheckBoxEnabled(int index) const override;
};

} // namespace brelvo
