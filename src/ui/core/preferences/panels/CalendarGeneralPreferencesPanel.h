#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

namespace brelvo {

class StartupPanel;
class TimeFormatPanel;

// The "Application" page for a preferences dialog that also shows times: the clock and
// time-zone section above the start-up options.
class CalendarGeneralPreferencesPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit CalendarGeneralPreferencesPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override { return components_; }
    PreferenceType getPreferenceType() const override { return PreferenceType::GENERAL; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;

    TimeFormatPanel* timeFormatPanel() const { return timeFormatPanel_; }
    StartupPanel* startupPanel() const { return startupPanel_; }

protected:
    void layoutPanel() override;

private:
    TimeFormatPanel* timeFormatPanel_;
    StartupPanel* startupPanel_;
    QList<PreferencesPanel*> panels_;
    QList<QWidget*> components_;
};

} // namespace brelvo
