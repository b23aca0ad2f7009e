/*
 * Shows the start-up section alone under the Application header. Values pass straight through, and
 * the section's component list is copied once at construction.
 */
#include "ui/core/preferences/panels/GeneralPreferencesPanel.h"

#include "ui/core/preferences/panels/StartupPanel.h"

namespace brelvo {

GeneralPreferencesPanel::GeneralPreferencesPanel(QWidget* parent) : PreferencesPanel(parent), startupPanel_(new StartupPanel(this)) {
    showHeader(text("preferences.general"), text("preferences.general.description"), headerIcon(PreferenceType::GENERAL));
    components_ = startupPanel_->getComponentList();
}

QMap<QString, QString> GeneralPreferencesPanel::getValues() const { return startupPanel_->getValues(); }

void GeneralPreferencesPanel::setValues(const QMap<QString, QString>& values) { startupPanel_->setValues(values); }

void GeneralPreferencesPanel::layoutPanel() {
    // The height follows the start-up box: 105 pixels when it is visible, 90 when it is not. The
    // width leaves 10 pixels of margin in total.
    startupPanel_->setGeometry(HGAP / 2, componentTop, width() - 10, startupPanel_->startupCbxIsVisible() ? 105 : 90);
}

} // namespace brelvo
