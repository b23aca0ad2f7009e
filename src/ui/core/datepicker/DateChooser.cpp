/*
 * Joins a text date editor, a calendar button and a pop-up frame holding a CalendarPicker. The
 * button opens the pop-up on the editor's date. A day picked in the pop-up closes it, writes that
 * day at midnight into the editor and emits "date". A "date" change from the editor is re-emitted
 * the same way, while setDate and setCalendar write the editor with notification off. An event
 * filter on the editor hides the pop-up when the editor gains focus.
 */
#include "ui/core/datepicker/DateChooser.h"

#include "core/business/BConfiguration.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/datepicker/CalendarPicker.h"
#include "ui/core/datepicker/DatePickerColors.h"
#include "ui/core/datepicker/TextFieldDateEditor.h"
#include "ui/core/utilities/ExplicitLayout.h"

#include <QEvent>
#include <QFrame>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace brelvo {

namespace {

// The button is a 21-pixel square kept 5 pixels to the right of the editor.
constexpr int BUTTON_SIZE = 21;
constexpr int GAP = 5;

// None becomes an invalid QDateTime, so listeners always receive a QDateTime-typed value.
QVariant asVariant(const std::optional<QDateTime>& date) { return date ? QVariant(*date) : QVariant(QDateTime()); }

} // namespace

DateChooser::DateChooser(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("JDateChooser"));
    dateEditor_ = new TextFieldDateEditor(this);
    connect(dateEditor_, &TextFieldDateEditor::propertyChange, this, [this](const QString& name, const QVariant&, const QVariant&) {
        if (name == QLatin1String("date")) fireDate();
    });
    dateEditor_->setDateFormatString(QString());
    setDate(QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone()));

    // The picker starts on the date set just above; adding it to the pop-up's layout below makes
    // the pop-up its parent.
    jcalendar_ = new CalendarPicker(dateEditor_->getDate().value_or(QDateTime()));
    connect(jcalendar_, &CalendarPicker::propertyChange, this,
            [this](const QString& name, const QVariant&, const QVariant&) { pickerChanged(name); });
    // As a Qt::Popup the frame is its own top-level window, and Qt closes it on a click outside
    // it.
    popup_ = new QFrame(this, Qt::Popup);
    popup_->setFrameShape(QFrame::Box);
    auto* popupLayout = new QVBoxLayout(popup_);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    popupLayout->addWidget(jcalendar_);

    icon_ = IconFactory(IconFactory::DATE_CHOOSER).getIcon();
    calendarButton_ = new QPushButton(this);
    calendarButton_->setIcon(icon_);
    calendarButton_->setFocusPolicy(Qt::NoFocus);
    calendarButton_->setContentsMargins(0, 0, 0, 0);
    calendarButton_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("datepicker.calendar.tooltip")));
    connect(calendarButton_, &QPushButton::clicked, this, &DateChooser::actionPerformed);

    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, DatePickerColors::background());
    setPalette(p);

    auto* layout = new ExplicitLayout(this);
    // The editor gets the width minus button and gap, never below zero: 105 wide leaves 79.
    layout->addWidget(dateEditor_, {[](const QRect& a) {
                          return QRect(a.left(), a.top(), std::max(0, a.width() - BUTTON_SIZE - GAP), a.height());
                      }, nullptr});
    // The button starts after the editor and the gap (x 84 of 105), and its height is capped at
    // 21.
    layout->addWidget(calendarButton_, {[](const QRect& a) {
                          return QRect(a.left() + std::max(0, a.width() - BUTTON_SIZE - GAP) + GAP, a.top(), BUTTON_SIZE,
                                       std::min(a.height(), BUTTON_SIZE));
                      }, nullptr});
    dateEditor_->installEventFilter(this);
    isInitialized_ = true;
}

std::optional<QDateTime> DateChooser::getDate() { return dateEditor_->getDate(); }

void DateChooser::setDate(const QDateTime& date) {
    if (!date.isValid()) return;
    QDateTime day = date;
    // The time is zeroed so the editor holds only the day.
    day.setTime(QTime(0, 0));
    dateEditor_->setDate(day, false);
    if (parentWidget()) parentWidget()->updateGeometry();
}

std::optional<QDateTime> DateChooser::getCalendar() { return dateEditor_->getDate(); }

void DateChooser::setCalendar(const std::optional<QDateTime>& calendar) {
    // None or an invalid value empties the editor and leaves the picker on its last date.
    if (!calendar || !calendar->isValid()) {
        dateEditor_->setDate(std::nullopt, false);
        return;
    }
    jcalendar_->setCalendar(*calendar, true);
    dateEditor_->setDate(*calendar, false);
}

QString DateChooser::getDateFormatString() const { return dateEditor_->getDateFormatString(); }

void DateChooser::setDateFormatString(const QString& pattern) { dateEditor_->setDateFormatString(pattern); }

void DateChooser::setIcon(const QIcon& icon) {
    icon_ = icon;
    calendarButton_->setIcon(icon);
}

void DateChooser::setLocale(const QLocale& locale) {
    QWidget::setLocale(locale);
    dateEditor_->setLocale(locale);
    jcalendar_->setLocale(locale);
}

void DateChooser::actionPerformed() {
    // The pop-up's corner is just below the button and 210 pixels left of it, turned into screen
    // coordinates by mapToGlobal further down.
    const QPoint at(calendarButton_->x() - 210, calendarButton_->y() + calendarButton_->height());
    // The current time is used when the editor has no date.
    QDateTime value = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone());
    if (const std::optional<QDateTime> date = dateEditor_->getDate()) value = *date;
    jcalendar_->setCalendar(value, true);
    // The frame is sized to the picker before it is moved and shown.
    popup_->adjustSize();
    popup_->move(mapToGlobal(at));
    popup_->show();
}

bool DateChooser::isPopupVisible() const { return popup_->isVisible(); }

QWidget* DateChooser::popup() const { return popup_; }

void DateChooser::pickerChanged(const QString& name) {
    // A new month or year only redraws the picker; the pop-up stays open.
    if (name != QLatin1String("day")) return;
    popup_->hide();
    // setDate writes without notification, so the fireDate call after it sends the only "date"
    // signal.
    setDate(jcalendar_->getDate());
    fireDate();
}

// The old value is always 0; the new one is the editor's date or an invalid QDateTime.
void DateChooser::fireDate() { emit propertyChange(QStringLiteral("date"), 0, asVariant(dateEditor_->getDate())); }

bool DateChooser::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dateEditor_ && event->type() == QEvent::FocusIn && popup_->isVisible())
        QTimer::singleShot(0, popup_, [popup = popup_] { popup->hide(); });
    // The event is never consumed; it always goes on to the base class.
    return QWidget::eventFilter(watched, event);
}

QWidget* DateChooser::createDemoWindow() {
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("JDateChooser"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new DateChooser(window));
    return window;
}

} // namespace brelvo
