/*
 * Runs the duplication preferences as a dialog with unsaved-change handling. A caller sets
 * contentPanel_ and then calls initializeDialog, which loads every stored setting into the panel,
 * builds the Save/Cancel bar and watches the panel's inputs. The first change made after loading
 * enables Save. Save writes the panel's values to the configuration, updates the Windows start-up
 * entry when needed, and fires PREFERENCES_UPDATED, while Cancel goes through
 * saveChangesBeforeClose.
 */
#include "ui/core/preferences/UIDuplicationDialog.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/synchronize/SynchronizationMgr.h"
#include "core/util/Platform.h"
#include "service/RegistryHandler.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"
#include "ui/core/preferences/PreferencesPanel.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UIDuplicationDialog");
// The initial size; initializeDialog later fixes the dialog at 400 by 320.
const QSize dim(500, 465);
} // namespace

// Without an owner, the dialog is owned by the main UI view.
UIDuplicationDialog::UIDuplicationDialog() : UIDuplicationDialog(ManagerFactory::getUIView()) {}

UIDuplicationDialog::UIDuplicationDialog(QWidget* owner) : UnsavedChangesDialog(owner, true) {
    setWindowTitle(QStringLiteral("Duplication"));
    resize(dim);
    setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void UIDuplicationDialog::initializeDialog(const QString& title) {
    setWindowTitle(title);
    setFixedSize(400, 320);
    createActionBar();
    // contentPanel_ must already be set here. The values are loaded before any input is watched,
    // so loading them neither marks a change nor enables Save.
    contentPanel_->setValues(BConfiguration::getInstance().getAll());
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(contentPanel_), actionPnl_}) ContentPanel::apply(w);
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->addWidget(contentPanel_, 1);
    box->addWidget(actionPnl_);
    components_ = contentPanel_->getComponentList();
    for (QWidget* component : components_) watch(component);
    // Only from this point does an input change count as a user change.
    loadingCompleted_ = true;
}

void UIDuplicationDialog::createActionBar() {
    actionPnl_ = new QWidget(this);
    actionPnl_->setFixedHeight(35);
    saveBtn_ = new QPushButton(BConfiguration::getLocaleString(QStringLiteral("preferences.save")), actionPnl_);
    cancelBtn_ = new QPushButton(BConfiguration::getLocaleString(QStringLiteral("preferences.cancel")), actionPnl_);
    // Save starts disabled, and neither button is an auto-default, so pressing Enter in an input
    // presses neither.
    saveBtn_->setEnabled(false);
    saveBtn_->setAutoDefault(false);
    cancelBtn_->setAutoDefault(false);
    connect(saveBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("OK")); });
    connect(cancelBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("SAVE_CANCEL")); });
    auto* row = new QHBoxLayout(actionPnl_);
    row->setContentsMargins(0, 0, 15, 0);
    row->setSpacing(10);
    row->addStretch();
    row->addWidget(saveBtn_, 0, Qt::AlignTop);
    row->addWidget(cancelBtn_, 0, Qt::AlignTop);
    // The focus call is deferred to the event loop, so it runs once the dialog can take focus.
    QTimer::singleShot(0, cancelBtn_, [this] { cancelBtn_->setFocus(); });
}

void UIDuplicationDialog::watch(QWidget* component) {
    // A button's toggle, a line's text, a combo's index or, if editable, its typed text, and a
    // slider's value count as changes. Widgets of other types are not watched.
    if (auto* button = qobject_cast<QAbstractButton*>(component)) {
        connect(button, &QAbstractButton::toggled, this, &UIDuplicationDialog::inputChanged);
    } else if (auto* line = qobject_cast<QLineEdit*>(component)) {
        connect(line, &QLineEdit::textChanged, this, &UIDuplicationDialog::inputChanged);
    } else if (auto* box = qobject_cast<QComboBox*>(component)) {
        connect(box, &QComboBox::currentIndexChanged, this, &UIDuplicationDialog::inputChanged);
        if (box->isEditable()) connect(box, &QComboBox::editTextChanged, this, &UIDuplicationDialog::inputChanged);
    } else if (auto* slider = qobject_cast<QSlider*>(component)) {
        connect(slider, &QSlider::valueChanged, this, &UIDuplicationDialog::inputChanged);
    }
}

void UIDuplicationDialog::inputChanged() {
    // Save is enabled once, on the first change after loading.
    if (loadingCompleted_ && !changeMade_) {
        changeMade_ = true;
        saveBtn_->setEnabled(true);
    }
    // Focus moves to Save on every change, again deferred to the event loop.
    QTimer::singleShot(0, saveBtn_, [this] { saveBtn_->setFocus(); });
}

void UIDuplicationDialog::setSaveButtonEnabled(bool enabled) { saveBtn_->setEnabled(enabled); }

void UIDuplicationDialog::actionPerformed(const QString& command) {
    if (command == QStringLiteral("OK")) {
        LOG4CXX_DEBUG(logger, "UI: close duplication dialog");
        // With no change there is nothing to write, and the dialog just closes.
        if (!changeMade_) {
            dispose();
            return;
        }
        if (saveSettings()) dispose();
        // The synchroniser is reset only when syncTimeChanged_ is set.
        if (syncTimeChanged_) SynchronizationMgr::getInstance().resetSynchronizer();
    } else if (command == QStringLiteral("SAVE_CANCEL")) {
        saveChangesBeforeClose();
    }
}

bool UIDuplicationDialog::saveSettings() {
    auto& conf = BConfiguration::getInstance();
    const QMap<QString, QString> values = contentPanel_->getValues();
    const QString startupKey = QStringLiteral("startup.default_startup");
    // Only on Windows, and only when the panel has a start-up value, is the registry touched. It
    // is written when nothing is stored or when the stored text differs, ignoring case. Example:
    // stored "false" and new "True" calls setLaunchOnSystemStart(true), while stored "TRUE" and
    // new "true" writes nothing. Any value but "true", in any case, means false.
    if (Platform::isWindows() && values.contains(startupKey)) {
        const QString value = values.value(startupKey);
        const auto stored = conf.get(startupKey);
        if (!stored || stored->compare(value, Qt::CaseInsensitive) != 0)
            RegistryHandler::setLaunchOnSystemStart(value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0);
    }
    // Every value of the panel is written, not only the changed ones.
    conf.setAll(values);
    // The dialog itself is the event's source.
    BrelvoEventHandler::getInstance().fireEvent(std::any(static_cast<UIDuplicationDialog*>(this)), UIEventType::PREFERENCES_UPDATED);
    return true;
}

} // namespace brelvo
