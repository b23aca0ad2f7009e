/*
 * Declares the start-up section of the general preferences page; the accessors expose its three
 * check boxes to callers outside the panel.
 */
#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

class QCheckBox;

namespace brelvo {

// The start-up options: start at log-on, start minimised, stay on top.
class StartupPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit StartupPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::GENERAL; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;
    // Reports whether the platform offers the log-on box, which is false only on macOS.
    bool startupCbxIsVisible() const;

    QCheckBox* startupCheckBox() const { return startupCbx_; }
    QCheckBox* minimizedCheckBox() const { return minimizedCbx_; }
    QCheckBox* onTopCheckBox() const { return onTopChk_; }

private:
    QCheckBox* startupCbx_;
    QCheckBox* minimizedCbx_;
    QCheckBox* onTopChk_;
};

} // namespace brelvo
