/*
 * Builds a time-of-day panel whose value lives in `calendar_`, a date-time cut down to hour and
 * minute. `setTime` pushes a value into the boxes with `fireAction_` cleared, so nothing is
 * reported. User actions go through `actionPerformed`, which reads the boxes back into `calendar_`
 * and emits `propertyChange`. The minute box, its editor and its list view are filtered here.
 * Opening the list or typing any key but Enter re-arms `minutesReported_`, so one Enter that both
 * activates the box and presses return is reported once. Leaving the editor stores the checked
 * minutes silently.
 */
#include "ui/core/datepicker/TimeChooser.h"

#include "ui/core/datepicker/TextLengthLimiter.h"

#include "core/business/BConfiguration.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "core/util/Validator.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPushButton>
#include <QVBoxLayout>

namespace brelvo {

namespace {
// Minute text is at most two characters, enough for 00 to 59.
constexpr int LIMIT = 2;
// The twelve five-minute choices of the list; other minutes can still be typed into the editor.
const QStringList minutes = {QStringLiteral("00"), QStringLiteral("05"), QStringLiteral("10"), QStringLiteral("15"),
                             QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("30"), QStringLiteral("35"),
                             QStringLiteral("40"), QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("55")};
} // namespace

TimeChooser::TimeChooser(QWidget* parent) : QWidget(parent) { build(QDateTime()); }

TimeChooser::TimeChooser(const QDateTime& start, QWidget* parent) : QWidget(parent) { build(start); }

void TimeChooser::build(const QDateTime& start) {
    if (start.isValid()) {
        calendar_ = start;
    } else {
        // Without a valid start, the chooser opens at the next full hour: 14:37 now becomes 15:37,
        // then 15:00.
        calendar_ = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone()).addSecs(3600);
        calendar_.setTime(QTime(calendar_.time().hour(), 0));
    }
    // Seconds and milliseconds are dropped, so the value carries only hour and minute.
    calendar_.setTime(QTime(calendar_.time().hour(), calendar_.time().minute()));
    is24HourFormat_ = DateUtils::isTimeIn24HourFormat();

    ContentPanel::apply(this);

    hourCbx_ = new QComboBox(this);
    if (is24HourFormat_) {
        for (int h = 0; h < 24; ++h) hourCbx_->addItem(QString::number(h));
    } else {
        // 12-hour lists start with "12" so that the index equals hour % 12. Index 0 stands for 12
        // AM or 12 PM, and index 5 for 5.
        hourCbx_->addItem(QStringLiteral("12"));
        for (int h = 1; h < 12; ++h) hourCbx_->addItem(QString::number(h));
    }
    minuteCbx_ = new QComboBox(this);
    minuteCbx_->setEditable(true);
    // Typed minutes are read from the editor text and never added to the list.
    minuteCbx_->setInsertPolicy(QComboBox::NoInsert);
    minuteCbx_->addItems(minutes);
    minuteCbx_->setCompleter(nullptr);
    minuteCbx_->installEventFilter(this);
    minuteCbx_->lineEdit()->installEventFilter(this);
    // The limiter is parented to the editor and lives as long as it does.
    new TextLengthLimiter(minuteCbx_->lineEdit(), LIMIT);
    for (QComboBox* box : {hourCbx_, minuteCbx_}) {
        box->setMinimumSize(40, 20);
        box->setFixedSize(40, 20);
    }

    amPmField_ = new QLineEdit(this);
    amPmField_->setFont(RvFont(RvFont::Point11).font());
    // The field takes no focus; it changes only through the switch or `setTime`.
    amPmField_->setFocusPolicy(Qt::NoFocus);
    auto* completer = new QCompleter(QStringList{QStringLiteral("AM"), QStringLiteral("PM")}, amPmField_);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    amPmField_->setCompleter(completer);
    ampmIcon_ = IconFactory(IconFactory::AMPM).getIcon();
    amPmButton_ = new QPushButton(this);
    amPmButton_->setIcon(ampmIcon_);
    amPmButton_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("datepicker.ampm.tooltip")));

    // `setTime` clears `fireAction_` while it fills the boxes, so the first fill reports nothing.
    setTime(calendar_);

    connect(hourCbx_, &QComboBox::activated, this, [this] { actionPerformed(QStringLiteral("SET_HOUR")); });
    // Enter in the editor can also activate the box: one command per Enter.
    connect(minuteCbx_, &QComboBox::activated, this, [this] {
        if (minutesReported_) return;
        minutesReported_ = true;
        actionPerformed(QStringLiteral("SET_MINUTES"));
    });
    minuteCbx_->view()->installEventFilter(this); // opening the list starts a new choice
    connect(minuteCbx_->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (minutesReported_) return;
        minutesReported_ = true; // until the next key
        actionPerformed(QStringLiteral("SET_MINUTES"));
    });
    connect(amPmButton_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("SET_AMPM")); });
    fireAction_ = true;

    auto* layout = new ExplicitLayout(this);
    layout->addWidget(hourCbx_, {[](const QRect& a) { return QRect(a.left(), a.top(), 40, 20); }, nullptr});
    layout->addWidget(minuteCbx_, {[](const QRect& a) { return QRect(a.left() + 40 + HGAP, a.top(), 40, 20); }, nullptr});
    if (is24HourFormat_) {
        amPmField_->hide();
        amPmButton_->hide();
    } else {
        // The field starts after two 40-pixel boxes, each followed by the 2-pixel gap: x = left +
        // 84.
        layout->addWidget(amPmField_, {[](const QRect& a) { return QRect(a.left() + 2 * (40 + HGAP), a.top(), 23, 20); }, nullptr});
        // The switch stands two and a half pixels right of the field; whole pixels round down.
        layout->addWidget(amPmButton_, {[](const QRect& a) { return QRect(a.left() + 2 * (40 + HGAP) + 23 + 2, a.top(), 20, 20); }, nullptr});
    }
}

