/*
 * Builds a settings dialog that lists the editable calendars as check boxes, offers a choice
 * between all events and only tagged events, and shows the stored Facebook tags. The constructor
 * loads calendars and tags, lays out the widgets, shows the stored state through
 * setEnabledFeatures and setCheckedCalendars, and registers the dialog as an event listener; the
 * destructor unregisters it. The link and every button send a command string to actionPerformed,
 * where SAVE and SETUP store the choices through save(). Save starts disabled and only user
 * changes enable it, so DONE can use it to tell whether anything is unsaved.
 */
#include "ui/core/dialogs/FacebookConfigurationDialog.h"

#include "UI/WizardLauncher.h"
#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BCalendar.h"
#include "core/business/BConfiguration.h"
#include "core/business/BHelper.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UICalendarMgr.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/component/CustomOptionPane.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("FacebookConfigurationDialog");

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// Uses the manager registered with ManagerFactory; when none is registered, a function-local
// static instance is created on first use and shared by every later call.
UICalendarMgr& calendarMgr() {
    if (UICalendarMgr* registered = ManagerFactory::getUICalendarMgr()) return *registered;
    static UICalendarMgr fallback;
    return fallback;
}

} // namespace

// Without a parent, the main view from ManagerFactory becomes the parent.
FacebookConfigurationDialog::FacebookConfigurationDialog(QWidget* parent)
    : RvDialog(parent ? parent : static_cast<QWidget*>(ManagerFactory::getUIView()), true) {
    resize(450, 425);
    setWindowTitle(text("facebook.setup.title"));
    ContentPanel::apply(this);

    setupLnk_ = new LinkLabel(text("facebook.setup.change"), IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), this);
    setupLnk_->addActionListener([this](const ActionEvent&) { actionPerformed(QStringLiteral("SETUP")); });
    auto* explain = new QLabel(QStringLiteral("<html>") + text("facebook.setup.explain").toHtmlEscaped() + QStringLiteral("</html>"), this);
    explain->setWordWrap(true);
    allEventsRdBtn_ = new QRadioButton(text("facebook.all_events"), this);
    taggedEventsRdBtn_ = new QRadioButton(text("facebook.tagged_events"), this);
    auto* group = new QButtonGroup(this);
    group->addButton(allEventsRdBtn_);
    group->addButton(taggedEventsRdBtn_);
    (BConfiguration::getInstance().getFacebookTagOnly() ? taggedEventsRdBtn_ : allEventsRdBtn_)->setChecked(true);
    // clicked is emitted only for user clicks, not for the setChecked call above, so Save stays
    // disabled until the user changes the choice.
    for (QRadioButton* b : {allEventsRdBtn_, taggedEventsRdBtn_})
        connect(b, &QRadioButton::clicked, this, [this] { saveBtn_->setEnabled(true); });

    // A failure is only logged and the dialog still opens: if the calendars load but the tags
    // throw, the calendars are shown with no tags; if the calendars throw, both lists stay empty.
    try {
        calendars_ = BCalendar::getInstance().loadEditableCalendars();
        facebookTagList_ = BHelper::getInstance().loadFacebookTags();
    } catch (const std::exception& e) {
        LOG4CXX_ERROR(logger, "Calendars or tags could not be loaded: " << e.what());
    }
    calendarList_ = new QListWidget(this);
    // Rows are added in calendars_ order, so row i stands for calendars_[i]; setCheckedCalendars
    // and save both rely on this.
    for (const auto& calendar : calendars_) {
        auto* item = new QListWidgetItem(calendar->getName(), calendarList_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }

    stopShareBtn_ = new QPushButton(text("facebook.stop_sharing"), this);
    stopShareBtn_->setToolTip(text("facebook.stop_sharing.tooltip"));
    saveBtn_ = new QPushButton(text("facebook.save"), this);
    saveBtn_->setToolTip(text("facebook.save.tooltip"));
    saveBtn_->setEnabled(false);
    closeBtn_ = new QPushButton(text("facebook.done"), this);
    closeBtn_->setToolTip(text("facebook.done.tooltip"));
    connect(stopShareBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("STOP_SHARING")); });
    connect(saveBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("SAVE")); });
    connect(closeBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("DONE")); });

    auto* publishing = new QGroupBox(QStringLiteral("Publishing"), this);
    auto* inner = new QVBoxLayout(publishing);
    inner->addWidget(calendarList_);
    inner->addWidget(allEventsRdBtn_);
    inner->addWidget(taggedEventsRdBtn_);
    auto* tags = new QHBoxLayout();
    tags->addSpacing(50);
    const QPixmap fbIcon = IconFactory(IconFactory::ICON_FACEBOOK_14).getIcon().pixmap(14, 14);
    for (const Tag& tag : facebookTagList_) {
        auto* icon = new QLabel(publishing);
        icon->setPixmap(fbIcon);
        auto* name = new QLabel(publishing);
        // Plain text keeps a tag name from being read as markup.
        name->setTextFormat(Qt::PlainText);
        name->setText(tag.getName());
        tags->addWidget(icon);
        tags->addWidget(name);
    }
    tags->addStretch();
    inner->addLayout(tags);
    auto* buttons = new QHBoxLayout();
    buttons->addWidget(stopShareBtn_);
    buttons->addStretch();
    buttons->addWidget(saveBtn_);
    buttons->addWidget(closeBtn_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(explain);
    layout->addWidget(publishing, 1);
    layout->addWidget(setupLnk_);
    layout->addLayout(buttons);

    // The check states are set while signals are blocked and before the itemChanged connection
    // exists, and the isVisible guard covers later changes made before showing, so loading never
    // enables Save.
    setEnabledFeatures();
    setCheckedCalendars();
    connect(calendarList_, &QListWidget::itemChanged, this, [this] {
        if (isVisible()) saveBtn_->setEnabled(true);
    });
    BrelvoEventHandler::getInstance().addBrelvoEventListener(this);
}

