/*
 * Drives the main window. getInstance builds the controller once; its constructor registers it
 * with the manager factory and the event bus and builds the view, message log and connector table.
 * chooseStart then runs the first-run wizard, or shows, minimises or hides the window and
 * schedules passes. Commands arrive through actionPerformed, key chords through an
 * application-wide event filter and notifications through uiEventOccurred, possibly off the GUI
 * thread, so widget work goes through onGui. isSyncRunning_ and the configuration's in-deletion
 * flag decide whether a pass, deletion or exit proceeds. The scheduler, exit, service and screen
 * hooks are file-level statics that resetForTesting clears.
 */
#include "UI/ZovadivUIController.h"

#include "UI/CalendarMgr.h"
#include "UI/PreferencesDialog.h"
#include "UI/ZovadivUIView.h"
#include "UI/calendarView/CalendarTableController.h"
#include "UI/calendarView/CalendarTableModel.h"
#include "UI/wizards/calendar/CalendarAddWizard.h"
#include "UI/wizards/calendar/CalendarWizard.h"
#include "UI/wizards/firstRun/ConfigurationWizard.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/business/BEvent.h"
#include "core/synchronize/AbstractSynchronizer.h"
#include "core/synchronize/DuskaneProviderSynchronizer.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/Platform.h"
#include "core/brelvoEvent/Message.h"
#include "core/model/calendar/SyncInterval.h"
#include "core/util/ApplicationLauncher.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/account/ManageAccountDialog.h"
#include "ui/core/dialogs/AboutSplashScreen.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UIMessageMgr.h"
#include "ui/core/UITray.h"
#include "ui/core/listener/EventDeletionListener.h"
#include "ui/core/message/MessageController.h"
#include "ui/core/utilities/UrlOpener.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWindow>
#include <QGuiApplication>
#include <QLocale>
#include <QScreen>
#include <QThread>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ZovadivUIController");

// stopServices waits up to 30 s in all for a pass. On the GUI thread that wait is cut into 50 ms
// slices, which makes at most about 600 tries before the deadline.
constexpr int STOP_WAIT_MS = 30000;
constexpr int STOP_SLICE_MS = 50;

// getInstance sets this and only resetForTesting deletes it; hasInstance lets other code ask about
// it without building it.
ZovadivUIController* instance = nullptr;
// This is supplied from outside through setScheduler. When it is empty, nothing is scheduled and
// stopServices skips the wait for a pass.
ZovadivUIController::Scheduler scheduler;
std::function<void(int)> exitHandler;
std::function<void()> serviceStarter;
// When set, this replaces both the primary screen size and the screen count used to place and save
// the window.
std::optional<std::pair<QSize, int>> testScreen;

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

QSize screenSize() {
    if (testScreen) return testScreen->first;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, a size of 1024x768 is assumed.
    return screen ? screen->size() : QSize(1024, 768);
}

int screenDevices() { return testScreen ? testScreen->second : static_cast<int>(QGuiApplication::screens().size()); }

} // namespace

ZovadivUIController* ZovadivUIController::getInstance() {
    // instance is assigned before chooseStart runs, so code reached from the start sequence that
    // checks hasInstance already finds the controller.
    if (!instance) {
        instance = new ZovadivUIController();
        instance->chooseStart();
    }
    return instance;
}

bool ZovadivUIController::hasInstance() { return instance != nullptr; }
void ZovadivUIController::setScheduler(Scheduler s) { scheduler = std::move(s); }
void ZovadivUIController::setExitHandler(std::function<void(int)> handler) { exitHandler = std::move(handler); }
void ZovadivUIController::setServiceStarter(std::function<void()> starter) { serviceStarter = std::move(starter); }
void ZovadivUIController::setScreenForTesting(QSize size, int devices) { testScreen = std::make_pair(size, devices); }

// The controller goes first, and its destructor leaves the bus and the factory. The tray, calendar
// manager and wizard singletons follow, then the hooks, so a later getInstance builds everything
// anew.
void ZovadivUIController::resetForTesting() {
    delete instance;
    instance = nullptr;
    UITray::resetForTesting();
    CalendarMgr::resetForTesting();
    CalendarWizard::resetForTesting();
    CalendarAddWizard::resetForTesting();
    scheduler = {};
    exitHandler = {};
    serviceStarter = {};
    testScreen.reset();
}

