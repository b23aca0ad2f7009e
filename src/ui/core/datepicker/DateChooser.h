#pragma once

#include <QDateTime>
#include <QIcon>
#include <QVariant>
#include <QWidget>
#include <optional>

class QFrame;
class QPushButton;

namespace brelvo {

class CalendarPicker;
class TextFieldDateEditor;

// A compact date field: a date editor with a calendar button beside it that opens a
// month picker in a pop-up. Picking a day closes the pop-up and sets the date at
// 00:00; changing the month or year keeps it open. Reports "date" whenever a day is
// picked or the editor accepts a typed date.
class DateChooser : public QWidget {
    Q_OBJECT
public:
    explicit DateChooser(QWidget* parent = nullptr);

    std::optional<QDateTime> getDate();
    // Shows the day of `date` at 00:00:00.000 without notification.
    void setDate(const QDateTime& date);
    // The editor's date, or none.
    std::optional<QDateTime> getCalendar();
    // Gives the value to the picker and the editor without notification; none empties
    // the field.
    void setCalendar(const std::optional<QDateTime>& calendar);

    QString getDateFormatString() const;
    void setDateFormatString(const QString& pattern);
    TextFieldDateEditor* getDateEditor() const { return dateEditor_; }
    CalendarPicker* getJCalendar() const { return jcalendar_; }
    QPushButton* getCalendarButton() const { return calendarButton_; }
    void setIcon(const QIcon& icon);
    void setLocale(const QLocale& locale);
    // No visible effect; kept for callers that tidy their choosers.
    void cleanup() {}

    // The calendar button's command: opens the pop-up on the editor's date (or today).
    void actionPerformed();
    bool isPopupVisible() const;
    QWidget* popup() const;

    QSize sizeHint() const override { return {105, 21}; }

    // A window titled "JDateChooser" showing one chooser, for trying it out by hand.
    static QWidget* createDemoWindow();

signals:
    // "date": old value 0, new value the editor's date.
    void propertyChange(const QString& name, const QVariant& oldValue, const QVariant& newValue);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pickerChanged(const QString& name);
    void fireDate();

    TextFieldDateEditor* dateEditor_ = nullptr;
    QPushButton* calendarButton_ = nullptr;
    QIcon icon_;
    CalendarPicker* jcalendar_ = nullptr;
    QFrame* popup_ = nullptr;
    bool isInitialized_ = false;
};

} // namespace brelvo
