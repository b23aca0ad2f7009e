#pragma once

#include "UI/wizards/share/HubShareUploadPage.h"

namespace brelvo {

class RvLabel;
class RvTextArea;
class RvTextField;

// Asks for the public name (required) and an optional description under which a
// connector is published on the Hub. For the new-connector wizard (forCalendarWizard)
// it only hands the two texts on; otherwise it shows the connector and its owner and
// publishes the connector itself when left by Next, as the share wizard's publishing
// page does, under the typed name and description.
class ShareDetailsPage : public HubShareUploadPage {
    Q_OBJECT
public:
    static constexpr int HGAP = 10;
    static constexpr int VGAP = 10;
    static constexpr int NAME_LIMIT = 50;
    static constexpr int DESCRIPTION_LIMIT = 255;

    explicit ShareDetailsPage(bool forCalendarWizard, QWidget* parent = nullptr);

    // "calendar.share_as" and "calendar.description" as typed.
    WizardValues getValues() override;
    // n <= 0: both keys, empty. n > 0: as getValues; the share form starts an upload
    // first, and after a successful one hands on empty texts.
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;

    void uploadCalendar();

    RvTextField* shareAsField() const { return shareAsFld_; }
    RvTextArea* descriptionField() const { return descriptionFld_; }
    RvLabel* calendarNameLabel() const { return calNameLbl_; }
    RvLabel* accountNameLabel() const { return accountNameLbl_; }
    // Tests: waits for the running upload and delivers its outcome.
    bool waitForUploadForTesting(int timeoutMs = 10000);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawCalendarWizardGui();
    void drawShareGui();
    void keyReleased();
    QString shareAsText() const;

    bool forCalendarWizard_;
    RvLabel* headerLbl_ = nullptr;
    RvLabel* explainLbl_ = nullptr;
    RvLabel* shareLbl_ = nullptr;
    RvLabel* calNameLbl_ = nullptr;
    RvLabel* accountLbl_ = nullptr;
    RvLabel* accountNameLbl_ = nullptr;
    QWidget* detailsPnl_ = nullptr;
    RvLabel* panelExplainLbl_ = nullptr;
    RvLabel* shareAsLbl_ = nullptr;
    RvTextField* shareAsFld_ = nullptr;
    RvLabel* descriptionLbl_ = nullptr;
    RvTextArea* descriptionFld_ = nullptr;
};

} // namespace brelvo
