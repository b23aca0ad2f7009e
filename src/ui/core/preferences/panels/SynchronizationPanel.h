#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

class QComboBox;
class QSlider;

namespace brelvo {

// How often passes run on their own ("sync_time") and how many workers a pass may
// use ("sync_speed", a slider of five steps).
class SynchronizationPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit SynchronizationPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::SYNCHRONIZATION; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;

    QComboBox* frequencyBox() const { return synchCbx_; }
    QSlider* speedSlider() const { return synchSpeedSld_; }

private:
    QComboBox* synchCbx_;
    QSlider* synchSpeedSld_;
};

} // namespace brelvo
