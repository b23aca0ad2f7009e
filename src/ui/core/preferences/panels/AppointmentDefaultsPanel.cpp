/*
 * Builds the defaults page for new events: length, reminder time and default calendar. The
 * calendar list is entries_, a leading no-calendar entry followed by the editable calendars. Its
 * rows stay index-aligned with the combo box, and that alignment is how getValues maps the chosen
 * row to a calendar key. setValues selects the time-space manager's current default, appending it
 * when it is not editable.
 */
#include "ui/core/preferences/panels/AppointmentDefaultsPanel.h"

#include "core/model/calendar/BrCalendar.h"
#include "core/model/event/ReminderTime.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UITimeSpaceMgr.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"

#include <QGridLayout>
#include <log4cxx/logger.h>

namespace brelvo {

namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("AppointmentDefaultsPanel");

const QString LENGTH = QStringLiteral("appointment.length");
const QString REMINDER_STATE = QStringLiteral("reminder.state");
const QString REMINDER_TIME = QStringLiteral("reminder.time");
const QString DEFAULT_CALENDAR = QStringLiteral("event.default_calendar");
// The lengths offered, in minutes: 30 doubled once per entry.
constexpr int SHORTEST = 30;
// Index 4 is the last length offered: 30 << 4 = 480 minutes, the "8 Hours" entry.
constexpr int LONGEST_INDEX = 4;
// 30 << 1 = 60 minutes, the "1 Hour" entry, also used when no length can be matched.
constexpr int ONE_HOUR_INDEX = 1;
} // namespace

AppointmentDefaultsPanel::CalendarListObject::CalendarListObject(std::shared_ptr<BrCalendar> calendar)
    : cal_(std::move(calendar)), calName_(cal_ ? cal_->getName() : QString()) {}

AppointmentDefaultsPanel::CalendarListObject::CalendarListObject(const QString& text) : calName_(text) {}

QString AppointmentDefaultsPanel::CalendarListObject::getKeyValue() const {
    // The text-only entry has no calendar and gives "-1" as its key.
    return cal_ ? QString::number(cal_->getPrimaryKey()) : QStringLiteral("-1");
}

// The text-only entry never equals a calendar, so the default-calendar search in setValues skips
// it.
bool AppointmentDefaultsPanel::CalendarListObject::equals(const BrCalendar& calendar) const { return cal_ && cal_->equals(calendar); }

AppointmentDefaultsPanel::AppointmentDefaultsPanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.event.defaults"));
    QLabel* lengthLbl = smallLabel(text("preferences.event.defaults.length"), this);
    QLabel* reminderLbl = smallLabel(text("preferences.event.defaults.reminder_time"), this);
    QLabel* calendarLbl = smallLabel(text("preferences.event.defaults.default_cal"), this);
    appointmentLengthCbx_ = new RvAutoCompletionComboBox(
        {QStringLiteral("30 Minutes"), QStringLiteral("1 Hour"), QStringLiteral("2 Hours"), QStringLiteral("4 Hours"), QStringLiteral("8 Hours")}, this);
    QStringList reminders;
    for (ReminderTime time : reminderTimeValues()) reminders << getLabel(time);
    reminderTimeCbx_ = new RvAutoCompletionComboBox(reminders, this);

    // Row 0 is always the text-only entry, and the rows after it follow entries_ exactly.
    entries_.append(CalendarListObject(text("preferences.event.defaults.default_cal.calendar")));
    if (UITimeSpaceMgr* manager = ManagerFactory::getUITimeSpaceMgr()) {
        for (const auto& calendar : manager->getEditableCalendars()) entries_.append(CalendarListObject(calendar));
    } else {
        LOG4CXX_WARN(logger, "No time-space manager: only the no-calendar entry is offered");
    }
    defaultCalCbx_ = new RvAutoCompletionComboBox(QStringList(), this);
    // Items are added in entries_ order, keeping combo row i and entries_[i] the same entry.
    for (const CalendarListObject& entry : entries_) defaultCalCbx_->addItem(entry.toString());

    for (RvAutoCompletionComboBox* box : {appointmentLengthCbx_, reminderTimeCbx_, defaultCalCbx_}) {
        box->setEditable(false);
        box->setCurrentIndex(0);
    }
    appointmentLengthCbx_->setFixedWidth(100);
    reminderTimeCbx_->setFixedWidth(100);
    defaultCalCbx_->setFixedWidth(125);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, 5, 0);
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(COMPONENT_GAP);
    grid->addWidget(lengthLbl, 0, 0, Qt::AlignTop);
    grid->addWidget(appointmentLengthCbx_, 0, 1, Qt::AlignLeft);
    grid->addWidget(reminderLbl, 1, 0, Qt::AlignTop);
    grid->addWidget(reminderTimeCbx_, 1, 1, Qt::AlignLeft);
    grid->addWidget(calendarLbl, 2, 0, Qt::AlignTop);
    grid->addWidget(defaultCalCbx_, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
}

