/*
 * A calendar-view section that stores its choices as text: the first weekday as its box index, the
 * start view as a word from viewWords, and three show/hide flags. The constructor lays the two
 * boxes, the week-number radio pair and the two pane check boxes out in a four-row grid under the
 * section title. getValues and setValues translate between those widgets and the keyed map.
 * setValues falls back to a default for each missing or unreadable entry.
 */
#include "ui/core/preferences/panels/CalendarViewPanel.h"

#include "ui/core/utilities/component/JXButtonPanel.h"
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QRadioButton>

namespace brelvo {

namespace {
const QString FIRST_DAY = QStringLiteral("calendar.first_day_of_week");
const QString VIEW = QStringLiteral("calendar.view");
const QString WEEK_HEADER = QStringLiteral("calendar.week_header");
const QString DATE_PANE = QStringLiteral("view.date");
const QString MESSAGE_PANE = QStringLiteral("view.messagelog");
const QString SHOW = QStringLiteral("show");
const QString HIDE = QStringLiteral("hide");
// The stored words of the view box's entries, in order.
const QStringList viewWords{QStringLiteral("month"), QStringLiteral("week"), QStringLiteral("day"), QStringLiteral("agenda")};

// Entry 0 is the fixed word Default. Entries 1 to 7 run Sunday to Saturday, because QLocale
// numbers Sunday as 7 and Monday to Saturday as 1 to 6. So a stored index of 1 means Sunday and 2
// means Monday. The names come from the default locale at the moment the panel is built.
QStringList weekdayEntries() {
    const QLocale locale;
    QStringList entries{QStringLiteral("Default"), locale.dayName(7, QLocale::LongFormat)}; // Sunday first
    for (int day = 1; day <= 6; ++day) entries << locale.dayName(day, QLocale::LongFormat);
    return entries;
}
} // namespace

CalendarViewPanel::CalendarViewPanel(QWidget* parent) : PreferencesPanel(parent) {
    setSectionTitle(text("preferences.view.calendar"));
    QLabel* firstDayOfWeekLbl = smallLabel(text("preferences.view.calendar.first_day_of_week"), this);
    QLabel* calendarViewLbl = smallLabel(text("preferences.view.calendar.calendar_view"), this);
    QLabel* showWeekNumbersLbl = smallLabel(text("preferences.view.calendar.week_numbers"), this);
    QLabel* viewsLbl = smallLabel(text("preferences.view.calendar.windows"), this);
    firstDayOfWeekCbx_ = new RvAutoCompletionComboBox(weekdayEntries(), this);
    calendarViewCbx_ = new RvAutoCompletionComboBox({text("preferences.view.calendar.calendar_view.month"), text("preferences.view.calendar.calendar_view.week"),
                                                     text("preferences.view.calendar.calendar_view.day"), text("preferences.view.calendar.calendar_view.agenda")},
                                                    this);
    // Both boxes are non-editable lists, so the stored value is an index or a word taken from a
    // fixed position, never typed text.
    for (RvAutoCompletionComboBox* box : {firstDayOfWeekCbx_, calendarViewCbx_}) {
        box->setEditable(false);
        box->setFixedWidth(100);
        box->setCurrentIndex(0);
    }
    // The radio buttons share a QButtonGroup, which is exclusive by default, so checking one
    // unchecks the other.
    auto* weeks = new JXButtonPanel(this);
    weeks->setFixedSize(150, 22);
    showWeeksRdBtn_ = new QRadioButton(text("preferences.view.calendar.week_numbers.show"), weeks);
    hideWeeksRdBtn_ = new QRadioButton(text("preferences.view.calendar.week_numbers.hide"), weeks);
    auto* group = new QButtonGroup(this);
    group->addButton(showWeeksRdBtn_);
    group->addButton(hideWeeksRdBtn_);
    auto* weekRow = new QHBoxLayout(weeks);
    weekRow->setContentsMargins(0, 0, 0, 0);
    weekRow->setSpacing(HGAP);
    weekRow->addWidget(showWeeksRdBtn_);
    weekRow->addWidget(hideWeeksRdBtn_);
    weekRow->addStretch();
    dateCbx_ = new QCheckBox(text("pane.date"), this);
    messageCbx_ = new QCheckBox(text("pane.message_log"), this);
    auto* panes = new QHBoxLayout();
    panes->setSpacing(HGAP);
    panes->addWidget(dateCbx_);
    panes->addWidget(messageCbx_);
    panes->addStretch();

    auto* grid = new QGridLayout(this);
    // The top margin leaves room for the section title label plus one VGAP, so the first row
    // starts below the title.
    grid->setContentsMargins(PANEL_INTERNAL_GAP, headerLbl_->sizeHint().height() + VGAP, 5, 0);
    grid->setHorizontalSpacing(HGAP);
    grid->setVerticalSpacing(COMPONENT_GAP);
    grid->addWidget(firstDayOfWeekLbl, 0, 0, Qt::AlignTop);
    grid->addWidget(firstDayOfWeekCbx_, 0, 1, Qt::AlignLeft);
    grid->addWidget(calendarViewLbl, 1, 0, Qt::AlignTop);
    grid->addWidget(calendarViewCbx_, 1, 1, Qt::AlignLeft);
    grid->addWidget(showWeekNumbersLbl, 2, 0, Qt::AlignTop);
    grid->addWidget(weeks, 2, 1, Qt::AlignLeft);
    grid->addWidget(viewsLbl, 3, 0, Qt::AlignTop);
    grid->addLayout(panes, 3, 1);
    // Column 1 and the empty row 4 absorb spare space, keeping the four rows packed at the top
    // left.
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(4, 1);
}

QList<QWidget*> CalendarViewPanel::getComponentList() const {
    return {calendarViewCbx_, dateCbx_, firstDayOfWeekCbx_, hideWeeksRdBtn_, messageCbx_, showWeeksRdBtn_};
}

QMap<QString, QString> CalendarViewPanel::getValues() const {
    // An index outside viewWords, such as -1 for a box with nothing selected, is stored as an
    // empty word.
    const int view = calendarViewCbx_->currentIndex();
    // Week numbers are stored as show only while the show button is checked. With neither button
    // checked, the stored value is hide.
    return {{FIRST_DAY, QString::number(firstDayOfWeekCbx_->currentIndex())},
            {VIEW, view >= 0 && view < viewWords.size() ? viewWords[view] : QStringLiteral("")},
            {WEEK_HEADER, showWeeksRdBtn_->isChecked() ? SHOW : HIDE},
            {DATE_PANE, dateCbx_->isChecked() ? SHOW : HIDE},
            {MESSAGE_PANE, messageCbx_->isChecked() ? SHOW : HIDE}};
}

void CalendarViewPanel::setValues(const QMap<QString, QString>& values) {
    bool ok = false;
    const int firstDay = values.value(FIRST_DAY).toInt(&ok);
    // A day the box does not offer counts as "Default", as an unreadable one does.
    firstDayOfWeekCbx_->setCurrentIndex(ok && firstDay >= 0 && firstDay < firstDayOfWeekCbx_->count() ? firstDay : 0);
    // A missing view key falls back to the first word, month, which gives index 0. An unknown word
    // gives -1 and leaves the box on whatever it showed before.
    const int view = viewWords.indexOf(values.value(VIEW, viewWords.first()));
    if (view >= 0) calendarViewCbx_->setCurrentIndex(view);
    // Only a present value other than show selects hide. A missing key shows week numbers.
    const auto weekHeader = values.constFind(WEEK_HEADER);
    (weekHeader != values.cend() && *weekHeader != SHOW ? hideWeeksRdBtn_ : showWeeksRdBtn_)->setChecked(true);
    // A missing pane key reads as an empty string, which is not show, so that pane is hidden.
    dateCbx_->setChecked(values.value(DATE_PANE) == SHOW);
    messageCbx_->setChecked(values.value(MESSAGE_PANE) == SHOW);
}

} // namespace brelvo
