#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace brelvo {

class LinkLabel;
class RvBalloonTip;

// The first page of the new-connector wizard: the kind of connector, offered as fits
// the platform, with the kinds that need the internet disabled while offline. Writes
// "nav.calendar_type".
class StartPage : public RvWizardPanel {
    Q_OBJECT
public:
    static constexpr int RBGAP = 2;

    explicit StartPage(QWidget* parent = nullptr);
    ~StartPage() override;

    using RvWizardPanel::getValues;
    WizardValues getValues() override;
    bool isPageValid() override { return true; }
    void setValues(const WizardValues& values) override;

    // The kind's button: "outlook_google", "appleical_google", "outlook_thirtyboxes",
    // "appleical_thirtyboxes", "hub_outlook", "hub_appleical" or "multisync".
    QRadioButton* button(const QString& kind) const;
    QLabel* offlineNote() const { return notOnlineErrorLbl_; }

private:
    void init();
    void drawGui();
    void setEnabledLook(bool enabled);

    QLabel* titleLbl_ = nullptr;
    QLabel* explainLbl_ = nullptr;
    QLabel* notOnlineErrorLbl_ = nullptr;
    QList<QRadioButton*> kindButtons_;
    QButtonGroup* calendarTypeBtns_ = nullptr;
    QLabel* outlookImageLbl_ = nullptr;
    QLabel* appleICalImageLbl_ = nullptr;
    QLabel* googleImageLbl_ = nullptr;
    QLabel* hubImageLbl_ = nullptr;
    QLabel* thirtyBoxesImageLbl_ = nullptr;
    QLabel* hubTipLbl_ = nullptr;
    QLabel* hubTipICalLbl_ = nullptr;
    RvBalloonTip* hubTip_ = nullptr;
    RvBalloonTip* hubTipICal_ = nullptr;
    QLabel* duplicateLbl_ = nullptr;
    LinkLabel* infoLnk_ = nullptr;
};

} // namespace brelvo