void TimeChooser::setEnabled(bool enabled) {
    // Switches the four inner widgets only; the panel widget itself keeps its enabled state.
    for (QWidget* w : std::initializer_list<QWidget*>{hourCbx_, minuteCbx_, amPmField_, amPmButton_}) w->setEnabled(enabled);
}

void TimeChooser::setHourMinute(int hour, int minute) {
    // Keeps the date part and replaces the time with hour:minute:00.
    calendar_.setTime(QTime(hour, minute));
}

void TimeChooser::setTime(const QDateTime& time) {
    fireAction_ = false;
    const int hour = time.time().hour();
    if (is24HourFormat_) {
        hourCbx_->setCurrentIndex(hour);
    } else {
        // 12-hour example: 15:07 selects index 3 ("3") and PM; 00:30 selects index 0 ("12") and
        // AM.
        hourCbx_->setCurrentIndex(hour % 12);
        amPmField_->setText(hour >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
    }
    // Minutes are shown zero-padded, so 7 becomes "07", even when they are not one of the
    // five-minute choices.
    minuteCbx_->lineEdit()->setText(QStringLiteral("%1").arg(time.time().minute(), 2, 10, QLatin1Char('0')));
    setHourMinute(hour, time.time().minute());
    fireAction_ = true;
}

int TimeChooser::checkedMinutes() {
    QString text = minuteCbx_->lineEdit()->text();
    // Text the validator does not accept as minutes becomes "00" in the editor as well as in the
    // result.
    if (!Validator::isValid(text, TokenType::MINUTES)) {
        text = QStringLiteral("00");
        minuteCbx_->lineEdit()->setText(text);
    }
    return text.toInt();
}

void TimeChooser::actionPerformed(const QString& command) {
    // Nothing is reported while `setTime` or a focus-out is filling the boxes.
    if (!fireAction_) return;
    if (command == QLatin1String("SET_HOUR")) {
        // Here the minute is read raw from the editor, without `checkedMinutes`.
        const int minute = minuteCbx_->lineEdit()->text().toInt();
        int reported;
        if (is24HourFormat_) {
            reported = hourCbx_->currentText().toInt();
            setHourMinute(reported, minute);
        } else {
            // In 12-hour mode the index is the hour mod 12, and PM adds 12. Index 3 with PM stores
            // 15, and the event reports 3.
            reported = hourCbx_->currentIndex();
            setHourMinute(reported + (amPmField_->text() == QLatin1String("AM") ? 0 : 12), minute);
        }
        emit propertyChange(QStringLiteral("hour"), -1, reported);
    } else if (command == QLatin1String("SET_MINUTES")) {
        const int minute = checkedMinutes();
        setHourMinute(calendar_.time().hour(), minute);
        emit propertyChange(QStringLiteral("minutes"), -1, minute);
    } else if (command == QLatin1String("SET_AMPM")) {
        // The switch flips the field while the hour keeps its mod-12 part and gains or loses 12.
        // For example, 09:20 becomes 21:20, and the event reports 1 for PM or 0 for AM.
        const bool toPm = amPmField_->text() == QLatin1String("AM");
        amPmField_->setText(toPm ? QStringLiteral("PM") : QStringLiteral("AM"));
        setHourMinute(calendar_.time().hour() % 12 + (toPm ? 12 : 0), calendar_.time().minute());
        emit propertyChange(QStringLiteral("ampm"), -1, toPm ? 1 : 0);
    }
}

bool TimeChooser::eventFilter(QObject* watched, QEvent* event) {
    QLineEdit* editor = minuteCbx_ ? minuteCbx_->lineEdit() : nullptr;
    // Showing the minute list starts a new choice, so the next activation is reported.
    if (minuteCbx_ && watched == minuteCbx_->view() && event->type() == QEvent::Show) minutesReported_ = false;
    // Focusing the box selects its text so that a typed minute replaces it.
    if (watched == minuteCbx_ && event->type() == QEvent::FocusIn) editor->selectAll();
    if ((watched == minuteCbx_ || watched == editor) && event->type() == QEvent::FocusOut) {
        // Holds the earlier `fireAction_` value, which is put back after the silent update.
        const bool quiet = fireAction_;
        fireAction_ = false;
        // Leaving the minute box stores the checked minutes without a property change and closes
        // the list.
        setHourMinute(calendar_.time().hour(), checkedMinutes());
        fireAction_ = quiet;
        minuteCbx_->hidePopup();
    }
    if (watched == editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Any key but Enter re-arms reporting. Enter keeps the flag, so `activated` and
        // `returnPressed` from one press report once.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) minutesReported_ = false;
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* TimeChooser::createDemoWindow() {
    // The window has no parent; the caller owns it and must show it.
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("TimeChooser"));
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new TimeChooser(window));
    return window;
}

} // namespace brelvo
