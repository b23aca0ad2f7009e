/*
 * Runs the multi-page preferences dialog, from building the page list and buttons to storing the
 * pages' values. The subclass fills contentPanels_ and then calls initSelectionPanel and
 * initializeDialog. Those steps load every page from the stored settings and then connect its
 * input widgets, so that only later edits count as changes. OK and Apply go through saveSettings,
 * which tests a changed proxy first, merges all pages' values, applies the startup, tracking and
 * default-calendar side effects, stores the rest and fires PREFERENCES_UPDATED. A changed sync
 * frequency then restarts the schedule through a replaceable process-wide hook.
 */
#include "ui/core/preferences/UIPreferencesDialog.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/Platform.h"
#include "service/RegistryHandler.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIAnalyticsController.h"
#include "ui/core/UITimeSpaceMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/preferences/panels/NetworkPreferencesPanel.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMutex>
#include <QPushButton>
#include <QSlider>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UIPreferencesDialog");

// Guards scheduleRestarter, which may be replaced from any thread while a dialog reads it.
QMutex restarterMutex;
std::function<void()> scheduleRestarter;

const QColor selColor(180, 192, 203);

// Copies the hook under the lock and calls it after the lock is released. A restarter that itself
// calls setScheduleRestarter therefore cannot block on the non-recursive mutex. With no hook set,
// the synchroniser is reset directly.
void restartSchedule() {
    std::function<void()> restarter;
    {
        QMutexLocker lock(&restarterMutex);
        restarter = scheduleRestarter;
    }
    if (restarter) restarter();
    else SynchronizationMgr::getInstance().resetSynchronizer();
}

// Case-insensitive, so "TRUE" and "True" both count. Any other text, including an absent value,
// reads as false.
bool readsTrue(const QString& value) { return value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

void track(const char* name) { ManagerFactory::getUIAnalyticsController().trackAsynchronously(QString::fromLatin1(name)); }

} // namespace

void UIPreferencesDialog::setScheduleRestarter(std::function<void()> restarter) {
    QMutexLocker lock(&restarterMutex);
    scheduleRestarter = std::move(restarter);
}

// An empty function restores the default, the direct synchroniser reset in restartSchedule.
void UIPreferencesDialog::resetForTesting() { setScheduleRestarter({}); }

UIPreferencesDialog::UIPreferencesDialog(UIView* view) : UnsavedChangesDialog(view, true) {
    setWindowTitle(QStringLiteral("Preferences"));
    resize(450, 465);
    setSizeGripEnabled(false);
    selectionPnl_ = new QWidget(this);
    // Placeholder that stands in the content area until a page is first shown; switchContent hides
    // it then.
    contentPnl_ = new QWidget(this);
}

UIPreferencesDialog::UIPreferencesDialog() : UIPreferencesDialog(ManagerFactory::getUIView()) {}

// Must run after the subclass has filled contentPanels_, because it makes one list row per page in
// the same order. Row i therefore always means contentPanels_[i].
void UIPreferencesDialog::initSelectionPanel() {
    prefList_ = new QListWidget(selectionPnl_);
    prefList_->setSelectionMode(QAbstractItemView::SingleSelection);
    prefList_->setIconSize(QSize(24, 24));
    // A name wider than the narrow list ends in an ellipsis rather than scrolling the list.
    prefList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    prefList_->setTextElideMode(Qt::ElideRight);
    prefList_->setStyleSheet(QStringLiteral("QListWidget { background: white; } QListWidget::item:selected { background: rgb(%1,%2,%3); color: black; }")
                                 .arg(selColor.red())
                                 .arg(selColor.green())
                                 .arg(selColor.blue()));
    for (PreferencesPanel* page : contentPanels_) {
        // Each page becomes a child of the dialog and stays hidden until switchContent shows it.
        page->setParent(this);
        page->hide();
        auto* item = new QListWidgetItem(PreferencesPanel::listIcon(page->getPreferenceType()),
                                         BConfiguration::getLocaleString(PreferencesPanel::listTextKey(page->getPreferenceType())));
        if (Platform::isMac()) item->setFont(RvFont(RvFont::FAILTEST).font());
        prefList_->addItem(item);
    }
    // Connected before row 0 is selected, so that this selection reaches switchContent and shows
    // the first page.
    connect(prefList_, &QListWidget::currentRowChanged, this, [this](int row) { switchContent(row); });
    prefList_->setCurrentRow(0);
}

