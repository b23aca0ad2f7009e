/*
 * Declares the Synchronization preferences page, which owns a SynchronizationPanel and a
 * SyncTimeFramePanel and exposes both through accessors. getComponentList returns the stored
 * components_ list as it stands, so whatever fills that list decides which widgets the page
 * reports.
 */
#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

namespace brelvo {

class SynchronizationPanel;
class SyncTimeFramePanel;

// The "Synchronization" page: frequency and priority, then the time frame.
class SynchronizationPreferencesPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit SynchronizationPreferencesPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override { return components_; }
    PreferenceType getPreferenceType() const override { return PreferenceType::SYNCHRONIZATION; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;
    SynchronizationPanel* synchronizationPanel() const { return syncPreferencesPanel_; }
    SyncTimeFramePanel* timeFramePanel() const { return syncTimeFramePanel_; }

protected:
    void layoutPanel() override;

private:
    // The two sections of the page; the accessors above return these same pointers.
    SynchronizationPanel* syncPreferencesPanel_;
    SyncTimeFramePanel* syncTimeFramePanel_;
    QList<QWidget*> components_;
};

} // namespace brelvo
