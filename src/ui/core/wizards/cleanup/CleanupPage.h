#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

class QCheckBox;
class QLabel;

namespace brelvo {

class LinkLabel;

// The one page of the clean-up wizard: which connector is cleaned and the optional
// duplicate criteria, handed back as "original", "location" and "attendees".
class CleanupPage : public RvWizardPanel {
    Q_OBJECT
public:
    static constexpr int VGAP = 5;
    static constexpr int BGAP = 15;
    static constexpr int rightColumn = 50;

    explicit CleanupPage(QWidget* parent = nullptr);

    using RvWizardPanel::getValues;
    WizardValues getValues() override;
    bool isPageValid() override { return true; }
    // Shows the connector under "calendar".
    void setValues(const WizardValues& values) override;

    QCheckBox* criterion(const QString& name) const;
    QLabel* calendarName() const { return calNameLbl_; }

private:
    std::shared_ptr<BrCalendar> cal_;
    QLabel* calNameLbl_ = nullptr;
    QCheckBox* summaryCB_ = nullptr;
    QCheckBox* dateTimeCB_ = nullptr;
    QCheckBox* originalCalCB_ = nullptr;
    QCheckBox* locationCB_ = nullptr;
    QCheckBox* attendeesCB_ = nullptr;
    LinkLabel* helpLink_ = nullptr;
};

} // namespace brelvo