ZovadivUIController::ZovadivUIController() {
    // The factory learns of the controller first, so any object built below that asks the factory
    // for the controller finds this one.
    ManagerFactory::setUIController(this);
    // The calendar manager hears the connector notifications before the controller.
    CalendarMgr& calendarMgr = CalendarMgr::getInstance();
    ManagerFactory::setUICalendarMgr(&calendarMgr);
    // The controller hears every notification before the deletion question does.
    BrelvoEventHandler::getInstance().addBrelvoEventListener(this);
    deletionListener_ = std::make_shared<EventDeletionListener>();
    BrelvoEventHandler::getInstance().addBrelvoEventListener(deletionListener_);
    view_ = new ZovadivUIView();
    ManagerFactory::setUIView(view_);
    tray_ = UITray::getInstance();
    messageController_ = new MessageController(UIMessageMgr::getModel(), this);
    view_->setMessageView(messageController_->getView());
    CalendarTableModel::CalendarList calendars;
    try {
        // When the load fails, calendars stays empty and the table starts with no rows; the
        // failure is only logged.
        calendars = calendarMgr.loadBrelvoCalendars();
    } catch (const std::exception& e) {
        LOG4CXX_ERROR(logger, "The connectors could not be loaded: " << e.what());
    }
    // The model and table controller are parented to the controller. The calendar manager is given
    // the table so its reloads and selection lookups reach it.
    calendarTableController_ = new CalendarTableController(new CalendarTableModel(calendars, this), this);
    calendarMgr.setCalendarTableController(calendarTableController_);
    view_->setCalendarView(calendarTableController_->getView());
    view_->addActionListeners(this);
    connect(view_, &ZovadivUIView::windowClosing, this, [this] { windowClosing(); });
    // Installed on the application object, the filter sees the key events of every window, which
    // eventFilter relies on.
    if (QCoreApplication::instance()) QCoreApplication::instance()->installEventFilter(this);
    setViewDimensions();
    // This must follow the table controller's creation, because it runs or queues
    // restoreCheckedRow on it; it also starts the tray and status bar in the idle state.
    setStatusForFinishSync();
}

// Undoes the constructor's registrations. Factory entries are cleared only where they still name
// this controller or its view.
ZovadivUIController::~ZovadivUIController() {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
    BrelvoEventHandler::getInstance().removeBrelvoEventListener(deletionListener_.get());
    BrelvoEventHandler::getInstance().removeBrelvoEventListener(this);
    if (ManagerFactory::getUIController() == this) ManagerFactory::setUIController(nullptr);
    if (ManagerFactory::getUIView() == view_) ManagerFactory::setUIView(nullptr);
    delete view_;
}

void ZovadivUIController::chooseStart() {
    auto& conf = BConfiguration::getInstance();
    const auto minimize = conf.get(QStringLiteral("startup.default_minimize"));
    const auto installed = conf.get(QString::fromLatin1(BConfiguration::INSTALLED));
    // A missing installed key means a new database: the first-run wizard opens and the tray may
    // not show the window. Passes are scheduled only once that wizard completes.
    if (!installed) {
        LOG4CXX_DEBUG(logger, "new db!");
        tray_->setCanShowView(false);
        showFirstRunWizard();
    } else {
        canStartServices_ = true;
        // Any stored value other than exactly "false" minimises, so "true" and even "False" do,
        // while a missing key shows the window.
        if (minimize && *minimize != QStringLiteral("false")) {
            // On Windows the window is hidden and reached through the tray; elsewhere it is
            // minimised.
            if (Platform::isWindows()) {
                view_->hide();
                tray_->setCanShowView(true);
            } else {
                view_->showMinimized();
            }
        } else {
            view_->show();
            tray_->setCanShowView(true);
        }
        if (scheduler.schedule) scheduler.schedule(false);
        else LOG4CXX_WARN(logger, "No scheduler installed; nothing is scheduled");
    }
    isSyncRunning_ = false;
    // Only the installed branch above sets canStartServices_ to true.
    if (canStartServices_) startServices();
    setAlwaysOnTopStatus();
    // Built ahead of use: the connector wizards open at once when asked for.
    CalendarWizard::getInstance();
    CalendarAddWizard::getInstance();
}

void ZovadivUIController::showFirstRunWizard() {
    confWizard_ = std::make_unique<ConfigurationWizard>();
    confWizard_->setVisible(true);
}

void ZovadivUIController::confWizardComplete() {
    // This is reached through CONF_WIZARD_COMPLETE on the GUI thread, after the tray has already
    // been allowed to show the window.
    if (confWizard_) confWizard_->close();
    view_->show();
    if (scheduler.schedule) scheduler.schedule(false);
    else LOG4CXX_WARN(logger, "No scheduler installed; nothing is scheduled");
}

