#pragma once

#include "ui/core/preferences/PreferencesPanel.h"

class QCheckBox;
class QToolButton;

namespace brelvo {

class RvAutoCompletionComboBox;

// The default time before and after a new event (travel or preparation): each with a
// switch, a description and a number of minutes. The descriptions offered come from the
// time-space manager, read once when the page is built.
class PrePostTimePanel : public PreferencesPanel {
    Q_OBJECT
public:
    static const QList<int>& times();

    explicit PrePostTimePanel(QWidget* parent = nullptr);

    QList<QWidget*> getComponentList() const override;
    PreferenceType getPreferenceType() const override { return PreferenceType::EVENT; }
    QMap<QString, QString> getValues() const override;
    void setValues(const QMap<QString, QString>& values) override;
    void actionPerformed(const QString& command) override;

    QCheckBox* preTimeCheckBox() const { return preTimeChk_; }
    QCheckBox* postTimeCheckBox() const { return postTimeChk_; }
    RvAutoCompletionComboBox* preDescriptionBox() const { return preDescCbx_; }
    RvAutoCompletionComboBox* postDescriptionBox() const { return postDescCbx_; }
    RvAutoCompletionComboBox* preMinutesBox() const { return preMinCbx_; }
    RvAutoCompletionComboBox* postMinutesBox() const { return postMinCbx_; }
    QToolButton* syncButton() const { return syncPrePostBtn_; }

private:
    void updateEnabledStates();

    QCheckBox* preTimeChk_;
    QCheckBox* postTimeChk_;
    RvAutoCompletionComboBox* preDescCbx_;
    RvAutoCompletionComboBox* postDescCbx_;
    RvAutoCompletionComboBox* preMinCbx_;
    RvAutoCompletionComboBox* postMinCbx_;
    QToolButton* syncPrePostBtn_;
};

} // namespace brelvo
