#pragma once

#include <QObject>
#include <QPoint>

class QAction;
class QMenu;
class QWidget;

namespace brelvo {

class MessageModel;
class MessageView;

// The message log's view and its right-click menu with "Clear Message Log".
class MessageController : public QObject {
    Q_OBJECT
public:
    explicit MessageController(MessageModel* model, QObject* parent = nullptr);
    ~MessageController() override;

    // The view, for the main window's message frame; the caller takes it over.
    QWidget* getView() const;
    MessageView* messageView() const { return view_; }
    QMenu* messageMenu() const { return messageMenu_; }
    QAction* clearMessageLogMnItem() const { return clearMessageLogMnItem_; }

    // "CLEAR" reports the gesture and empties the log; other commands are ignored.
    void actionPerformed(const QString& command);
    // Opens the menu at `point` (in the list's visible area), without waiting.
    void maybeShowPopup(const QPoint& point);

private:
    MessageModel* model_;
    MessageView* view_;
    QMenu* messageMenu_;
    QAction* clearMessageLogMnItem_;
};

} // namespace brelvo
