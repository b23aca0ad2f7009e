#pragma once

#include <QDateTime>
#include <QIcon>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace brelvo {

class KeyListener;

// A small panel for a time of day: an hour box, an editable minute box in five-minute
// steps and, for 12-hour times, an AM/PM field with a switch. Every change the user
// makes is reported as a property change ("hour", "minutes", "ampm").
class TimeChooser : public QWidget {
    Q_OBJECT
public:
    static constexpr int HGAP = 2;

    explicit TimeChooser(QWidget* parent = nullptr);
    explicit TimeChooser(const QDateTime& start, QWidget* parent = nullptr);

    // The chooser's own value.
    const QDateTime& getTime() const { return calendar_; }
    // Shows the hour and minute of `time` and takes them over, without notification.
    void setTime(const QDateTime& time);
    void setEnabled(bool enabled);
    bool is24HourFormat() const { return is24HourFormat_; }

    QComboBox* hourBox() const { return hourCbx_; }
    QComboBox* minuteBox() const { return minuteCbx_; }
    QLineEdit* amPmField() const { return amPmField_; }
    QPushButton* amPmButton() const { return amPmButton_; }
    QSize sizeHint() const override { return {140, 22}; }

    // A window titled "TimeChooser" showing one chooser, for trying it out by hand.
    static QWidget* createDemoWindow();

    // The commands of the boxes and the switch.
    void actionPerformed(const QString& command);

signals:
    // "hour", "minutes" or "ampm"; the old value is always -1.
    void propertyChange(const QString& name, int oldValue, int newValue);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build(const QDateTime& start);
    // The minute box's text, "00" when it is not a minute.
    int checkedMinutes();
    void setHourMinute(int hour, int minute);

    QDateTime calendar_;
    QComboBox* hourCbx_ = nullptr;
    QComboBox* minuteCbx_ = nullptr;
    QLineEdit* amPmField_ = nullptr;
    QPushButton* amPmButton_ = nullptr;
    QIcon ampmIcon_;
    bool is24HourFormat_ = true;
    bool fireAction_ = false;
    bool minutesReported_ = false;
};

} // namespace brelvo
