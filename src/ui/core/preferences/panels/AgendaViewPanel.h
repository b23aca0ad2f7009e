#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

class QCheckBox;

namespace brelvo {

class RvAutoCompletionComboBox;

// The agenda section: how far ahead the agenda lists events, and whether days without
// events are left out.
class AgendaViewPanel : public PreferencesPanel {
    Q_OBJECT
public:
    explicit AgendaViewPanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::VIEW; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;

    RvAutoCompletionComboBox* rangeBox() const { return rangeCbx_; }
    QCheckBox* skipCheckBox() const { return skipChk_; }

private:
    RvAutoCompletionComboBox* rangeCbx_;
    QCheckBox* skipChk_;
};

} // namespace brelvo
