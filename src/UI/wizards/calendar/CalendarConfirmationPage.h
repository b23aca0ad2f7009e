#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

class QLabel;
class QTreeWidget;

namespace brelvo {

class LinkLabel;

// The summary before Finish: builds from the wizard's values the connector that Finish
// will store (or, when adding a source, a copy of the connector with the new source)
// and shows its sources. Hands it back under "calendar".
class CalendarConfirmationPage : public RvWizardPanel {
    Q_OBJECT
public:
    explicit CalendarConfirmationPage(QWidget* parent = nullptr);

    WizardValues getValues() override;
    WizardValues getValues(int n) override;
    bool isPageValid() override { return true; }
    // Throws std::runtime_error when a chosen source is missing from the values.
    void setValues(const WizardValues& values) override;

    std::shared_ptr<BrCalendar> getCalendar() const { return calendar_; }
    QLabel* explanation() const { return explainLbl_; }
    // One row per source of the summary: kind, name and address.
    QTreeWidget* sourceTable() const { return sourceTable_; }

private:
    void showSources(const BrCalendar& calendar);

    QString duplicateUrl_;
    QLabel* titleLbl_ = nullptr;
    QLabel* explainLbl_ = nullptr;
    QTreeWidget* sourceTable_ = nullptr;
    QLabel* duplicateLbl_ = nullptr;
    LinkLabel* duplicateLnk_ = nullptr;
    std::shared_ptr<BrCalendar> calendar_;
};

} // namespace brelvo
