/*
 * Builds the Event page from three sections: event defaults, time before and after, and conflicts.
 * It gathers the sections' components once at construction, merges their values into one map, and
 * hands any incoming map to all three. It then stacks the sections vertically with fixed heights.
 */
#include "ui/core/preferences/panels/AppointmentPreferencesPanel.h"

#include "ui/core/preferences/panels/AppointmentConflictPanel.h"
#include "ui/core/preferences/panels/AppointmentDefaultsPanel.h"
#include "ui/core/preferences/panels/PrePostTimePanel.h"

namespace brelvo {

AppointmentPreferencesPanel::AppointmentPreferencesPanel(QWidget* parent)
    : PreferencesPanel(parent),
      appointmentDefaultsPanel_(new AppointmentDefaultsPanel(this)),
      prePostTimePanel_(new PrePostTimePanel(this)),
      appointmentConflictPanel_(new AppointmentConflictPanel(this)) {
    showHeader(text("preferences.event"), text("preferences.event.description"), headerIcon(PreferenceType::EVENT));
    panels_ = {appointmentDefaultsPanel_, prePostTimePanel_, appointmentConflictPanel_};
    // The component list is copied from each section here, once. A section whose list changes
    // later is not reflected by this page's getComponentList.
    for (PreferencesPanel* panel : panels_) components_ += panel->getComponentList();
}

QMap<QString, QString> AppointmentPreferencesPanel::getValues() const {
    QMap<QString, QString> values;
    // QMap::insert of a whole map overwrites equal keys, so if two sections wrote the same key,
    // the section later in panels_ would win.
    for (PreferencesPanel* panel : panels_) values.insert(panel->getValues());
    return values;
}

void AppointmentPreferencesPanel::setValues(const QMap<QString, QString>& values) {
    for (PreferencesPanel* panel : panels_) panel->setValues(values);
}

void AppointmentPreferencesPanel::layoutPanel() {
    int y = componentTop;
    // The sections follow one another one VGAP apart: the defaults start at componentTop, the time
    // section 108 + VGAP lower, and the conflict section 108 + 80 + 2 × VGAP below componentTop.
    for (const auto& [panel, height] : {std::pair<PreferencesPanel*, int>{appointmentDefaultsPanel_, 108}, {prePostTimePanel_, 80}, {appointmentConflictPanel_, 90}}) {
        panel->setGeometry(HGAP / 2, y, width() - HGAP, height);
        y += height + VGAP;
    }
}

} // namespace brelvo
