/*
 * A lazily created singleton that owns the system-tray icon, its menu and the icons it switches
 * between, and turns menu clicks and icon activation into bus events or window changes. The
 * constructor decides once whether the tray is used; when it is not, traySupported_ is false and
 * almost every method returns at once. Changes to the icon, menu and main window go through onGui,
 * which runs them directly on the object's own thread and queues them there from any other thread.
 * The icon backend comes from a test factory when one is set, otherwise from the system tray when
 * one exists.
 */
#include "ui/core/UITray.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/util/Platform.h"
#include "core/util/SystemProperties.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/SystemTrayIconBackend.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIController.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/RvFont.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QThread>
#include <log4cxx/logger.h>
#include <mutex>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UITray");

UITray* instance = nullptr;
UITray::BackendFactory backendFactory;

// Looks up the localised text for a key in the configuration's string table.
QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

const QString CALENDAR_PRODUCT = QStringLiteral("Brelvo");

// A test factory wins even where no system tray exists; a null result makes the constructor mark
// the tray unsupported.
std::unique_ptr<TrayIconBackend> makeBackend() {
    if (backendFactory) return backendFactory();
    if (!SystemTrayIconBackend::isAvailable()) return nullptr;
    return std::make_unique<SystemTrayIconBackend>();
}