QList<QWidget*> AppointmentDefaultsPanel::getComponentList() const { return {appointmentLengthCbx_, reminderTimeCbx_, defaultCalCbx_}; }

QMap<QString, QString> AppointmentDefaultsPanel::getValues() const {
    // The length is derived from the row, not from its text: row 2 gives 30 << 2 = 120. No
    // selection counts as row 0, or 30 minutes.
    const int lengthIndex = std::max(0, appointmentLengthCbx_->currentIndex());
    const int calendar = defaultCalCbx_->currentIndex();
    return {{LENGTH, QString::number(SHORTEST << lengthIndex)},
            {REMINDER_STATE, QStringLiteral("")},
            {REMINDER_TIME, reminderTimeCbx_->currentText()},
            {DEFAULT_CALENDAR, calendar >= 0 && calendar < entries_.size() ? entries_[calendar].getKeyValue() : QStringLiteral("-1")}};
}

void AppointmentDefaultsPanel::setValues(const QMap<QString, QString>& values) {
    bool ok = true;
    // A missing length counts as 60. Text that is not a number clears ok and falls back to the
    // one-hour row.
    const int length = values.contains(LENGTH) ? values.value(LENGTH).toInt(&ok) : 60;
    int index = ONE_HOUR_INDEX;
    if (ok) {
        // Tries 480, 240, 120, 60 and 30 in turn. A length such as 45 matches none and keeps the
        // one-hour row.
        for (int i = LONGEST_INDEX; i >= 0; --i) {
            if ((SHORTEST << i) == length) {
                index = i;
                break;
            }
        }
    }
    appointmentLengthCbx_->setCurrentIndex(index);

    // A missing reminder looks for the ten-minute label. A label that matches no row leaves the
    // current choice unchanged.
    const int reminder = reminderTimeCbx_->findText(values.value(REMINDER_TIME, getLabel(ReminderTime::MINUTE_10)));
    if (reminder >= 0) reminderTimeCbx_->setCurrentIndex(reminder);

    // Row 0, the text-only entry, is chosen when there is no manager or no default calendar. The
    // stored "event.default_calendar" value is not read here.
    int selected = 0;
    if (UITimeSpaceMgr* manager = ManagerFactory::getUITimeSpaceMgr()) {
        if (const auto defaultCalendar = manager->getDefaultCalendar()) {
            selected = -1;
            for (int i = 0; i < entries_.size() && selected < 0; ++i)
                if (entries_[i].equals(*defaultCalendar)) selected = i;
            // After this, the row matches on the next call, so repeated calls do not add it twice.
            if (selected < 0) {
                // The default is not among the editable calendars: show it all the same.
                entries_.append(CalendarListObject(defaultCalendar));
                defaultCalCbx_->addItem(entries_.last().toString());
                selected = entries_.size() - 1;
            }
        }
    }
    defaultCalCbx_->setCurrentIndex(selected);
}

} // namespace brelvo