void UIPreferencesDialog::setPreferencePanelSize(const QSize& size) {
    // Fixing the size after resizing stops the user from resizing. The resize itself still reaches
    // resizeEvent and lays the dialog out.
    resize(size);
    setFixedSize(size);
}

void UIPreferencesDialog::initActionPanel() {
    actionPnl_ = new QWidget(this);
    okBtn_ = new QPushButton(BConfiguration::getLocaleString(QStringLiteral("preferences.ok")), actionPnl_);
    applyBtn_ = new QPushButton(BConfiguration::getLocaleString(QStringLiteral("preferences.apply")), actionPnl_);
    cancelBtn_ = new QPushButton(BConfiguration::getLocaleString(QStringLiteral("preferences.cancel")), actionPnl_);
    // Apply stays disabled until inputChanged sees the first real edit.
    applyBtn_->setEnabled(false);
    // With auto-default off on all three buttons, pressing Enter in a field does not press OK.
    okBtn_->setAutoDefault(false);
    applyBtn_->setAutoDefault(false);
    cancelBtn_->setAutoDefault(false);
    connect(okBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("OK")); });
    connect(applyBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("APPLY")); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("CANCEL")); });
}

// The order matters. The action panel must exist before any change can reach inputChanged, which
// uses applyBtn_. Pages are filled before their widgets are watched, so loading values is never
// taken for an edit. loadingCompleted_ is set only once all of this is done.
void UIPreferencesDialog::initializeDialog() {
    initActionPanel();
    for (PreferencesPanel* page : contentPanels_) page->setValues(BConfiguration::getInstance().getAll());
    createComponentList();
    for (QWidget* component : components_) watch(component);
    loadingCompleted_ = true;
    layoutDialog();
}

void UIPreferencesDialog::createComponentList() {
    components_.clear();
    // Pages are appended in list order, so one flat list holds every page's input widgets.
    for (PreferencesPanel* page : contentPanels_) components_ += page->getComponentList();
}

// Only buttons, line edits, combo boxes and sliders are watched; any other widget's edits go
// unnoticed. A combo box may report one edit through several signals, which is harmless because
// inputChanged acts only on the first.
void UIPreferencesDialog::watch(QWidget* component) {
    if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        connect(button, &QAbstractButton::toggled, this, [this, component] { inputChanged(component); });
    } else if (auto* line = qobject_cast<QLineEdit*>(component)) {
        connect(line, &QLineEdit::textChanged, this, [this, component] { inputChanged(component); });
    } else if (auto* box = qobject_cast<QComboBox*>(component)) {
        connect(box, &QComboBox::activated, this, [this, component] { inputChanged(component); });
        connect(box, &QComboBox::currentIndexChanged, this, [this, component] { inputChanged(component); });
        if (box->isEditable()) connect(box, &QComboBox::editTextChanged, this, [this, component] { inputChanged(component); });
    } else if (auto* slider = qobject_cast<QSlider*>(component)) {
        connect(slider, &QSlider::valueChanged, this, [this, component] { inputChanged(component); });
    }
}

// Only the first edit enables Apply. The sync-frequency flag is raised only by a combo box named
// SYNC_TIME, and nothing in this method lowers it again.
void UIPreferencesDialog::inputChanged(QWidget* component) {
    if (!loadingCompleted_) return;
    if (!changeMade_) {
        changeMade_ = true;
        applyBtn_->setEnabled(true);
    }
    if (qobject_cast<QComboBox*>(component) && component->objectName() == QLatin1String("SYNC_TIME")) syncTimeChanged_ = true;
}

void UIPreferencesDialog::switchContent(int index) {
    // Out-of-range rows, such as the -1 of an emptied list, and the page already shown are
    // ignored.
    if (index < 0 || index >= contentPanels_.size() || index == shownIndex_) return;
    if (shownIndex_ >= 0) contentPanels_[shownIndex_]->hide();
    else contentPnl_->hide();
    shownIndex_ = index;
    PreferencesPanel* page = contentPanels_[index];
    page->setParent(this);
    page->show();
    layoutDialog();
    update();
}

