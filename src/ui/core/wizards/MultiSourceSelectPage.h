#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

#include <QList>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace brelvo {

class LinkLabel;
class RvBalloonTip;

// Asks which kind of outside calendar one side of a connector uses (Google, Outlook or
// Apple iCal by platform, the Hub, 30Boxes, or an iCalendar file or feed) and writes it
// under "calendar.multisync.type" with the page's suffix. It warns before a connector
// would get a second Hub source or, on request, a second Google source.
class MultiSourceSelectPage : public RvWizardPanel {
    Q_OBJECT
public:
    static constexpr int HGAP = 10;
    static constexpr int RBGAP = 2;

    explicit MultiSourceSelectPage(int index, QWidget* parent = nullptr);
    ~MultiSourceSelectPage() override;

    WizardValues getValues() override;
    // n > 0 runs the Google question first.
    WizardValues getValues(int n) override;
    void setValues(const WizardValues& values) override;
    bool isPageValid() override;

    // The choice's button by its command ("google", "outlook", "appleical", "hub",
    // "thirtyboxes", "ical").
    QRadioButton* button(const QString& command) const;
    QLabel* offlineNote() const { return notOnlineErrorLbl_; }
    QLabel* explanation() const { return explainLbl_; }

protected:
    // The single-choice variant: texts under `textPrefix` (".title", ".explain", one key
    // per choice and its ".tooltip"), and a balloon tip beside 30Boxes too.
    MultiSourceSelectPage(int index, const QString& textPrefix, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void selectAndClick(QRadioButton* button);
    // Offline the online kinds are disabled and a local kind is chosen, with the note.
    void applyOnlineState();
    QString selectedType() const;
    bool continueWizard() const { return continueWizard_; }

private:
    void init();
    void drawGui();
    void googleCheck();
    void step(int increment);

    bool continueWizard_ = true;
    bool suppressHubWarning_ = true;
    bool containsHubSource_ = false;
    bool originalCalContainsGoogle_ = false;
    std::shared_ptr<BrCalendar> firstCal_;
    int itemSelection_ = 0;
    int incrementValue_ = 1;
    QRadioButton* googleRdBtn_ = nullptr;
    QRadioButton* outlookRdBtn_ = nullptr;
    QRadioButton* appleICalRdBtn_ = nullptr;
    QRadioButton* hubRdBtn_ = nullptr;
    QRadioButton* thirtyBoxesRdBtn_ = nullptr;
    QRadioButton* icalRdBtn_ = nullptr;
    QButtonGroup* group_ = nullptr;
    QLabel* titleLbl_ = nullptr;
    QLabel* explainLbl_ = nullptr;
    QLabel* notOnlineErrorLbl_ = nullptr;
    QLabel* balloonTipLbl_ = nullptr;
    RvBalloonTip* hubTip_ = nullptr;
    QString textPrefix_;
    QLabel* thirtyBoxesTipLbl_ = nullptr;
    RvBalloonTip* thirtyBoxesTip_ = nullptr;
    QLabel* duplicateLbl_ = nullptr;
    LinkLabel* infoLnk_ = nullptr;
};

} // namespace brelvo