void ZovadivUIController::startServices() {
    // An outside starter replaces the default entirely. Otherwise the provider synchronizer is
    // started when getInstance returns one.
    if (serviceStarter) {
        serviceStarter();
        return;
    }
    auto service = DuskaneProviderSynchronizer::getInstance();
    if (service) service->start();
}

void ZovadivUIController::stopServices() {
    if (scheduler.stopAndWait) {
        bool stopped = false;
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            // A pass may itself wait for this thread (the deletion question): keep the
            // events flowing while waiting for it, in short slices.
            QDeadlineTimer deadline(STOP_WAIT_MS);
            // Each turn waits up to 50 ms for the pass and then handles events for up to 50 ms. A
            // pass that stops after 120 ms is therefore seen on the second turn.
            while (!(stopped = scheduler.stopAndWait(STOP_SLICE_MS)) && !deadline.hasExpired())
                QCoreApplication::processEvents(QEventLoop::AllEvents, STOP_SLICE_MS);
        } else {
            // Off the GUI thread, the whole 30 s is a single blocking wait.
            stopped = scheduler.stopAndWait(STOP_WAIT_MS);
        }
        if (!stopped) LOG4CXX_WARN(logger, "A synchronization pass did not reach a safe point in time");
    }
    // Background services are told to stop whether or not the pass reached a safe point, and each
    // failure is only logged.
    if (!AbstractSynchronizer::stopAll()) LOG4CXX_WARN(logger, "A background service did not stop in time");
}

void ZovadivUIController::setViewDimensions() {
    const QSize screen = screenSize();
    const QSize minSize(MIN_WIDTH, MIN_HEIGHT);
    view_->setMinimumSize(minSize);
    QSize size = minSize;
    auto& conf = BConfiguration::getInstance();
    // An unreadable stored size keeps the minimum size and is only logged.
    try {
        if (const auto stored = conf.getAppLastSize()) {
            size = *stored;
            // A stored size larger than the screen in either direction becomes the screen width by
            // the screen height less 30, so 1600x900 on 1366x768 gives 1366x738. expandedTo then
            // raises it back to the minimum if the screen is smaller still.
            if (screen.width() < size.width() || screen.height() < size.height()) size = QSize(screen.width(), screen.height() - 30);
            size = size.expandedTo(minSize);
        }
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Stored window size ignored: " << e.what());
    }
    view_->resize(size);
    // The default place is the bottom-right corner, 30 px above the bottom of the screen; an
    // 800x600 window on 1920x1080 goes to 1120,450.
    const QPoint defaultPlace(screen.width() - size.width(), screen.height() - size.height() - 30);
    QPoint place = defaultPlace;
    try {
        const auto stored = conf.getAppLastLocation();
        // A place saved with more screens than are now attached is dropped: if it was saved with 2
        // and the program starts with 1, the default place is used.
        if (stored && screenDevices() >= conf.getAppLastLocationGraphicsDev()) place = *stored;
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Stored window place ignored: " << e.what());
    }
    // A place left from another screen set-up would hide the window: keep it on screen.
    if (!QRect(QPoint(0, 0), screen).intersects(QRect(place, size))) place = defaultPlace;
    // The clamp keeps the whole window on screen where it fits: place -50,900 with 800x600 on
    // 1920x1080 becomes 0,480. A window wider than the screen is pinned to x 0.
    place.setX(qBound(0, place.x(), qMax(0, screen.width() - size.width())));
    place.setY(qBound(0, place.y(), qMax(0, screen.height() - size.height())));
    view_->move(place);
}

void ZovadivUIController::setAlwaysOnTopStatus() {
    const auto value = BConfiguration::getInstance().get(QStringLiteral("always_on_top"));
    // Only a stored value equal to TRUE, in any letter case, turns it on; a missing key turns it
    // off.
    const bool onTop = value && value->compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
    // A window that was never created and is not asked to stay on top is left alone. Changing a
    // window flag on a shown widget hides it in Qt, so a visible window is shown again.
    if (view_->testAttribute(Qt::WA_WState_Created) || onTop) {
        const bool visible = view_->isVisible();
        view_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (visible) view_->show();
    }
    // The preferences dialog that changed the setting follows the main window.
    if (pref_ && pref_->isVisible() && pref_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        pref_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        pref_->show();
    }
}

