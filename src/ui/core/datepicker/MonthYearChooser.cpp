/*
 * Builds the header of a month view and turns every user action into a command string for
 * actionPerformed. The constructor takes today's month and year from Clock in the default zone and
 * the month names from the default locale. It then creates the two arrow buttons and either bold
 * labels with pop-up menus or two combo boxes, and gives ExplicitLayout a function per child that
 * maps the layout area to that child's rectangle. actionPerformed updates month_ and year_ through
 * setMonth and setYear, which only store and show, and then emits propertyChange. inChange_ keeps
 * the combo-box signals caused by setMonth and setYear from coming back in as user choices.
 */
#include "ui/core/datepicker/MonthYearChooser.h"

#include "core/business/BConfiguration.h"
#include "core/util/Clock.h"
#include "core/util/DateUtils.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/datepicker/DatePickerColors.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/RvFont.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace brelvo {

namespace {

// Height of the whole header row: the arrow rectangles and the height from sizeHint both use it.
constexpr int ROW_HEIGHT = 20;

// The style hint lets Qt fall back to a sans-serif face when no "Dialog" family is installed.
QFont dialogFont(bool bold) {
    QFont font(QStringLiteral("Dialog"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(11);
    font.setBold(bold);
    return font;
}

} // namespace

// The function-local static is built on the first call and then shared by every chooser.
const QFont& MonthYearChooser::plainFont() {
    static const QFont font = dialogFont(false);
    return font;
}

const QFont& MonthYearChooser::boldFont() {
    static const QFont font = dialogFont(true);
    return font;
}

// month_ is zero-based, so a date in March gives 2, while monthName takes 1 to 12, hence the loop
// from 1.
MonthYearChooser::MonthYearChooser(bool useLabels, QWidget* parent) : QWidget(parent), useLabels_(useLabels) {
    locale_ = QLocale();
    for (int m = 1; m <= 12; ++m) monthNames_ << locale_.monthName(m, QLocale::LongFormat);
    const QDate today = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis(), DateUtils::defaultZone()).date();
    month_ = today.month() - 1;
    year_ = today.year();

    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, DatePickerColors::background());
    setPalette(p);

    // Each addWidget entry gets a function from the area rectangle `a` to the child's geometry, so
    // positions follow the current size of the header.
    auto* layout = new ExplicitLayout(this);
    prevBtn_ = new QPushButton(this);
    prevBtn_->setIcon(IconFactory(IconFactory::ARROW_LEFT).getIcon());
    prevBtn_->setObjectName(QStringLiteral("plainbuttonPreviousMonth"));
    prevBtn_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("datepicker.previous_month")));
    nextBtn_ = new QPushButton(this);
    nextBtn_->setIcon(IconFactory(IconFactory::ARROW_RIGHT).getIcon());
    nextBtn_->setObjectName(QStringLiteral("plainbuttonNextMonth"));
    nextBtn_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("datepicker.next_month")));
    for (QPushButton* b : {prevBtn_, nextBtn_}) {
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setContentsMargins(0, 0, 0, 0);
    }
    connect(prevBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("PREV_MONTH")); });
    connect(nextBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("NEXT_MONTH")); });

    QPushButton* prev = prevBtn_;
    QPushButton* next = nextBtn_;
    // Previous arrow sits at the top-left corner, as wide as its own size hint and one row high.
    layout->addWidget(prev, {[prev](const QRect& a) { return QRect(a.left(), a.top(), prev->sizeHint().width(), ROW_HEIGHT); }, nullptr});
    layout->addWidget(next, {[next](const QRect& a) {
                          const int w = next->sizeHint().width();
                          // a.right() + 1 is the exclusive right edge: with an area at x 0 of
                          // width 300 and a 24 px arrow, the button starts at 276.
                          return QRect(a.right() + 1 - w, a.top(), w, ROW_HEIGHT);
                      }, nullptr});

    if (useLabels_) {
        buildLabels(year_);
        QLabel* month = monthLabel_;
        QLabel* year = yearLabel_;
        layout->addWidget(month, {[prev, month](const QRect& a) {
                              const QSize s = month->sizeHint();
                              const int pw = prev->sizeHint().width();
                              // Centres the month label in the left 60% after the arrow: width
                              // 300, arrow 24, label 80 gives 24 + (180 - 24 - 80) / 2 = 62.
                              const int left = a.left() + pw + static_cast<int>((0.6 * a.width() - pw - s.width()) / 2);
                              return QRect(left, a.top() + 3, s.width(), s.height());
                          }, nullptr});
        layout->addWidget(year, {[year](const QRect& a) {
                              const QSize s = year->sizeHint();
                              // Year label starts 5 px left of the 60% mark, so at x 175 for a
                              // width of 300.
                              return QRect(a.left() + static_cast<int>(0.6 * a.width()) - 5, a.top() + 3, s.width(), s.height());
                          }, nullptr});
    } else {
        buildCombos(year_);
        layout->addWidget(monthCbx_, {[prev, next](const QRect& a) {
                              const int prevRight = prev->sizeHint().width();
                              const int nextLeft = a.width() - next->sizeHint().width();
                              // The month box (90 px), a 6 px gap and the year box (54 px) make up
                              // 150 px: arrows of 24 in a width of 300 give (276 - 24 - 150) / 2 =
                              // 51 as the month box's offset.
                              return QRect(a.left() + (nextLeft - prevRight - 150) / 2, a.top(), 90, a.height() - 1);
                          }, nullptr});
        layout->addWidget(yearCbx_, {[prev, next](const QRect& a) {
                              const int prevRight = prev->sizeHint().width();
                              const int nextLeft = a.width() - next->sizeHint().width();
                              return QRect(a.left() + (nextLeft - prevRight - 150) / 2 + 90 + 6, a.top(), 54, a.height() - 1);
                          }, nullptr});
    }
    // Fills the label texts or selects the combo entries for today; in combo mode inChange_ keeps
    // this from emitting anything.
    setMonth(month_);
    setYear(year_);
}