// Signals are blocked so the list change does not call switchContent a second time. The direct
// call below then shows the page even when the row was already current.
void UIPreferencesDialog::selectPanel(int index) {
    if (prefList_) {
        const QSignalBlocker block(prefList_);
        prefList_->setCurrentRow(index);
    }
    switchContent(index);
}

void UIPreferencesDialog::layoutDialog() {
    const int actionHeight = 32;
    // Leaves a 10 px top margin, a 15 px bottom margin and the 32 px button bar. At a height of
    // 465 this gives 465 - 10 - 15 - 32 = 408 for the list and the page.
    const int selectionHeight = height() - 10 - 15 - actionHeight;
    selectionPnl_->setGeometry(10, 10, 120, std::max(0, selectionHeight));
    if (prefList_) prefList_->setGeometry(0, 0, 120, std::max(0, selectionHeight));
    if (actionPnl_) {
        actionPnl_->setGeometry(0, height() - actionHeight, width(), actionHeight);
        int right = width() - 10;
        // Buttons are placed right to left, 10 px from the right edge with 5 px between them.
        // Cancel ends up rightmost, then Apply, then OK.
        for (QPushButton* b : {cancelBtn_, applyBtn_, okBtn_}) {
            const QSize hint = b->sizeHint();
            b->setGeometry(right - hint.width(), 0, hint.width(), hint.height());
            right = b->x() - 5;
        }
    }
    QWidget* shown = shownIndex_ >= 0 ? static_cast<QWidget*>(contentPanels_[shownIndex_]) : contentPnl_;
    // The selection panel's right() is 10 + 120 - 1 = 129, so the page starts at x = 135. Its
    // width is width - 150, which is 300 in a 450 px dialog, and never below 0.
    const int x = selectionPnl_->geometry().right() + 1 + 5;
    shown->setGeometry(x, 10, std::max(0, width() - x + 5 - 15 - 5), std::max(0, selectionHeight));
}

void UIPreferencesDialog::resizeEvent(QResizeEvent* event) {
    RvDialog::resizeEvent(event);
    layoutDialog();
}

void UIPreferencesDialog::setApplyButtonEnabled(bool enabled) { applyBtn_->setEnabled(enabled); }

void UIPreferencesDialog::actionPerformed(const QString& command) {
    if (command == QStringLiteral("OK")) {
        LOG4CXX_DEBUG(logger, "UI: close preferences dialog");
        // A failed save returns early and keeps the dialog open with the edits still in place. The
        // schedule is restarted only after a successful save has closed the dialog.
        if (changeMade_) {
            if (!saveSettings()) return;
            dispose();
            if (syncTimeChanged_) restartSchedule();
        } else {
            dispose();
        }
    } else if (command == QStringLiteral("APPLY")) {
        // Apply disables itself and clears changeMade_ before saving, so a later close asks
        // nothing unless something is edited again. syncTimeChanged_ is not cleared, so each later
        // successful save restarts the schedule as well.
        setCursor(Qt::WaitCursor);
        LOG4CXX_DEBUG(logger, "UI: apply preferences");
        applyBtn_->setEnabled(false);
        changeMade_ = false;
        if (saveSettings() && syncTimeChanged_) restartSchedule();
        unsetCursor();
    } else if (command == QStringLiteral("CANCEL")) {
        LOG4CXX_DEBUG(logger, "UI: cancel preferences dialog");
        dispose();
    } else if (command.startsWith(QStringLiteral("SWITCH_CONTENT_")) && command.size() > 15) {
        LOG4CXX_DEBUG(logger, "UI: switch preferences panel");
        const QChar digit = command.back();
        if (digit.isDigit()) switchContent(digit.digitValue());
    }
}

