#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

namespace brelvo {

class AppointmentConflictPanel;
class AppointmentDefaultsPanel;
class PrePostTimePanel;

// The "Event" page: defaults of new events, time before and after them, and the
// time-conflict question. Needs the time-space manager (see its sections).
class AppointmentPreferencesPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit AppointmentPreferencesPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override { return components_; }
    PreferenceType getPreferenceType() const override { return PreferenceType::EVENT; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;

    AppointmentDefaultsPanel* getDefaultsPanel() const { return appointmentDefaultsPanel_; }
    PrePostTimePanel* prePostTimePanel() const { return prePostTimePanel_; }
    AppointmentConflictPanel* conflictPanel() const { return appointmentConflictPanel_; }

protected:
    void layoutPanel() override;

private:
    AppointmentDefaultsPanel* appointmentDefaultsPanel_;
    PrePostTimePanel* prePostTimePanel_;
    AppointmentConflictPanel* appointmentConflictPanel_;
    QList<PreferencesPanel*> panels_;
    QList<QWidget*> components_;
};

} // namespace brelvo