// Menu item fonts are set only here, so the bold entries mark the month and year current at
// construction. The year menu holds ten years: 2021 to 2030 for 2024.
void MonthYearChooser::buildLabels(int currentYear) {
    monthLabel_ = new QLabel(this);
    yearLabel_ = new QLabel(this);
    for (QLabel* label : {monthLabel_, yearLabel_}) {
        label->setFont(boldFont());
        label->setTextFormat(Qt::PlainText);
        label->installEventFilter(this);
    }
    monthMenu_ = new QMenu(this);
    for (int m = 0; m < 12; ++m) {
        QAction* item = monthMenu_->addAction(monthNames_.at(m));
        item->setFont(m == month_ ? boldFont() : plainFont());
        const QString command = QStringLiteral("SET_MONTH_%1").arg(m);
        item->setData(command);
        // Each lambda keeps its own copy of the command, so every item reports its own value.
        connect(item, &QAction::triggered, this, [this, command] { actionPerformed(command); });
    }
    yearMenu_ = new QMenu(this);
    for (int y = currentYear - 3; y <= currentYear + 6; ++y) {
        QAction* item = yearMenu_->addAction(QString::number(y));
        item->setFont(y == currentYear ? boldFont() : plainFont());
        const QString command = QStringLiteral("SET_YEAR_%1").arg(y);
        item->setData(command);
        connect(item, &QAction::triggered, this, [this, command] { actionPerformed(command); });
    }
    for (QMenu* menu : {monthMenu_, yearMenu_}) {
        // Both menus drive the same two signals, so a listener cannot tell which menu opened or
        // closed.
        connect(menu, &QMenu::aboutToShow, this, &MonthYearChooser::popupMenuWillBecomeVisible);
        connect(menu, &QMenu::aboutToHide, this, &MonthYearChooser::popupMenuWillBecomeInvisible);
    }
}

void MonthYearChooser::buildCombos(int currentYear) {
    monthCbx_ = new QComboBox(this);
    monthCbx_->addItems(monthNames_);
    monthCbx_->setFont(RvFont(RvFont::Default).font());
    yearCbx_ = new QComboBox(this);
    // The year is stored as item data so that setYear can find its entry with findData.
    for (int y = currentYear - 3; y <= currentYear + 6; ++y) yearCbx_->addItem(QString::number(y), y);
    // currentIndexChanged also fires for changes made by setMonth and setYear; actionPerformed
    // drops those while inChange_ is set.
    connect(monthCbx_, &QComboBox::currentIndexChanged, this, [this] { actionPerformed(QStringLiteral("SET_MONTH")); });
    connect(yearCbx_, &QComboBox::currentIndexChanged, this, [this] { actionPerformed(QStringLiteral("SET_YEAR")); });
}

