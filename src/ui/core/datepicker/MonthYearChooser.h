#pragma once

#include <QFont>
#include <QLocale>
#include <QStringList>
#include <QVariant>
#include <QWidget>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace brelvo {

// The header of a month view: the month and the year, either as bold labels that open
// a menu on a click or as two combo boxes, between a previous-month and a next-month
// arrow. Reports "month" (0 to 11) and "year"; the arrows wrap the year but report
// "month" only.
class MonthYearChooser : public QWidget {
    Q_OBJECT
public:
    explicit MonthYearChooser(bool useLabels = true, QWidget* parent = nullptr);

    int getMonth() const { return month_; }
    int getYear() const { return year_; }
    // Store and show the value without notifying anyone.
    void setMonth(int month);
    void setYear(int year);

    bool isPopupVisible() const;
    void setArrowButtonsVisible(bool visible);
    bool usesLabels() const { return useLabels_; }

    // "SET_MONTH_<n>", "SET_YEAR_<y>", "SET_MONTH", "SET_YEAR", "PREV_MONTH", "NEXT_MONTH".
    void actionPerformed(const QString& command);

    QLabel* monthLabel() const { return monthLabel_; }
    QLabel* yearLabel() const { return yearLabel_; }
    QMenu* monthMenu() const { return monthMenu_; }
    QMenu* yearMenu() const { return yearMenu_; }
    QComboBox* monthBox() const { return monthCbx_; }
    QComboBox* yearBox() const { return yearCbx_; }
    QPushButton* previousButton() const { return prevBtn_; }
    QPushButton* nextButton() const { return nextBtn_; }

    QSize sizeHint() const override;

    static const QFont& plainFont();
    static const QFont& boldFont();

signals:
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);
    // Either menu is about to open or has closed.
    void popupMenuWillBecomeVisible();
    void popupMenuWillBecomeInvisible();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLabels(int currentYear);
    void buildCombos(int currentYear);

    int month_ = 0;
    int year_ = 0;
    QLocale locale_;
    QStringList monthNames_;
    bool useLabels_ = true;
    bool inChange_ = false;
    QLabel* monthLabel_ = nullptr;
    QLabel* yearLabel_ = nullptr;
    QMenu* monthMenu_ = nullptr;
    QMenu* yearMenu_ = nullptr;
    QComboBox* monthCbx_ = nullptr;
    QComboBox* yearCbx_ = nullptr;
    QPushButton* prevBtn_ = nullptr;
    QPushButton* nextBtn_ = nullptr;
};

} // namespace brelvo