// Does nothing without a registered view. With maximized true it clears the minimized flag and
// sets maximized; with false it clears both, so the window returns to its normal size.
void showView(bool updateFrames, bool maximized) {
    UIView* view = ManagerFactory::getUIView();
    if (!view) return;
    view->setVisible(true);
    if (updateFrames) view->updateFrames();
    view->raise();
    view->activateWindow();
    if (maximized) view->setWindowState((view->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    else view->setWindowState(view->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
}
} // namespace

// The std::mutex makes creation happen once; the instance lives until resetForTesting deletes it.
UITray* UITray::getInstance() {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    if (!instance) instance = new UITray();
    return instance;
}

void UITray::setBackendFactoryForTesting(BackendFactory factory) { backendFactory = std::move(factory); }

void UITray::resetForTesting() {
    delete instance;
    instance = nullptr;
    backendFactory = {};
}

// Moved to the application's thread so that work queued by onGui runs there.
UITray::UITray() {
    if (QCoreApplication::instance() && thread() != QCoreApplication::instance()->thread())
        moveToThread(QCoreApplication::instance()->thread());
    // The icons load before the support checks, so they exist even when the tray is not used.
    calTrayIcon_ = IconFactory(IconFactory::CALENDAR_APP).getIcon();
    zovadivTrayIcon_ = IconFactory(IconFactory::ZOVADIV_APP).getIcon();
    hubTrayIcon_ = IconFactory(IconFactory::HUB_APP_16).getIcon();
    traySyncIcon_ = IconFactory(IconFactory::LOADING_ICON).getIcon();
    appCode_ = SystemProperties::get(QStringLiteral("brelvo.product"), QString());
    // Off Windows, the calendar product never uses the tray.
    if (!Platform::isWindows() && appCode_ == CALENDAR_PRODUCT) {
        traySupported_ = false;
        LOG4CXX_DEBUG(logger, "Tray unsupported.");
        return;
    }
    icon_ = makeBackend();
    if (!icon_) {
        traySupported_ = false;
        LOG4CXX_DEBUG(logger, "Tray unsupported (Unable to load library).");
        return;
    }
    menu_ = new QMenu();
    menu_->setObjectName(QStringLiteral("trayMenu"));
    // All four items are built for every product, so later enable calls always have something to
    // act on, but the calendar product's menu shows only open, maximize and exit.
    openMnItem_ = menuItem("tray.open", "tray.open.mnemonic", QStringLiteral("OPEN"));
    if (Platform::isWindows()) openMnItem_->setFont(RvFont(RvFont::BOLD).font());
    syncMnItem_ = menuItem("tray.synchronize", "tray.synchronize.mnemonic", QStringLiteral("SYNCHRONIZE"));
    prefMnItem_ = menuItem("tray.preferences", "tray.preferences.mnemonic", QStringLiteral("PREFERENCES"));
    exitMnItem_ = menuItem("tray.exit", "tray.exit.mnemonic", QStringLiteral("TRAY_EXIT"));
    if (appCode_ == CALENDAR_PRODUCT) {
        menu_->addAction(openMnItem_);
        menu_->addAction(menuItem("tray.maximize", "tray.maximize.mnemonic", QStringLiteral("MAXIMIZE")));
        menu_->addSeparator();
        menu_->addAction(exitMnItem_);
        trayIcon_ = calTrayIcon_;
    } else {
        menu_->addAction(openMnItem_);
        menu_->addSeparator();
        menu_->addAction(syncMnItem_);
        menu_->addAction(prefMnItem_);
        menu_->addSeparator();
        menu_->addAction(exitMnItem_);
        // The Hub plugin gets the Hub icon; every other product gets the default application icon.
        trayIcon_ = appCode_ == QStringLiteral("Brelvo Hub Plugin") ? hubTrayIcon_ : zovadivTrayIcon_;
        // Applies the current canShowView_ value to the new items.
        setCanShowView(canShowView_);
    }
    icon_->setIcon(trayIcon_);
    icon_->setToolTip(QString());
    icon_->setContextMenu(menu_);
    // Activating the icon sends an empty command, which reaches the last two branches of
    // actionPerformed.
    icon_->setActivationHandler([this] { onGui([this] { actionPerformed(QString()); }); });
    icon_->setVisible(true);
    setTrayCaption(text("tray.caption.idle"));
}

// The backend, which was handed the menu, is released before the menu is deleted.
UITray::~UITray() {
    icon_.reset();
    delete menu_;
}

// Puts '&' before the first case-insensitive match of the mnemonic's first character: label "Open"
// with mnemonic "o" becomes "&Open". The action belongs to menu_ and carries its command as object
// name.
QAction* UITray::menuItem(const char* textKey, const char* mnemonicKey, const QString& command) {
    QString label = text(textKey);
    const QString mnemonic = text(mnemonicKey);
    if (!mnemonic.isEmpty()) {
        const qsizetype at = label.indexOf(mnemonic.at(0), 0, Qt::CaseInsensitive);
        if (at >= 0) label.insert(at, QLatin1Char('&'));
    }
    auto* action = new QAction(label, menu_);
    action->setObjectName(command);
    connect(action, &QAction::triggered, this, [this, command] { actionPerformed(command); });
    return action;
}

// Runs inline on the owner thread, or when no application object exists; otherwise the work is
// queued and runs later, after this call has returned.
void UITray::onGui(std::function<void()> work) {
    if (QThread::currentThread() == thread() || !QCoreApplication::instance()) work();
    else QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

// canShowView_ is updated only while the tray is used.
void UITray::setCanShowView(bool canShow) {
    if (!traySupported_) return;
    canShowView_ = canShow;
    enableTrayMenu(canShow);
}

void UITray::enableTrayMenu(bool enable) {
    if (!traySupported_) return;
    onGui([this, enable] {
        for (QAction* item : {openMnItem_, syncMnItem_, prefMnItem_, exitMnItem_}) item->setEnabled(enable);
    });
}

// Ignored while the view cannot be shown; while busy, the sync item is disabled and the loading
// icon replaces the normal one.
void UITray::setTraySynchronizing(bool busy) {
    if (!traySupported_ || !canShowView_) return;
    onGui([this, busy] {
        syncMnItem_->setEnabled(!busy);
        busyIconShown_ = busy;
        icon_->setIcon(busy ? traySyncIcon_ : trayIcon_);
    });
}

// Captions and balloon messages are shown only on Windows.
void UITray::setTrayCaption(const QString& text) {
    if (!traySupported_ || !Platform::isWindows()) return;
    onGui([this, text] {
        caption_ = text;
        icon_->setToolTip(text);
    });
}

void UITray::setDisplayMessage(const QString& text) {
    if (!traySupported_ || !Platform::isWindows()) return;
    onGui([this, text] { icon_->showMessage(QString(), text); });
}

void UITray::setMaximized() {
    if (!traySupported_) return;
    onGui([this] {
        icon_->setVisible(false);
        showView(true, true);
        if (UIController* controller = ManagerFactory::getUIController()) controller->setAppInTray(false);
    });
}

// The in-tray check and the state change happen on the calling thread; only hiding the icon is
// handed to onGui.
void UITray::removeTrayIcon() {
    if (!traySupported_) return;
    UIController* controller = ManagerFactory::getUIController();
    if (!controller || !controller->getAppInTray()) return;
    onGui([this] { icon_->setVisible(false); });
    controller->setAppInTray(false);
}

// Enabling hides the view behind the icon; only while minimizedToSystemTray is unset does it
// record the setting and, on Windows, show the tray balloon, so that message appears once.
// Disabling hides the icon and restores the window.
void UITray::setTrayEnabled(bool enable) {
    if (!traySupported_) return;
    onGui([this, enable] {
        UIView* view = ManagerFactory::getUIView();
        UIController* controller = ManagerFactory::getUIController();
        if (enable) {
            if (view) {
                icon_->setToolTip(view->windowTitle());
                view->hide();
            }
            icon_->setVisible(true);
            auto& conf = BConfiguration::getInstance();
            if (!conf.get(QStringLiteral("minimizedToSystemTray"))) {
                conf.set(QStringLiteral("minimizedToSystemTray"), QStringLiteral("true"));
                if (Platform::isWindows()) icon_->showMessage(QString(), text("tray"));
            }
            if (controller) controller->setAppInTray(true);
        } else {
            icon_->setVisible(false);
            showView(true, false);
            if (controller) controller->setAppInTray(false);
        }
    });
}

// Unlike the overload with an argument, this one drops the context menu, hides the view and shows
// a balloon on every platform, whatever canShowView_ is.
void UITray::setTraySynchronizing() {
    if (!traySupported_) return;
    onGui([this] {
        icon_->setContextMenu(nullptr);
        if (UIView* view = ManagerFactory::getUIView()) {
            icon_->setToolTip(view->windowTitle());
            view->hide();
        }
        icon_->setIcon(trayIcon_);
        icon_->setVisible(true);
        icon_->showMessage(QString(), text("tray.synchronizing"));
    });
}

// Checks only canShowView_, and shows the view without updating its frames.
void UITray::showApp() {
    if (!canShowView_) return;
    onGui([] { showView(false, false); });
}

// Commands are the actions' object names. An empty command or OPEN takes the window out of the
// tray for the calendar product and only shows it for the others. Only synchronise and preferences
// are reported to analytics.
void UITray::actionPerformed(const QString& command) {
    if (!traySupported_) return;
    LOG4CXX_DEBUG(logger, "Tray command " << command.toStdString());
    auto& bus = BrelvoEventHandler::getInstance();
    if (command == QStringLiteral("SYNCHRONIZE")) {
        UIAnalyticsController::getInstance().trackAsynchronously(QStringLiteral("SYNCHRONIZE_BYTRAY"));
        bus.fireEvent(std::any(this), UIEventType::SYNCHRONIZE);
    } else if (command == QStringLiteral("PREFERENCES")) {
        UIAnalyticsController::getInstance().trackAsynchronously(QStringLiteral("PREFERENCES_BYTRAY"));
        bus.fireEvent(std::any(this), UIEventType::OPEN_PREFERENCES);
    } else if (command == QStringLiteral("MAXIMIZE")) {
        setMaximized();
    } else if (command == QStringLiteral("TRAY_EXIT")) {
        bus.fireEvent(std::any(this), UIEventType::EXIT);
    } else if (appCode_ == CALENDAR_PRODUCT) {
        setTrayEnabled(false);
    } else {
        showApp();
    }
}

} // namespace brelvo