void ZovadivUIController::onGui(std::function<void()> work) {
    // Work runs inline on the controller's own thread. From any other thread it is queued and runs
    // there later, after this call returns.
    if (QThread::currentThread() == thread()) work();
    else QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

QString ZovadivUIController::lastSyncText() {
    const auto stored = BConfiguration::getInstance().get(QString::fromLatin1(BConfiguration::LAST_SYNCHRONIZED));
    if (!stored) return {};
    // A missing, non-numeric or non-positive stored value gives an empty text, which blanks the
    // status bar.
    bool ok = false;
    const qint64 ms = stored->toLongLong(&ok);
    if (!ok || ms <= 0) return {};
    // Medium date and short time of the English locale, written out.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("Last Sync: ") + english.toString(QDateTime::fromMSecsSinceEpoch(ms), QStringLiteral("MMM d, yyyy h:mm AP"));
}

void ZovadivUIController::setStatusForStartSync() {
    // During a connector deletion, the status is left as the deletion set it and isSyncRunning_
    // stays unchanged.
    if (BConfiguration::isInDeletion()) return;
    isSyncRunning_ = true;
    // The tray state is set on the calling thread; only the widget changes go through onGui.
    tray_->setTraySynchronizing(true);
    tray_->setTrayCaption(text("tray.caption.synchronizing"));
    onGui([this] {
        view_->setStatusBarMessage(QStringLiteral("Synchronizing..."));
        view_->setStatusBusy(true);
    });
}

void ZovadivUIController::setStatusForFinishSync() {
    isSyncRunning_ = false;
    tray_->setTraySynchronizing(false);
    tray_->setTrayCaption(text("tray.caption.idle"));
    // The text is read on the calling thread and copied into the lambda.
    const QString status = lastSyncText();
    onGui([this, status] {
        view_->setStatusBarMessage(status);
        view_->setStatusBusy(false);
        // The list was rebuilt by the pass: the row open before it opens again.
        calendarTableController_->restoreCheckedRow();
    });
}

// Deletion status touches neither isSyncRunning_ nor the in-deletion flag; uiEventOccurred sets
// that flag around these calls.
void ZovadivUIController::setStatusForStartDeletion() {
    tray_->setTraySynchronizing(true);
    tray_->setTrayCaption(text("tray.caption.deleting"));
    onGui([this] {
        view_->setStatusBarMessage(QStringLiteral("Deleting connector..."));
        view_->setStatusBusy(true);
    });
}

void ZovadivUIController::setStatusForFinishDeletion() {
    tray_->setTraySynchronizing(false);
    tray_->setTrayCaption(text("tray.caption.idle"));
    onGui([this] {
        view_->setStatusBarMessage(QString());
        view_->setStatusBusy(false);
    });
}

void ZovadivUIController::setStatusForWorkingOffline() {
    // Going offline also ends any pass as far as exitBrelvoZovadiv is concerned.
    isSyncRunning_ = false;
    tray_->setTraySynchronizing(false);
    tray_->setTrayCaption(text("tray.caption.offline"));
    const QString status = lastSyncText();
    onGui([this, status] {
        view_->setStatusBarMessage(status);
        view_->setStatusBusy(false);
    });
}

void ZovadivUIController::showUpgradeNotificationPopup() {
    // The flag and the availability are checked inside the GUI lambda, so the popup shows at most
    // once per controller. A call made before an update is known leaves the flag unset for a later
    // call.
    onGui([this] {
        if (hasUpgradePopupBeenShown_) return;
        auto& conf = BConfiguration::getInstance();
        if (!conf.isUpdateAvailable()) return;
        view_->showUpgradeNotificationReminder(conf.getUpdateDownloadURL().value_or(QString()));
        hasUpgradePopupBeenShown_ = true;
    });
}

void ZovadivUIController::track(const QString& actionName) { UIAnalyticsController::getInstance().trackAsynchronously(actionName); }

QString ZovadivUIController::syncWindowText() {
    auto& conf = BConfiguration::getInstance();
    // A missing offset key counts as SyncInterval::ALL. The label's <mod> placeholder becomes
    // before for the start and after for the end, and the two are joined by to.
    const auto label = [&conf](const char* key, const char* modifier) {
        const auto stored = conf.get(QString::fromLatin1(key));
        const SyncInterval interval = stored ? syncIntervalFromText(*stored) : SyncInterval::ALL;
        QString text = getLabel(interval);
        text.replace(QStringLiteral("<mod>"), QString::fromLatin1(modifier));
        return text;
    };
    return label(BConfiguration::SYNCHRONIZATION_START_OFFSET, "before") + QStringLiteral(" to ")
           + label(BConfiguration::SYNCHRONIZATION_END_OFFSET, "after");
}

void ZovadivUIController::actionPerformed(const QString& command, CommandSource source) {
    LOG4CXX_DEBUG(logger, "Command " << command.toStdString());
    auto& bus = BrelvoEventHandler::getInstance();
    // The tracking name is picked by gesture: tool bar, menu click, or anything else as the key
    // name, and a null name tracks nothing. PREFERENCES from the key listener is tracked as
    // PREFERENCES_BYF10.
    const auto byGesture = [source](const char* toolbar, const char* menu, const char* key) {
        const char* name = source == CommandSource::TOOLBAR ? toolbar : source == CommandSource::MENU_CLICK ? menu : key;
        if (name) track(QString::fromLatin1(name));
    };
    // DUPLICATION opens the same dialog at the duplicate-removal page and is not tracked. The
    // CURSOR_WAIT and CURSOR_DEFAULT notifications bracket the modal run.
    if (command == QStringLiteral("PREFERENCES") || command == QStringLiteral("DUPLICATION")) {
        if (command == QStringLiteral("PREFERENCES")) byGesture("PREFERENCES_BYTOOLBAR", "PREFERENCES_BYTOOLBARMENU", "PREFERENCES_BYF10");
        bus.fireEvent(std::any(this), UIEventType::CURSOR_WAIT);
        openPreferences(command == QStringLiteral("DUPLICATION"));
        bus.fireEvent(std::any(this), UIEventType::CURSOR_DEFAULT);
    } else if (command == QStringLiteral("SYNCHRONIZE")) {
        if (source == CommandSource::TOOLBAR) track(QStringLiteral("SYNCHRONIZE_BYTOOLBAR"));
        synchronizeFromToolBar();
    } else if (command == QStringLiteral("NEW_SYNC_CAL")) {
        // Every source other than the tool bar is tracked as the Ctrl+W gesture; the wizard itself
        // opens from the bus notification.
        track(source == CommandSource::TOOLBAR ? QStringLiteral("NEW_ZOVADIVOR_BYTOOLBAR") : QStringLiteral("NEW_ZOVADIVOR_BYCTRLW"));
        bus.fireEvent(std::any(this), UIEventType::NEW_SYNC_CAL);
    } else if (command == QStringLiteral("ADD_SOURCE")) {
        // The controller is the source here, not a wizard, so CalendarMgr's calendarOf falls back
        // to the selected row.
        bus.fireEvent(std::any(this), UIEventType::ADD_TO_SYNC_CALENDAR);
    } else if (command == QStringLiteral("HELP")) {
        byGesture("HELP_BYTOOLBAR", "HELP_BYTOOLBARMENU", "HELP_BYF1");
        openHelp();
    } else if (command == QStringLiteral("ACCOUNTS")) {
        track(QStringLiteral("MANAGE_ACCOUNT_BYTOOLBARMENU"));
        bus.fireEvent(std::any(this), UIEventType::CURSOR_WAIT);
        {
            // The block ends the dialog's life before the cursor is reset.
            ManageAccountDialog accounts(view_);
            ModalRunner::run(&accounts);
        }
        bus.fireEvent(std::any(this), UIEventType::CURSOR_DEFAULT);
    } else if (command == QStringLiteral("EXIT")) {
        exitBrelvoZovadiv();
    } else if (command == QStringLiteral("ABOUT")) {
        bus.fireEvent(std::any(this), UIEventType::CURSOR_WAIT);
        {
            // The program carries no build identifier of its own.
            AboutSplashScreen about(std::nullopt, view_);
            view_->setDialogPosition(&about);
            ModalRunner::run(&about);
        }
        bus.fireEvent(std::any(this), UIEventType::CURSOR_DEFAULT);
    } else if (command == QStringLiteral("MINIMIZE")) {
        if (source == CommandSource::TOOLBAR) track(QStringLiteral("MINIMIZE_BYTOOLBAR"));
        else if (source == CommandSource::MENU_CLICK) track(QStringLiteral("MINIMIZE_BYTOOLBARMENU"));
        minimize();
    } else if (command == QStringLiteral("UPGRADE") || command == text("calendar.upgrade.available")) {
        if (const auto address = BConfiguration::getInstance().getUpdateDownloadURL()) UrlOpener::open(*address);
    }
}

void ZovadivUIController::openPreferences(bool duplication) {
    // Each opening gets fresh pages; on Mac OS the dialog has no owner.
    PreferencesDialog dialog(Platform::isMac() ? nullptr : view_);
    if (duplication) dialog.jumpToDuplication();
    view_->setDialogPosition(&dialog);
    // The dialog copies the main window's stay-on-top flag, and pref_ lets setAlwaysOnTopStatus
    // adjust that flag while the dialog is shown.
    dialog.setWindowFlag(Qt::WindowStaysOnTopHint, view_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    pref_ = &dialog;
    ModalRunner::run(&dialog);
}

void ZovadivUIController::minimize() {
    if (tray_->isTraySupported()) view_->hide();
    else view_->showMinimized();
}

void ZovadivUIController::windowClosing() {
    track(QStringLiteral("MINIMIZE_BYTITLEBAR"));
    // Closing the window never quits the program: the window hides with a tray notice, or is
    // minimised when no tray is supported.
    if (tray_->isTraySupported()) {
        view_->hide();
        tray_->setDisplayMessage(text("tray.still_running"));
    } else {
        view_->showMinimized();
    }
}

void ZovadivUIController::openHelp() {
    // On Mac OS help is always the online support page. Elsewhere the installed how-to page is
    // preferred and the FAQ page is the fallback.
    if (Platform::isMac()) {
        UrlOpener::open(URLFactory(URLFactory::SUPPORT).getURL());
        return;
    }
    const QString howto = ApplicationLauncher::getBrelvoDirectory() + QStringLiteral("/howto/howto_calendar_view.htm");
    if (QFileInfo::exists(howto)) ApplicationLauncher::openURL(QStringLiteral("file:///") + howto);
    else UrlOpener::open(URLFactory(URLFactory::FAQ).getURL());
}

void ZovadivUIController::synchronizeFromToolBar() {
    // Unlike synchronizeFromBus, an offline request is reported both in a dialog and in the
    // message log.
    if (!BConfiguration::isOnline()) {
        CustomOptionPane::showCustomConfirmDialog(view_, text("notify.not_online.sync"), text("notify.not_online.title"), 0,
                                                  CustomOptionPane::INFORMATION_MESSAGE, {text("option.ok")});
        UIMessageMgr::add(QStringLiteral("Attempted to synchronize - Failure: Not online."));
        return;
    }
    if (BConfiguration::isInDeletion()) {
        CustomOptionPane::showConfirmDialog(view_, text("notify.in_delete.message"), text("notify.in_delete.title"));
        return;
    }
    // The busy status is set before scheduling, so the tray and status bar change even before the
    // pass reports its start.
    setStatusForStartSync();
    if (scheduler.schedule) scheduler.schedule(true);
}

// A pass asked for on the bus (tray, F5, wizards, clean-up and deletion finish): silent
// when offline, and refused during a connector deletion as the tool-bar button is.
void ZovadivUIController::synchronizeFromBus(const BrelvoEvent& event) {
    if (!BConfiguration::isOnline()) return;
    if (BConfiguration::isInDeletion()) {
        CustomOptionPane::showConfirmDialog(view_, text("notify.in_delete.message"), text("notify.in_delete.title"));
        return;
    }
    setStatusForStartSync();
    // A connector wizard asks for a first pass over the connectors it just stored.
    if (const auto* wizard = event.sourceAs<CalendarWizard*>())
        SynchronizationMgr::getInstance().setCalendars((*wizard)->getCalendars());
    else if (const auto* addWizard = event.sourceAs<CalendarAddWizard*>())
        SynchronizationMgr::getInstance().setCalendars((*addWizard)->getCalendars());
    if (scheduler.schedule) scheduler.schedule(true);
}

bool ZovadivUIController::eventFilter(QObject* watched, QEvent* event) {
    // Every key reaches its window first and then the widgets inside; the window's
    // delivery is the one that counts, so each key is seen once, in every window.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && watched->isWindowType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress) {
            if (key->key() == Qt::Key_Control) ctrlPressed_ = true;
            if (key->key() == Qt::Key_Alt) {
                altPressed_ = true;
                // An open menu closes on Alt; with Ctrl held it stays for the maintenance key.
                if (ctrlPressed_ && QApplication::activePopupWidget()) return true;
            }
        } else if (!key->isAutoRepeat()) {
            // Any non-repeat release ends the chord. For Ctrl+Alt+keypad minus, the minus key must
            // be released while Ctrl and Alt are still held; releasing Ctrl first clears both
            // flags and the purge does not run.
            keyReleased(key->key(), key->modifiers());
            ctrlPressed_ = false;
            altPressed_ = false;
        }
    }
    // Every event, handled keys included, still goes on to its target; only the Alt press above is
    // consumed.
    return QObject::eventFilter(watched, event);
}

