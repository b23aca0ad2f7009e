#pragma once

#include "ui/core/UIView.h"
#include "ui/core/listener/CommandSource.h"

#include <QIcon>
#include <QString>

class QAction;
class QLabel;
class QToolButton;
class QVBoxLayout;

namespace brelvo {

class RvBalloonTip;

// The main window: header, the connector and message-log frames, the tool bar and the
// status bar. It only shows and forwards; every button and menu item hands its command
// text to the listener the controller attaches.
class ZovadivUIView : public UIView {
    Q_OBJECT
public:
    static constexpr int BGAP = 4;

    ZovadivUIView();

    template <class Listener>
    void addActionListeners(Listener* listener) {
        connect(this, &ZovadivUIView::commandTriggered, listener,
                [listener](const QString& c, CommandSource source) { listener->actionPerformed(c, source); });
    }

    void setCalendarView(QWidget* component);
    void setMessageView(QWidget* component);
    void setStatusBarMessage(const QString& text);
    QString statusBarMessage() const;
    void setStatusBusy(bool busy);
    bool isStatusBusy() const { return busy_; }
    void setViewCursor(int cursor);
    void showUpgradeNotification();
    void hideUpgradeNotification();
    bool isUpgradeNotificationShown() const;
    // The balloon of the latest reminder; null before the first.
    RvBalloonTip* upgradeAvailableTip() const { return upgradeAvailableTip_; }
    void showUpgradeNotificationReminder(const QString& address);
    bool aboutMnItemHighlighted() const;
    void updateFrames() override {}
    void setBlocked(bool) override {}

    QWidget* toolBar() const { return toolbar_; }
    QWidget* statusBarPanel() const { return statusBar_; }

signals:
    void commandTriggered(const QString& command, brelvo::CommandSource source);
    // The window's own close button; the window stays as it is until the controller acts.
    void windowClosing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* menuItem(const char* textKey, const char* mnemonicKey, const QIcon& icon, const QString& command);
    // The item's key works in the whole window and reports itself as typed.
    void addWindowKey(QAction* item, const QKeySequence& key);
    QToolButton* toolButton(const QIcon& icon, const char* tipKey, const QString& command);
    QToolButton* splitButton(const QIcon& icon, const char* tipKey, const QString& command, const QList<QAction*>& items);
    QWidget* frame(const QString& key, const QString& title, const QIcon& icon, QWidget* content, QVBoxLayout** contentLayout);
    QWidget* buildTopPanel();
    QWidget* buildToolBar();
    QWidget* buildStatusBar();

    QIcon busyIcon_;
    QIcon idleIcon_;
    QAction* aboutMnItem_ = nullptr;
    QWidget* toolbar_ = nullptr;
    QWidget* statusBar_ = nullptr;
    QLabel* statusIconLbl_ = nullptr;
    QLabel* statusLbl_ = nullptr;
    QToolButton* upgradeStatusBarItem_ = nullptr;
    RvBalloonTip* upgradeAvailableTip_ = nullptr;
    QVBoxLayout* syncContent_ = nullptr;
    QVBoxLayout* messageContent_ = nullptr;
    QWidget* syncFrame_ = nullptr;
    bool busy_ = false;
};

} // namespace brelvo
