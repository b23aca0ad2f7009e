#include "UI/ZovadivUIController.h"

#include "UI/ZovadivUIView.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/synchronize/AbstractSynchronizer.h"
#include "core/synchronize/DuskaneProviderSynchronizer.h"
#include "core/util/Platform.h"
#include "ui/core/ManagerFactory.h"
#include "core/business/BConfiguration.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("ZovadivUIController");

constexpr int STOP_WAIT_MS = 30000;

ZovadivUIController* instance = nullptr;
ZovadivUIController::Scheduler scheduler;
ZovadivUIController::Asker asker;
std::function<void(int)> exitHandler;
std::function<void()> serviceStarter;
std::optional<std::pair<QSize, int>> testScreen;

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

QSize screenSize() {
    if (testScreen) return testScreen->first;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

int screenDevices() { return testScreen ? testScreen->second : static_cast<int>(QGuiApplication::screens().size()); }

int askWithMessageBox(QWidget* parent, const QString& title, const QString& message, const QStringList& options, int preselected) {
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    QList<QPushButton*> buttons;
    for (const QString& option : options) buttons << box.addButton(option, QMessageBox::AcceptRole);
    if (preselected >= 0 && preselected < buttons.size()) box.setDefaultButton(buttons[preselected]);
    box.exec();
    return static_cast<int>(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

} // namespace

ZovadivUIController* ZovadivUIController::getInstance() {
    if (!instance) {
        instance = new ZovadivUIController();
        instance->chooseStart();
    }
    return instance;
}

bool ZovadivUIController::hasInstance() { return instance != nullptr; }
void ZovadivUIController::setScheduler(Scheduler s) { scheduler = std::move(s); }
void ZovadivUIController::setAsker(Asker a) { asker = std::move(a); }
void ZovadivUIController::setExitHandler(std::function<void(int)> handler) { exitHandler = std::move(handler); }
void ZovadivUIController::setServiceStarter(std::function<void()> starter) { serviceStarter = std::move(starter); }
void ZovadivUIController::setScreenForTesting(QSize size, int devices) { testScreen = std::make_pair(size, devices); }

void ZovadivUIController::resetForTesting() {
    delete instance;
    instance = nullptr;
    scheduler = {};
    asker = {};
    exitHandler = {};
    serviceStarter = {};
    testScreen.reset();
}

ZovadivUIController::ZovadivUIController() {
    ManagerFactory::setUIController(this);
    BrelvoEventHandler::getInstance().addBrelvoEventListener(this);
    view_ = new ZovadivUIView();
    ManagerFactory::setUIView(view_);
    view_->addActionListeners(this);
    // Without a tray to hide into, closing the window minimises it.
    connect(view_, &ZovadivUIView::windowClosing, this, [this] { view_->showMinimized(); });
    setViewDimensions();
    setStatusForFinishSync();
}

ZovadivUIController::~ZovadivUIController() {
    BrelvoEventHandler::getInstance().removeBrelvoEventListener(this);
    if (ManagerFactory::getUIController() == this) ManagerFactory::setUIController(nullptr);
    if (ManagerFactory::getUIView() == view_) ManagerFactory::setUIView(nullptr);
    delete view_;
}

void ZovadivUIController::chooseStart() {
    auto& conf = BConfiguration::getInstance();
    const auto minimize = conf.get(QStringLiteral("startup.default_minimize"));
    const auto installed = conf.get(QString::fromLatin1(BConfiguration::INSTALLED));
    if (!installed) {
        LOG4CXX_DEBUG(logger, "new db!");
        showFirstRunWizard();
    } else {
        canStartServices_ = true;
        if (minimize && *minimize != QStringLiteral("false")) {
            if (Platform::isWindows()) view_->hide();
            else view_->showMinimized();
        } else {
            view_->show();
        }
        if (scheduler.schedule) scheduler.schedule(false);
        else LOG4CXX_WARN(logger, "No scheduler installed; nothing is scheduled");
    }
    isSyncRunning_ = false;
    if (canStartServices_) startServices();
    setAlwaysOnTopStatus();
}

void ZovadivUIController::showFirstRunWizard() {
    // The first-run wizard is not part of this program yet: the window is shown and the
    // store stays marked as not installed, so the next start takes this path again.
    view_->show();
}

void ZovadivUIController::startServices() {
    if (serviceStarter) {
        serviceStarter();
        return;
    }
    auto service = DuskaneProviderSynchronizer::getInstance();
    if (service) service->start();
}

void ZovadivUIController::stopServices() {
    if (scheduler.stopAndWait && !scheduler.stopAndWait(STOP_WAIT_MS)) {
        LOG4CXX_WARN(logger, "A synchronization pass did not reach a safe point in time");
    }
    if (!AbstractSynchronizer::stopAll()) LOG4CXX_WARN(logger, "A background service did not stop in time");
}

void ZovadivUIController::setViewDimensions() {
    const QSize screen = screenSize();
    const QSize minSize(MIN_WIDTH, MIN_HEIGHT);
    view_->setMinimumSize(minSize);
    QSize size = minSize;
    auto& conf = BConfiguration::getInstance();
    try {
        if (const auto stored = conf.getAppLastSize()) {
            size = *stored;
            if (screen.width() < size.width() || screen.height() < size.height()) size = QSize(screen.width(), screen.height() - 30);
            size = size.expandedTo(minSize);
        }
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Stored window size ignored: " << e.what());
    }
    view_->resize(size);
    const QPoint defaultPlace(screen.width() - size.width(), screen.height() - size.height() - 30);
    QPoint place = defaultPlace;
    try {
        const auto stored = conf.getAppLastLocation();
        if (stored && screenDevices() >= conf.getAppLastLocationGraphicsDev()) place = *stored;
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Stored window place ignored: " << e.what());
    }
    // A place left from another screen set-up would hide the window: keep it on screen.
    if (!QRect(QPoint(0, 0), screen).intersects(QRect(place, size))) place = defaultPlace;
    place.setX(qBound(0, place.x(), qMax(0, screen.width() - size.width())));
    place.setY(qBound(0, place.y(), qMax(0, screen.height() - size.height())));
    view_->move(place);
}

void ZovadivUIController::setAlwaysOnTopStatus() {
    const auto value = BConfiguration::getInstance().get(QStringLiteral("always_on_top"));
    const bool onTop = value && value->compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
    if (view_->testAttribute(Qt::WA_WState_Created) || onTop) {
        const bool visible = view_->isVisible();
        view_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (visible) view_->show();
    }
}

void ZovadivUIController::onGui(std::function<void()> work) {
    if (QThread::currentThread() == thread()) work();
    else QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

QString ZovadivUIController::lastSyncText() {
    const auto stored = BConfiguration::getInstance().get(QString::fromLatin1(BConfiguration::LAST_SYNCHRONIZED));
    if (!stored) return {};
    bool ok = false;
    const qint64 ms = stored->toLongLong(&ok);
    if (!ok || ms <= 0) return {};
    // Medium date and short time of the English locale, written out.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("Last Sync: ") + english.toString(QDateTime::fromMSecsSinceEpoch(ms), QStringLiteral("MMM d, yyyy h:mm AP"));
}

void ZovadivUIController::setStatusForStartSync() {
    if (BConfiguration::isInDeletion()) return;
    isSyncRunning_ = true;
    onGui([this] {
        view_->setStatusBarMessage(QStringLiteral("Synchronizing..."));
        view_->setStatusBusy(true);
    });
}

void ZovadivUIController::setStatusForFinishSync() {
    isSyncRunning_ = false;
    const QString status = lastSyncText();
    onGui([this, status] {
        view_->setStatusBarMessage(status);
        view_->setStatusBusy(false);
    });
}

void ZovadivUIController::setStatusForStartDeletion() {
    onGui([this] {
        view_->setStatusBarMessage(QStringLiteral("Deleting connector..."));
        view_->setStatusBusy(true);
    });
}

void ZovadivUIController::setStatusForFinishDeletion() {
    onGui([this] {
        view_->setStatusBarMessage(QString());
        view_->setStatusBusy(false);
    });
}

void ZovadivUIController::setStatusForWorkingOffline() {
    isSyncRunning_ = false;
    const QString status = lastSyncText();
    onGui([this, status] {
        view_->setStatusBarMessage(status);
        view_->setStatusBusy(false);
    });
}

void ZovadivUIController::showUpgradeNotificationPopup() {
    onGui([this] {
        if (hasUpgradePopupBeenShown_) return;
        auto& conf = BConfiguration::getInstance();
        if (!conf.isUpdateAvailable()) return;
        view_->showUpgradeNotificationReminder(conf.getUpdateDownloadURL().value_or(QString()));
        hasUpgradePopupBeenShown_ = true;
    });
}

void ZovadivUIController::actionPerformed(const QString& command) {
    LOG4CXX_DEBUG(logger, "Command " << command.toStdString());
    if (command == QStringLiteral("EXIT")) {
        exitBrelvoZovadiv();
    } else if (command == QStringLiteral("MINIMIZE")) {
        view_->showMinimized();
    } else if (command == QStringLiteral("SYNCHRONIZE")) {
        if (scheduler.schedule) scheduler.schedule(true);
    }
}

void ZovadivUIController::uiEventOccurred(const BrelvoEvent& event) {
    switch (event.type) {
    case UIEventType::SYNCHRONIZE_START_ALERT:
        setStatusForStartSync();
        break;
    case UIEventType::SYNCHRONIZE_FINISH_ALERT:
        setStatusForFinishSync();
        showUpgradeNotificationPopup();
        break;
    case UIEventType::WORKING_OFFLINE:
        setStatusForWorkingOffline();
        showUpgradeNotificationPopup();
        break;
    case UIEventType::DELETE_STARTED:
        BConfiguration::setInDeletion(true);
        setStatusForStartDeletion();
        break;
    case UIEventType::DELETE_FINISHED:
        BConfiguration::setInDeletion(false);
        setStatusForFinishDeletion();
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
            view_->setWindowState(view_->windowState() & ~Qt::WindowMinimized);
            view_->show();
            view_->raise();
            view_->activateWindow();
        });
        break;
    case UIEventType::EXIT:
        onGui([this] { exitBrelvoZovadiv(); });
        break;
    default:
        break;
    }
}

void ZovadivUIController::exitBrelvoZovadiv() {
    const QStringList options{text("calendar.exit.confirmation.exit"), text("calendar.exit.confirmation.cancel")};
    QString first;
    if (isSyncRunning_) first = text("calendar.exit.confirmation.message1");
    else if (BConfiguration::isInDeletion()) first = text("calendar.exit.confirmation.message_delete");
    if (!first.isEmpty() || isSyncRunning_ || BConfiguration::isInDeletion()) {
        const QString message = QStringLiteral("<html><center>") + first + QStringLiteral("<br>") + text("calendar.exit.confirmation.message2");
        const Asker& ask = asker ? asker : Asker(askWithMessageBox);
        if (ask(view_, text("calendar.exit.confirmation.title"), message, options, 1) != 0) return;
    }
    auto& conf = BConfiguration::getInstance();
    conf.setAppLastLocation(view_->pos(), screenDevices());
    conf.setAppLastSize(view_->size());
    shutdown();
    if (exitHandler) exitHandler(0);
    else QCoreApplication::exit(0);
}

} // namespace brelvo
