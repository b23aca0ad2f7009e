#pragma once

#include <QWidget>

class QListView;

namespace brelvo {

class MessageModel;

// The scrolled list of the message log. It jumps to the newest line whenever the
// number of lines changed, and otherwise leaves the user's scroll position alone.
class MessageView : public QWidget {
    Q_OBJECT
public:
    explicit MessageView(MessageModel* model, QWidget* parent = nullptr);

    QListView* messageList() const { return messageList_; }
    MessageModel* model() const { return model_; }

private:
    void adjustmentValueChanged();

    MessageModel* model_;
    QListView* messageList_;
    // The number of rows seen at the last adjustment.
    int count_ = 0;
};

} // namespace brelvo
