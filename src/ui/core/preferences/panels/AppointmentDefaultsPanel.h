#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

#include <memory>

namespace brelvo {

class BrCalendar;
class RvAutoCompletionComboBox;

// The defaults of a new event: its length, its reminder and the calendar it goes to.
// The calendars come from the time-space manager, read once when the page is built.
class AppointmentDefaultsPanel : public PreferencesPanel {
    Q_OBJECT
public:
    // An entry of the default-calendar box: a calendar, or the "no calendar" entry.
    class CalendarListObject {
    public:
        explicit CalendarListObject(std::shared_ptr<BrCalendar> calendar);
        explicit CalendarListObject(const QString& text);

        QString toString() const { return calName_; }
        const std::shared_ptr<BrCalendar>& getCalendar() const { return cal_; }
        // "-1" without a calendar, else the calendar's key in decimal.
        QString getKeyValue() const;
        // True when the entry's calendar is the same calendar in the model's sense.
        bool equals(const BrCalendar& calendar) const;

    private:
        std::shared_ptr<BrCalendar> cal_;
        QString calName_;
    };

    explicit AppointmentDefaultsPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::EVENT; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;

    RvAutoCompletionComboBox* lengthBox() const { return appointmentLengthCbx_; }
    RvAutoCompletionComboBox* reminderTimeBox() const { return reminderTimeCbx_; }
    RvAutoCompletionComboBox* defaultCalendarBox() const { return defaultCalCbx_; }
    const QList<CalendarListObject>& calendarEntries() const { return entries_; }

private:
    RvAutoCompletionComboBox* appointmentLengthCbx_;
    RvAutoCompletionComboBox* reminderTimeCbx_;
    RvAutoCompletionComboBox* defaultCalCbx_;
    QList<CalendarListObject> entries_;
};

} // namespace brelvo