void ZovadivUIController::keyReleased(int key, Qt::KeyboardModifiers modifiers) {
    auto& bus = BrelvoEventHandler::getInstance();
    switch (key) {
    case Qt::Key_Minus:
        // Only keypad minus counts, and only with both Ctrl and Alt held as tracked by
        // eventFilter.
        if (modifiers.testFlag(Qt::KeypadModifier) && ctrlPressed_ && altPressed_) purgeSelectedCalendar();
        break;
    case Qt::Key_W:
        // This goes through actionPerformed with KEY_LISTENER, so it is tracked as the Ctrl+W
        // gesture.
        if (ctrlPressed_) actionPerformed(QStringLiteral("NEW_SYNC_CAL"), CommandSource::KEY_LISTENER);
        break;
    case Qt::Key_F5:
        track(QStringLiteral("SYNCHRONIZE_BYF5"));
        // F5 needs no modifier and asks through the bus, which reaches synchronizeFromBus.
        bus.fireEvent(std::any(this), UIEventType::SYNCHRONIZE);
        break;
    case Qt::Key_Q:
        // Exit goes through the bus, so uiEventOccurred runs it on the GUI thread.
        if (ctrlPressed_) bus.fireEvent(std::any(this), UIEventType::EXIT);
        break;
    default:
        break;
    }
}

