#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>
#include <memory>

class QLabel;
class QPushButton;
class QThread;

namespace brelvo {

class Account;
class RvLabel;
class RvTextField;
class SyncSource;

// Links a 30Boxes calendar to one side of a connector. The user opens the 30Boxes page
// that authorises this program, pastes the authentication string it gives, and on Next
// the page asks 30Boxes (on a thread of its own) for the account and the calendar behind
// it, refuses a calendar a stored connector or the other side already uses, and moves
// the wizard on. Writes "thirtyboxes.account" and "thirtyboxes.calendar".
class ThirtyBoxesPage : public RvWizardPanel {
    Q_OBJECT
public:
    explicit ThirtyBoxesPage(int index = 0, QWidget* parent = nullptr);
    ~ThirtyBoxesPage() override;

    // The 30Boxes page on which the user authorises this program.
    static QString AUTH_URL();

    WizardValues getValues() override;
    // n > 0 starts a check of the string unless the last one succeeded; n <= 0 abandons
    // a check that still runs.
    WizardValues getValues(int n) override;
    bool isPageValid() override;
    void setValues(const WizardValues& values) override;

    // Tests: waits for the running check and delivers its result.
    bool waitForCheckForTesting(int timeoutMs = 10000);
    RvTextField* authenticationField() const { return authenticationFld_; }
    RvLabel* statusLabel() const { return errorLbl_; }
    QPushButton* generateButton() const { return generateBtn_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Checked;
    void init();
    void drawGui();
    void keyReleased();
    void startCheck();
    void applyCheck(const Checked& checked);
    void showStatus(const QString& text, bool busy);
    QString trimmedText() const;

    bool validAuthString_ = false;
    std::shared_ptr<Account> tbAccount_;
    std::shared_ptr<SyncSource> tbSource_;
    std::shared_ptr<SyncSource> firstTbSource_;
    QPointer<QThread> authThread_;
    // Each check carries the number it was started with; only the latest one counts.
    int checkGeneration_ = 0;

    QLabel* titleLbl_ = nullptr;
    QLabel* explanationLbl_ = nullptr;
    QLabel* generateLbl_ = nullptr;
    QLabel* authenticationLbl_ = nullptr;
    RvLabel* errorLbl_ = nullptr;
    QPushButton* generateBtn_ = nullptr;
    RvTextField* authenticationFld_ = nullptr;
};

} // namespace brelvo
