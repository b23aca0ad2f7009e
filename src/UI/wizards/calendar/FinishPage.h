#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

class QLabel;
class QRadioButton;

namespace brelvo {

// The last page of the connector wizards: the connector is ready; nothing more,
// synchronise now ("user.sync_now") or add another source ("user.add_source").
class FinishPage : public RvWizardPanel {
    Q_OBJECT
public:
    static constexpr int RBGAP = VGAP / 2;

    explicit FinishPage(QWidget* parent = nullptr);

    using RvWizardPanel::getValues;
    WizardValues getValues() override;
    bool isPageValid() override { return true; }
    void setValues(const WizardValues& values) override;

    QRadioButton* doneButton() const { return finishRdBtn_; }
    QRadioButton* syncButton() const { return synchronizeRdBtn_; }
    QRadioButton* addSourceButton() const { return addSourceRdBtn_; }
    QLabel* explanation() const { return explainLbl_; }

private:
    QLabel* titleLbl_ = nullptr;
    QLabel* explainLbl_ = nullptr;
    QLabel* nextOptionLbl_ = nullptr;
    QRadioButton* finishRdBtn_ = nullptr;
    QRadioButton* synchronizeRdBtn_ = nullptr;
    QRadioButton* addSourceRdBtn_ = nullptr;
};

} // namespace brelvo