void MonthYearChooser::setMonth(int month) {
    month_ = month;
    if (useLabels_) {
        // value() gives an empty string instead of failing for a month outside 0 to 11.
        monthLabel_->setText(monthNames_.value(month));
    } else {
        inChange_ = true;
        monthCbx_->setCurrentIndex(month);
        inChange_ = false;
    }
    // The label width may change with the text, and sizeHint depends on it.
    updateGeometry();
}

void MonthYearChooser::setYear(int year) {
    year_ = year;
    if (useLabels_) {
        yearLabel_->setText(QString::number(year));
    } else {
        // Years outside the box's range stay unselected there.
        const int index = yearCbx_->findData(year);
        if (index >= 0) {
            inChange_ = true;
            yearCbx_->setCurrentIndex(index);
            inChange_ = false;
        }
    }
    updateGeometry();
}

// The menus exist only in label mode; in combo mode both pointers stay null.
bool MonthYearChooser::isPopupVisible() const {
    return (monthMenu_ && monthMenu_->isVisible()) || (yearMenu_ && yearMenu_->isVisible());
}

void MonthYearChooser::setArrowButtonsVisible(bool visible) {
    prevBtn_->setVisible(visible);
    nextBtn_->setVisible(visible);
}

// Menu commands carry the value after their prefix; the plain combo commands read the box. The old
// value sent is always -1 for month and 0 for year, not the previous value.
void MonthYearChooser::actionPerformed(const QString& command) {
    static const QString setMonthPrefix = QStringLiteral("SET_MONTH_");
    static const QString setYearPrefix = QStringLiteral("SET_YEAR_");
    if (command.startsWith(setMonthPrefix)) {
        // A suffix that is not a number makes toInt() return 0.
        setMonth(command.mid(setMonthPrefix.size()).toInt());
        emit propertyChange(QStringLiteral("month"), -1, month_);
    } else if (command.startsWith(setYearPrefix)) {
        setYear(command.mid(setYearPrefix.size()).toInt());
        emit propertyChange(QStringLiteral("year"), 0, year_);
    } else if (command == QLatin1String("SET_MONTH")) {
        // Skips the echo of a programmatic change, and also the label mode, where there is no box.
        if (inChange_ || !monthCbx_) return;
        setMonth(monthCbx_->currentIndex());
        emit propertyChange(QStringLiteral("month"), -1, month_);
    } else if (command == QLatin1String("SET_YEAR")) {
        if (inChange_ || !yearCbx_) return;
        setYear(yearCbx_->currentData().toInt());
        emit propertyChange(QStringLiteral("year"), 0, year_);
    } else if (command == QLatin1String("PREV_MONTH")) {
        // Wraps across the year: January 2024 (0) becomes setYear(2023) and then setMonth(11);
        // only "month" is emitted, although the year changed too.
        if (month_ == 0) {
            setYear(year_ - 1);
            setMonth(11);
        } else {
            setMonth(month_ - 1);
        }
        emit propertyChange(QStringLiteral("month"), -1, month_);
    } else if (command == QLatin1String("NEXT_MONTH")) {
        // December (11) moves on to month 0 of the next year; again only "month" is reported.
        if (month_ == 11) {
            setYear(year_ + 1);
            setMonth(0);
        } else {
            setMonth(month_ + 1);
        }
        emit propertyChange(QStringLiteral("month"), -1, month_);
    }
}

// Width is the larger of the layout's hint and the sum of the arrows plus either both labels and a
// 20 px gap or the 150 + 6 px of the boxes; the height stays one row.
QSize MonthYearChooser::sizeHint() const {
    const QSize laid = layout() ? layout()->sizeHint() : QSize();
    int width = prevBtn_->sizeHint().width() + nextBtn_->sizeHint().width();
    if (useLabels_) width += monthLabel_->sizeHint().width() + yearLabel_->sizeHint().width() + 20;
    else width += 150 + 6;
    return {std::max(laid.width(), width), ROW_HEIGHT};
}

bool MonthYearChooser::eventFilter(QObject* watched, QEvent* event) {
    // Only presses on the two labels are handled; returning true consumes the press, and the menu
    // opens at the click point mapped to screen coordinates.
    if (event->type() == QEvent::MouseButtonPress && (watched == monthLabel_ || watched == yearLabel_)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QLabel* label = static_cast<QLabel*>(watched);
        QMenu* menu = watched == monthLabel_ ? monthMenu_ : yearMenu_;
        menu->popup(label->mapToGlobal(mouse->position().toPoint()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brelvo
