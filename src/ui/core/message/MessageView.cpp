/*
 * Shows the model's rows in a non-editable list that fills the widget without margins. Both range
 * and value changes of the vertical scroll bar go to adjustmentValueChanged. That method scrolls
 * to the bottom only when the row count differs from the count remembered last time, so the user's
 * own scrolling leaves the position alone.
 */
#include "ui/core/message/MessageView.h"

#include "ui/core/message/MessageModel.h"
#include "ui/core/utilities/RvFont.h"

#include <QListView>
#include <QScrollBar>
#include <QVBoxLayout>

namespace brelvo {

MessageView::MessageView(MessageModel* model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("MessageView"));
    messageList_ = new QListView(this);
    messageList_->setObjectName(QStringLiteral("messageList"));
    messageList_->setModel(model_);
    messageList_->setFont(RvFont(RvFont::Default).font());
    messageList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // All rows use the same font, so uniform sizes let the list skip measuring each row.
    messageList_->setUniformItemSizes(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(messageList_);
    QScrollBar* bar = messageList_->verticalScrollBar();
    bar->setValue(bar->maximum());
    // The rows present at construction count as already seen.
    count_ = model_->rowCount();
    connect(bar, &QScrollBar::rangeChanged, this, [this] { adjustmentValueChanged(); });
    connect(bar, &QScrollBar::valueChanged, this, [this] { adjustmentValueChanged(); });
}

void MessageView::adjustmentValueChanged() {
    const int rows = model_->rowCount();
    if (rows == count_) return;
    // count_ is updated before setValue, because setValue sends valueChanged back here. The
    // re-entrant call then sees equal counts and returns instead of looping.
    count_ = rows;
    QScrollBar* bar = messageList_->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace brelvo
