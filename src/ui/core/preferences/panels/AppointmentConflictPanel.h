#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

class QCheckBox;

namespace brelvo {

// Whether the time-conflict question is asked, and whether also for events in the past.
class AppointmentConflictPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit AppointmentConflictPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::EVENT; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;

    QCheckBox* timeConflictCheckBox() const { return timeConflictChk_; }
    QCheckBox* timeConflictPastCheckBox() const { return timeConflictPastChk_; }

private:
    QCheckBox* timeConflictChk_;
    QCheckBox* timeConflictPastChk_;
};

} // namespace brelvo
