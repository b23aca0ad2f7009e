/*
 * Puts two sections on one synchronisation page. The frequency and speed section and the
 * time-frame section share one value map, read and written in turn. The page's component list
 * joins both sections' lists in that order.
 */
#include "ui/core/preferences/panels/SynchronizationPreferencesPanel.h"

#include "ui/core/preferences/panels/SyncTimeFramePanel.h"
#include "ui/core/preferences/panels/SynchronizationPanel.h"

namespace brelvo {

SynchronizationPreferencesPanel::SynchronizationPreferencesPanel(QWidget* parent)
    : PreferencesPanel(parent), syncPreferencesPanel_(new SynchronizationPanel(this)), syncTimeFramePanel_(new SyncTimeFramePanel(this)) {
    showHeader(text("preferences.sync"), text("preferences.sync.description"), headerIcon(PreferenceType::SYNCHRONIZATION));
    components_ = syncPreferencesPanel_->getComponentList() + syncTimeFramePanel_->getComponentList();
}

QMap<QString, QString> SynchronizationPreferencesPanel::getValues() const {
    QMap<QString, QString> values = syncPreferencesPanel_->getValues();
    // The two sections write different keys, so merging overwrites nothing.
    values.insert(syncTimeFramePanel_->getValues());
    return values;
}

void SynchronizationPreferencesPanel::setValues(const QMap<QString, QString>& values) {
    syncPreferencesPanel_->setValues(values);
    syncTimeFramePanel_->setValues(values);
}

void SynchronizationPreferencesPanel::layoutPanel() {
    // Fixed heights of 150 and 105 stack the sections from componentTop, with VGAP between them
    // and 5 pixels on each side.
    syncPreferencesPanel_->setGeometry(5, componentTop, width() - 10, 150);
    syncTimeFramePanel_->setGeometry(5, componentTop + 150 + VGAP, width() - 10, 105);
}

} // namespace brelvo