// The hidden maintenance command: every stored event of the selected connector goes,
// once the access code is given, while the About item of the menu is armed.
void ZovadivUIController::purgeSelectedCalendar() {
    const auto calendar = calendarTableController_->getSelectedCalendar();
    // Nothing happens without a selected row or while the About menu item is not highlighted. A
    // refused or cancelled password dialog also stops the purge.
    if (!calendar || !view_->aboutMnItemHighlighted()) return;
    if (!CustomOptionPane::showPasswordDialog(view_)) return;
    LOG4CXX_DEBUG(logger, "Purge events on selected calendar.");
    BEvent::getInstance().deleteEventsOnCalendar(*calendar);
    // REFRESH_CALENDAR makes CalendarMgr reload the table, so the purged connector shows its new
    // state.
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::REFRESH_CALENDAR);
    LOG4CXX_DEBUG(logger, "Purge complete.");
}

void ZovadivUIController::uiEventOccurred(const BrelvoEvent& event) {
    auto& bus = BrelvoEventHandler::getInstance();
    switch (event.type) {
    case UIEventType::CONF_WIZARD_COMPLETE:
        // The tray flag is set on the posting thread; closing the wizard and showing the window
        // wait for the GUI thread.
        tray_->setCanShowView(true);
        onGui([this] { confWizardComplete(); });
        break;
    case UIEventType::SYNCHRONIZE_START_ALERT:
        // Start alerts that arrive while offline change nothing and add no log lines.
        if (!BConfiguration::isOnline()) break;
        setStatusForStartSync();
        UIMessageMgr::add(QStringLiteral("Synchronization started"));
        UIMessageMgr::add(QStringLiteral("Synchronizing events from ") + syncWindowText());
        break;
    case UIEventType::SYNCHRONIZE_FINISH_ALERT:
        // CalendarMgr also reloads the table on this notification. The two follow-up notifications
        // are fired from within this handler.
        setStatusForFinishSync();
        showUpgradeNotificationPopup();
        bus.fireEvent(std::any(this), UIEventType::SYNCHRONIZATION_FINISHED);
        bus.fireEvent(std::any(this), UIEventType::ENABLE_CLEANUP_BUTTON);
        UIMessageMgr::add(QStringLiteral("Synchronization completed"));
        UIMessageMgr::add(QStringLiteral("Synchronized events from ") + syncWindowText());
        break;
    case UIEventType::SYNCHRONIZE:
        synchronizeFromBus(event);
        break;
    case UIEventType::CLEANUP_STARTED:
        // The clean-up button stays disabled and the in-cleanup flag stays set until
        // CLEANUP_FINISHED, which clears the flag and asks for a pass through the bus.
        bus.fireEvent(std::any(this), UIEventType::DISABLE_CLEANUP_BUTTON);
        BConfiguration::setInCleanup(true);
        UIMessageMgr::add(QStringLiteral("Duplication Removal started..."));
        break;
    case UIEventType::CLEANUP_FINISHED:
        BConfiguration::setInCleanup(false);
        UIMessageMgr::add(QStringLiteral("Duplication Removal completed."));
        bus.fireEvent(std::any(this), UIEventType::SYNCHRONIZE);
        break;
    case UIEventType::WORKING_OFFLINE:
        setStatusForWorkingOffline();
        showUpgradeNotificationPopup();
        UIMessageMgr::add(QStringLiteral("Working Offline"));
        break;
    case UIEventType::EXIT:
        // Queued when posted elsewhere: the exit waits for the pass, which may itself be
        // waiting for the GUI thread.
        onGui([this] { exitBrelvoZovadiv(); });
        break;
    case UIEventType::PREFERENCES_UPDATED:
        onGui([this] { setAlwaysOnTopStatus(); });
        break;
    case UIEventType::NEW_SYNC_CAL:
        onGui([this] { view_->setViewCursor(3); });
        // The three GUI steps are queued in order from one thread, so the cursor set first is
        // reset only after the wizard loads. The offline notice is shown on the posting thread.
        if (BConfiguration::isOnline()) {
            onGui([] { CalendarWizard::getInstance()->loadWizard(); });
        } else {
            CustomOptionPane::showConfirmOnlyDialog(view_, text("notify.not_online.new_cal"), text("notify.not_online.title"));
        }
        onGui([this] { view_->setViewCursor(0); });
        break;
    case UIEventType::CURSOR_WAIT:
        onGui([this] { view_->setViewCursor(3); });
        break;
    case UIEventType::CURSOR_DEFAULT:
        onGui([this] { view_->setViewCursor(0); });
        break;
    case UIEventType::DISPLAY_MESSAGE_LOG:
        // A Message is logged only when it is meant for this program, and a plain QString is
        // logged as is; any other source is dropped.
        if (const auto* message = event.sourceAs<Message>()) {
            if (message->isForZovadiv()) UIMessageMgr::add(message->getMessage());
        } else if (const auto* line = event.sourceAs<QString>()) {
            UIMessageMgr::add(*line);
        } else {
            LOG4CXX_DEBUG(logger, "A message-log notification without a text was dropped");
        }
        break;
    case UIEventType::DELETE_STARTED:
        // The in-deletion flag is set before the status, so both synchronize paths and
        // exitBrelvoZovadiv see the deletion at once.
        BConfiguration::setInDeletion(true);
        setStatusForStartDeletion();
        break;
    case UIEventType::DELETE_FINISHED:
        BConfiguration::setInDeletion(false);
        setStatusForFinishDeletion();
        if (BConfiguration::isSyncMissed()) {
            UIMessageMgr::add(QStringLiteral("Scheduled synchronization was missed while deleting a Zovadivor. Running synchronizers now."));
            // The catch-up pass is asked for now; the flag must not ask for it again.
            BConfiguration::setSyncMissed(false);
            bus.fireEvent(std::any(this), UIEventType::SYNCHRONIZE);
        }
        break;
    case UIEventType::UPGRADE_AVAILABLE:
        onGui([this] { view_->showUpgradeNotification(); });
        showUpgradeNotificationPopup();
        break;
    case UIEventType::NO_UPGRADE_AVAILABLE:
        onGui([this] { view_->hideUpgradeNotification(); });
        break;
    case UIEventType::BRING_TO_FRONT:
        onGui([this] {
            // Only the minimised bit is cleared, so a maximised window comes back maximised.
            view_->setWindowState(view_->windowState() & ~Qt::WindowMinimized);
            view_->show();
            view_->raise();
            view_->activateWindow();
        });
        break;
    case UIEventType::OPEN_PREFERENCES:
        onGui([this] { openPreferences(false); });
        break;
    default:
        break;
    }
}

