#pragma once

#include "ui/core/utilities/renderer/CalendarKindIcons.h"
#include "ui/core/utilities/renderer/ListCellRenderer.h"
#include "ui/core/utilities/renderer/StyledLabel.h"

#include <QPointer>

class QAbstractItemView;

namespace brelvo {

// Draws a calendar (or an Outlook folder) of a check-box list with the picture of its
// source kind; the row under the pointer is underlined and a disabled row struck through.
class IconListRenderer : public StyledLabel, public ListCellRenderer {
    Q_OBJECT
public:
    IconListRenderer(bool verbose, QAbstractItemView* list);
    ~IconListRenderer() override;

    QWidget* getListCellRendererComponent(QAbstractItemView* list, const QVariant& value, int index,
                                          bool isSelected, bool cellHasFocus) override;

    bool isVerbose() const { return verbose_; }
    int hoverIndex() const { return hoverIndex_; }
    bool isInList() const { return inList_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CalendarKindIcons kindIcons_;
    RendererIcon groupIcon_;
    bool verbose_;
    QPointer<QAbstractItemView> list_;
    int hoverIndex_ = -1;
    bool inList_ = false;
};

} // namespace brelvo
