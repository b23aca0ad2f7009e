/*
 * Puts the time-format section above the start-up section on one page. Values are merged from both
 * sections and handed back to both. The page's component list is the time section's widgets
 * followed by the start-up section's, copied once at construction.
 */
#include "ui/core/preferences/panels/CalendarGeneralPreferencesPanel.h"

#include "ui/core/preferences/panels/StartupPanel.h"
#include "ui/core/preferences/panels/TimeFormatPanel.h"

namespace brelvo {

CalendarGeneralPreferencesPanel::CalendarGeneralPreferencesPanel(QWidget* parent)
    : PreferencesPanel(parent), timeFormatPanel_(new TimeFormatPanel(this)), startupPanel_(new StartupPanel(this)) {
    showHeader(text("preferences.general"), text("preferences.general.description"), headerIcon(PreferenceType::GENERAL));
    panels_ = {timeFormatPanel_, startupPanel_};
    for (PreferencesPanel* panel : panels_) components_ += panel->getComponentList();
}

QMap<QString, QString> CalendarGeneralPreferencesPanel::getValues() const {
    QMap<QString, QString> values;
    for (PreferencesPanel* panel : panels_) values.insert(panel->getValues());
    return values;
}

void CalendarGeneralPreferencesPanel::setValues(const QMap<QString, QString>& values) {
    for (PreferencesPanel* panel : panels_) panel->setValues(values);
}

void CalendarGeneralPreferencesPanel::layoutPanel() {
    const int timeHeight = timeFormatPanel_->sizeHint().height();
    // The time section takes its preferred height, so the start-up section's top moves with it.
    // The start-up section is 105 pixels tall when its start-up box is visible and 90 when it is
    // not.
    timeFormatPanel_->setGeometry(HGAP / 2, componentTop, width() - HGAP, timeHeight);
    startupPanel_->setGeometry(HGAP / 2, componentTop + timeHeight + VGAP, width() - HGAP, startupPanel_->startupCbxIsVisible() ? 105 : 90);
}

} // namespace brelvo