bool UIPreferencesDialog::saveSettings() {
    auto& conf = BConfiguration::getInstance();
    auto& bus = BrelvoEventHandler::getInstance();
    bool testFailed = false;
    try {
        // The proxy is tested only when the network page exists and its proxy fields changed. On
        // success its values are stored and applied before the other pages are saved. The wait and
        // default cursor events bracket the test.
        if (networkPreferencesPanel_ && networkPreferencesPanel_->isProxySettingsChanged()) {
            bus.fireEvent(std::any(static_cast<UIPreferencesDialog*>(this)), UIEventType::CURSOR_WAIT);
            if (networkPreferencesPanel_->testZovadivion()) {
                conf.setAll(networkPreferencesPanel_->getValues());
                conf.setProxySettings();
            } else {
                testFailed = true;
            }
            bus.fireEvent(std::any(static_cast<UIPreferencesDialog*>(this)), UIEventType::CURSOR_DEFAULT);
        }
    } catch (const std::exception& e) {
        LOG4CXX_WARN(logger, "Proxy check failed: " << e.what());
    }
    // After a failed test nothing else is stored. The message is shown, the network page is
    // brought forward so the user can correct it, and false keeps the dialog open.
    if (testFailed) {
        CustomOptionPane::showMessageDialog(this, QStringLiteral("There was an error establishing an Internet connection"),
                                            QStringLiteral("Proxy Validation Error"), CustomOptionPane::ERROR_MESSAGE);
        for (int i = 0; i < contentPanels_.size(); ++i) {
            if (qobject_cast<NetworkPreferencesPanel*>(contentPanels_[i])) {
                selectPanel(i);
                break;
            }
        }
        return false;
    }

    QMap<QString, QString> merged;
    // Pages are merged in list order. If two pages give the same key, the later page's value wins.
    for (PreferencesPanel* page : contentPanels_) merged.insert(page->getValues());

    // A key no page supplies never counts as changed. A missing stored value always does. For
    // example, stored "false" against merged "true" is a change.
    const auto changed = [&](const QString& key) {
        if (!merged.contains(key)) return false;
        const auto stored = conf.get(key);
        return !stored || *stored != merged.value(key);
    };
    const QString startupKey = QStringLiteral("startup.default_startup");
    const bool startupChanged = changed(startupKey);
    // The start-with-system choice is tracked and written to the registry only on Windows, and
    // only when it differs from what was stored.
    if (Platform::isWindows() && startupChanged)
        track(readsTrue(merged.value(startupKey)) ? "PREFERENCES_STARTWITHWINDOWS_TRUE" : "PREFERENCES_STARTWITHWINDOWS_FALSE");
    if (changed(QStringLiteral("startup.default_minimize")))
        track(readsTrue(merged.value(QStringLiteral("startup.default_minimize"))) ? "PREFERENCES_STARTMINIMIZED_TRUE" : "PREFERENCES_STARTMINIMIZED_FALSE");
    if (changed(QStringLiteral("always_on_top")))
        track(readsTrue(merged.value(QStringLiteral("always_on_top"))) ? "PREFERENCES_ALWAYSONTOP_TRUE" : "PREFERENCES_ALWAYSONTOP_FALSE");
    if (Platform::isWindows() && startupChanged) RegistryHandler::setLaunchOnSystemStart(readsTrue(merged.value(startupKey)));
    const QString defaultCalendarKey = QStringLiteral("event.default_calendar");
    // The default calendar is removed from the map, so it is applied to the time-space manager and
    // never reaches conf.setAll.
    if (merged.contains(defaultCalendarKey)) applyDefaultCalendar(merged.take(defaultCalendarKey));

    conf.setAll(merged);
    bus.fireEvent(std::any(static_cast<UIPreferencesDialog*>(this)), UIEventType::PREFERENCES_UPDATED);
    return true;
}

// The default calendar is the time-space manager's, not a stored setting.
void UIPreferencesDialog::applyDefaultCalendar(const QString& key) {
    UITimeSpaceMgr* manager = ManagerFactory::getUITimeSpaceMgr();
    if (!manager) {
        LOG4CXX_WARN(logger, "No time-space manager: the default calendar stays as it is");
        return;
    }
    // Text that is not a number leaves ok false. No calendar is then matched, and the default is
    // set to an empty pointer.
    bool ok = false;
    const qint32 primaryKey = key.toInt(&ok);
    UITimeSpaceMgr::CalendarPtr chosen;
    if (ok)
        for (const auto& calendar : manager->getEditableCalendars())
            if (calendar && calendar->getPrimaryKey() == primaryKey) chosen = calendar;
    manager->setDefaultCalendar(chosen);
    auto& bus = BrelvoEventHandler::getInstance();
    // The calendar views and the task list are refreshed after the new default is set.
    bus.fireEvent(std::any(static_cast<UIPreferencesDialog*>(this)), UIEventType::REFRESH_CALENDAR_MODELS);
    bus.fireEvent(std::any(static_cast<UIPreferencesDialog*>(this)), UIEventType::REFRESH_TASKLIST);
}

} // namespace brelvo