void ZovadivUIController::exitBrelvoZovadiv() {
    const QStringList options{text("calendar.exit.confirmation.exit"), text("calendar.exit.confirmation.cancel")};
    QString first;
    // A running pass takes precedence over a deletion for the first line of the warning.
    if (isSyncRunning_) first = text("calendar.exit.confirmation.message1");
    else if (BConfiguration::isInDeletion()) first = text("calendar.exit.confirmation.message_delete");
    // The question is asked only while a pass or a deletion is under way; otherwise the program
    // exits at once.
    if (!first.isEmpty() || isSyncRunning_ || BConfiguration::isInDeletion()) {
        const QString message = QStringLiteral("<html><center>") + first + QStringLiteral("<br>") + text("calendar.exit.confirmation.message2");
        // Option 1, cancel, is the default. Only an answer of 0, exit, goes on; any other return
        // keeps the program running.
        if (CustomOptionPane::showCustomConfirmDialog(view_, message, text("calendar.exit.confirmation.title"), 1,
                                                      CustomOptionPane::WARNING_MESSAGE, options) != 0)
            return;
    }
    auto& conf = BConfiguration::getInstance();
    // The place is saved with the current screen count, so setViewDimensions can reject it on a
    // set-up with fewer screens.
    conf.setAppLastLocation(view_->pos(), screenDevices());
    conf.setAppLastSize(view_->size());
    shutdown();
    // A test handler replaces the application exit; either way the exit code is 0.
    if (exitHandler) exitHandler(0);
    else QCoreApplication::exit(0);
}

} // namespace brelvo