FacebookConfigurationDialog::~FacebookConfigurationDialog() { BrelvoEventHandler::getInstance().removeBrelvoEventListener(this); }

// Clears every box, then checks each row whose calendar compares equal to a calendar with Facebook
// enabled; the blocker keeps these changes from reaching the itemChanged handler.
void FacebookConfigurationDialog::setCheckedCalendars() {
    const QSignalBlocker block(calendarList_);
    for (int i = 0; i < calendars_.size(); ++i) calendarList_->item(i)->setCheckState(Qt::Unchecked);
    for (const auto& calendar : calendars_) {
        if (!calendar->isFacebookEnabled()) continue;
        for (int i = 0; i < calendars_.size(); ++i)
            if (calendars_[i]->compareTo(*calendar) == 0) calendarList_->item(i)->setCheckState(Qt::Checked);
    }
}

// Connected means a non-empty key is stored. Without one, only the calendar list and the radio
// buttons are disabled; Save, Stop sharing and the setup link stay usable.
void FacebookConfigurationDialog::setEnabledFeatures() {
    const auto key = BConfiguration::getInstance().getFacebookInfiniteKey();
    const bool connected = key && !key->isEmpty();
    calendarList_->setEnabled(connected);
    taggedEventsRdBtn_->setEnabled(connected);
    allEventsRdBtn_->setEnabled(connected);
}

// Each calendar is first disabled and saved, then each checked row's calendar is enabled and saved
// again. With three calendars and only row 1 checked, saveCalendar runs four times and row 1's
// calendar ends enabled.
void FacebookConfigurationDialog::save() {
    auto& manager = calendarMgr();
    for (const auto& calendar : calendars_) {
        calendar->setFacebookEnabled(false);
        manager.saveCalendar(calendar);
    }
    for (int i = 0; i < calendars_.size(); ++i) {
        if (calendarList_->item(i)->checkState() != Qt::Checked) continue;
        calendars_[i]->setFacebookEnabled(true);
        manager.saveCalendar(calendars_[i]);
    }
    manager.updateCalendars(calendars_);
    BConfiguration::getInstance().setFacebookTagOnly(taggedEventsRdBtn_->isChecked());
    BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::REFRESH_CALENDAR);
}

// SETUP saves and closes the dialog before asking for the wizard, and only when online. DONE
// closes at once when Save is disabled; otherwise it closes only if the confirm box returns 0, and
// pending changes are then dropped without saving. STOP_SHARING fires FACEBOOK_DELETE and closes
// only on answer 0, the first option, without saving.
void FacebookConfigurationDialog::actionPerformed(const QString& command) {
    if (command == QStringLiteral("SETUP")) {
        if (!BConfiguration::isOnline()) {
            CustomOptionPane::showMessageDialog(this, text("facebook.notonline.message"), text("facebook.notonline.title"), CustomOptionPane::ERROR_MESSAGE);
            return;
        }
        save();
        dispose();
        const auto wizards = WizardLauncher::installed();
        if (wizards.openFacebookWizard) wizards.openFacebookWizard(this);
        else LOG4CXX_WARN(logger, "No Facebook wizard installed");
    } else if (command == QStringLiteral("SAVE")) {
        save();
        dispose();
    } else if (command == QStringLiteral("DONE")) {
        if (!saveBtn_->isEnabled() ||
            CustomOptionPane::showConfirmDialog(this, text("facebook.warning.save.message"), text("facebook.warning.save.title")) == 0)
            dispose();
    } else if (command == QStringLiteral("STOP_SHARING")) {
        const int answer = CustomOptionPane::showCustomConfirmDialog(this, text("facebook.warning.stop_sharing.message"), text("facebook.warning.stop_sharing.title"), 0,
                                                                     CustomOptionPane::QUESTION_MESSAGE, {text("option.ok"), text("option.cancel")});
        if (answer == 0) {
            BrelvoEventHandler::getInstance().fireEvent(std::any(this), UIEventType::FACEBOOK_DELETE);
            dispose();
        }
    }
}

// Only the wizard-complete event is handled. AutoConnection runs setEnabledFeatures directly when
// the event arrives on the dialog's thread and queues it there otherwise, so the widgets are only
// touched on their own thread.
void FacebookConfigurationDialog::uiEventOccurred(const BrelvoEvent& event) {
    if (event.type == UIEventType::FACEBOOK_WIZARD_COMPLETE) QMetaObject::invokeMethod(this, [this] { setEnabledFeatures(); }, Qt::AutoConnection);
}

} // namespace brelvo
