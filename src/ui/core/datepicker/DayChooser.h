#pragma once

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QPushButton>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;

namespace brelvo {

// The day grid of one month: a weekday header row, six rows of day buttons and an
// optional column of week numbers. A click on a day selects it and reports "day",
// also when that day was selected already. Today and the selected day are marked with
// borders; the first day of the week follows the default locale.
class DayChooser : public QWidget {
    Q_OBJECT
public:
    // How a cell is framed: an outer line, optionally an inner line inside it, and a
    // background (invalid: the grid's own).
    struct CellLook {
        int outerWidth = 0;
        QColor outer;
        int innerWidth = 0;
        QColor inner;
        QColor background;
        bool operator==(const CellLook&) const = default;
    };

    // A header or week-number cell: it never takes focus and never reacts to the mouse.
    class DecoratorButton : public QPushButton {
    public:
        DecoratorButton(DayChooser* chooser, QWidget* parent);

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        DayChooser* chooser_;
    };

    // A day cell: its text and the frame of its CellLook.
    class DayButton : public QPushButton {
    public:
        explicit DayButton(QWidget* parent);
        const CellLook& look() const { return look_; }
        void setLook(const CellLook& look);

    protected:
        void paintEvent(QPaintEvent* event) override;

    private:
        CellLook look_;
    };

    static constexpr int CELLS = 49;
    static constexpr int FIRST_DAY_CELL = 7;

    explicit DayChooser(bool weekOfYearVisible = false, QWidget* parent = nullptr);

    int getDay() const { return day_; }
    // Selects a day of the month shown (clamped to 1 .. the month's length) without
    // notifying anyone.
    void setDay(int day);
    // Shows the month of `calendar`; the selection follows the chosen day number.
    void setCalendar(const QDateTime& calendar);
    const QDateTime& getCalendar() const { return calendar_; }
    QWidget* getDayPanel() const { return dayPanel_; }

    bool isWeekOfYearVisible() const { return weekOfYearVisible_; }
    void setWeekOfYearVisible(bool visible);
    bool isDecorationBackgroundVisible() const { return decorationBackgroundVisible_; }
    void setDecorationBackgroundVisible(bool visible);

    // The command of a day button: selects the day the button shows and fires "day".
    void actionPerformed(QAbstractButton* source);

    QPushButton* cell(int index) const { return days_.at(index); }
    QPushButton* weekCell(int index) const { return weeks_.at(index); }
    QPushButton* selectedDayButton() const { return selectedDay_; }
    QPushButton* todayButton() const { return todayBtn_; }
    // The frame of a day cell (7 .. 48).
    CellLook lookOf(int index) const;
    QColor decorationColor() const { return decorationColor_; }

    // The week of the year of `date` for weeks that begin on `firstDay` and a first week
    // that holds at least `minimalDays` days of the new year.
    static int weekOfYear(const QDate& date, Qt::DayOfWeek firstDay, int minimalDays);
    // The locale's rule: four days when weeks start on Monday (ISO), else one.
    static int minimalDaysInFirstWeek(const QLocale& locale);

    // A window titled "JDayChooser" showing one chooser, for trying it out by hand.
    static QWidget* createDemoWindow();

signals:
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);

protected:
    virtual void init();
    virtual void drawDays();
    virtual void drawWeeks();
    virtual void initDecorations();

private:
    void drawDayNames();
    void markSelected(DayButton* button);
    void unmarkSelected();
    CellLook todayLook() const;
    DayButton* dayButton(int index) const;

    QList<QPushButton*> days_;
    QList<QPushButton*> weeks_;
    QWidget* dayPanel_ = nullptr;
    QWidget* weekPanel_ = nullptr;
    QHBoxLayout* layout_ = nullptr;
    QButtonGroup* group_ = nullptr;
    int day_ = 1;
    DayButton* selectedDay_ = nullptr;
    DayButton* todayBtn_ = nullptr;
    QDateTime calendar_;
    QDateTime today_;
    QLocale locale_;
    QStringList dayNames_;
    bool weekOfYearVisible_ = false;
    bool decorationBackgroundVisible_ = true;
    bool initialized_ = false;

    QColor selectedColor_, todayBorderColor_, todayBackgroundColor_, sundayForeground_, weekdayForeground_;
    QColor decorationColor_{210, 228, 238};
    QColor weekNumberColor_{100, 100, 100};
};

} // namespace brelvo
