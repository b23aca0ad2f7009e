/*
 * Declares an Application page holding only the start-up section. CalendarGeneralPreferencesPanel
 * adds a time-format section above the same kind of section.
 */
#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

namespace brelvo {

class StartupPanel;

// The "Application" page: the start-up options under the page's header.
class GeneralPreferencesPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit GeneralPreferencesPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override { return components_; }
    PreferenceType getPreferenceType() const override { return PreferenceType::GENERAL; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;
    StartupPanel* startupPanel() const { return startupPanel_; }

protected:
    void layoutPanel() override;

private:
    StartupPanel* startupPanel_;
    QList<QWidget*> components_;
};

} // namespace brelvo
