#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

class QCheckBox;
class QRadioButton;

namespace brelvo {

class RvAutoCompletionComboBox;

// The calendar-view section: first day of the week, the view shown at start, week
// numbers, and whether the date and message-log panes show.
class CalendarViewPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit CalendarViewPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::VIEW; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;

    RvAutoCompletionComboBox* firstDayOfWeekBox() const { return firstDayOfWeekCbx_; }
    RvAutoCompletionComboBox* calendarViewBox() const { return calendarViewCbx_; }
    QRadioButton* showWeeksButton() const { return showWeeksRdBtn_; }
    QRadioButton* hideWeeksButton() const { return hideWeeksRdBtn_; }
    QCheckBox* dateCheckBox() const { return dateCbx_; }
    QCheckBox* messageCheckBox() const { return messageCbx_; }

private:
    RvAutoCompletionComboBox* firstDayOfWeekCbx_;
    RvAutoCompletionComboBox* calendarViewCbx_;
    QRadioButton* showWeeksRdBtn_;
    QRadioButton* hideWeeksRdBtn_;
    QCheckBox* dateCbx_;
    QCheckBox* messageCbx_;
};

} // namespace brelvo
