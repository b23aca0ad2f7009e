/*
 * Builds the View page from a calendar-view section and an agenda section and acts as one panel
 * for both. The constructor collects the sections in panels_ and concatenates their component
 * lists. getValues merges every section's map, and setValues hands the whole map to each section.
 */
#include "ui/core/preferences/panels/ViewPreferencesPanel.h"

#include "ui/core/preferences/panels/AgendaViewPanel.h"
#include "ui/core/preferences/panels/CalendarViewPanel.h"

namespace brelvo {

ViewPreferencesPanel::ViewPreferencesPanel(QWidget* parent)
    : PreferencesPanel(parent), calendarViewPanel_(new CalendarViewPanel(this)), agendaViewPanel_(new AgendaViewPanel(this)) {
    showHeader(text("preferences.view"), text("preferences.view.description"), headerIcon(PreferenceType::VIEW));
    panels_ = {calendarViewPanel_, agendaViewPanel_};
    // Component lists are read once here, so widgets a section adds later are not reported.
    for (PreferencesPanel* panel : panels_) components_ += panel->getComponentList();
}

QMap<QString, QString> ViewPreferencesPanel::getValues() const {
    QMap<QString, QString> values;
    // QMap::insert(map) overwrites duplicate keys, so a key returned by both sections keeps the
    // agenda section's value.
    for (PreferencesPanel* panel : panels_) values.insert(panel->getValues());
    return values;
}

void ViewPreferencesPanel::setValues(const QMap<QString, QString>& values) {
    for (PreferencesPanel* panel : panels_) panel->setValues(values);
}

void ViewPreferencesPanel::layoutPanel() {
    // Fixed heights: the calendar section is 140 px, the agenda section is 90 px and starts VGAP
    // below it, and both are inset HGAP/2 on each side.
    calendarViewPanel_->setGeometry(HGAP / 2, componentTop, width() - HGAP, 140);
    agendaViewPanel_->setGeometry(HGAP / 2, componentTop + 140 + VGAP, width() - HGAP, 90);
}

} // namespace brelvo
