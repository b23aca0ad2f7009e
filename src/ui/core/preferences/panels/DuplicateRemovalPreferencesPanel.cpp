/*
 * Shows one duplicate-removal section under the Duplication header. Values pass straight through
 * to the section, and its component list is copied once at construction.
 */
#include "ui/core/preferences/panels/DuplicateRemovalPreferencesPanel.h"

#include "ui/core/preferences/panels/DuplicateRemovalPanel.h"

namespace brelvo {

DuplicateRemovalPreferencesPanel::DuplicateRemovalPreferencesPanel(QWidget* parent)
    : PreferencesPanel(parent), panel_(new DuplicateRemovalPanel(this)) {
    showHeader(text("preferences.duplicate_removal"), text("preferences.duplicate_removal.description"), headerIcon(PreferenceType::DUPLICATION));
    components_ = panel_->getComponentList();
}

QMap<QString, QString> DuplicateRemovalPreferencesPanel::getValues() const { return panel_->getValues(); }
void DuplicateRemovalPreferencesPanel::setValues(const QMap<QString, QString>& values) { panel_->setValues(values); }
// The section gets a fixed height of 300 pixels and a 5-pixel margin on each side.
void DuplicateRemovalPreferencesPanel::layoutPanel() { panel_->setGeometry(5, componentTop, width() - 10, 300); }

} // namespace brelvo
