#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace brelvo {

class TrayIconBackend;

// The program's icon in the desktop's notification area: its menu (open, synchronise,
// preferences, exit), its caption, its busy look during a pass and its balloons. The
// program lives in the tray: closing the window hides it and the tray brings it back.
// Where the desktop has no tray every operation does nothing and the controller
// iconifies the window instead of hiding it. Window work is always done on the GUI
// thread; the status setters may be called from any thread.
class UITray : public QObject {
    Q_OBJECT
public:
    using BackendFactory = std::function<std::unique_ptr<TrayIconBackend>()>;

    // The one tray, made on the first call (on the GUI thread).
    static UITray* getInstance();

    bool isTraySupported() const { return traySupported_; }
    bool isTrayEnabled() const { return enabled_; }
    bool canShowView() const { return canShowView_; }

    void setCanShowView(bool canShow);
    void enableTrayMenu(bool enable);
    void setTraySynchronizing(bool busy);
    // Windows only: the icon's tool-tip caption.
    void setTrayCaption(const QString& text);
    // Windows only: a balloon at the icon.
    void setDisplayMessage(const QString& text);
    void setMaximized();
    void removeTrayIcon();
    void setTrayEnabled(bool enable);
    void setTraySynchronizing();

    // The menu's commands ("OPEN", "SYNCHRONIZE", "PREFERENCES", "MAXIMIZE", "TRAY_EXIT")
    // and the icon's own action (anything else: as "OPEN").
    void actionPerformed(const QString& command);

    QMenu* popupMenu() const { return menu_; }
    QAction* openMnItem() const { return openMnItem_; }
    QAction* syncMnItem() const { return syncMnItem_; }
    QAction* prefMnItem() const { return prefMnItem_; }
    QAction* exitMnItem() const { return exitMnItem_; }
    QString caption() const { return caption_; }
    bool isShowingBusyIcon() const { return busyIconShown_; }

    // Tests: what builds the icon (null answer: no tray). The default uses the
    // desktop's tray when it has one.
    static void setBackendFactoryForTesting(BackendFactory factory);
    static void resetForTesting();

    ~UITray() override;

private:
    UITray();
    QAction* menuItem(const char* textKey, const char* mnemonicKey, const QString& command);
    void showApp();
    void onGui(std::function<void()> work);

    std::unique_ptr<TrayIconBackend> icon_;
    QIcon calTrayIcon_, zovadivTrayIcon_, hubTrayIcon_, traySyncIcon_;
    QIcon trayIcon_;
    QMenu* menu_ = nullptr;
    QAction* openMnItem_ = nullptr;
    QAction* syncMnItem_ = nullptr;
    QAction* prefMnItem_ = nullptr;
    QAction* exitMnItem_ = nullptr;
    QString appCode_;
    QString caption_;
    bool canShowView_ = false;
    bool enabled_ = false;
    bool traySupported_ = true;
    bool busyIconShown_ = false;
};

} // namespace brelvo
