#pragma once

#include "ui/core/wizards/RvWizardPanel.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QThread;

namespace brelvo {

class RvLabel;
class RvMessageLabel;
class RvTextArea;
class RvTextField;

// The base of the pages that create a new calendar: the user names it and may describe
// it; Next runs the creation on a thread of its own (one at a time, the fields off
// meanwhile) and the page moves the wizard on by itself once it worked. Only the name
// decides whether the page may be used. Subclasses add their own fields, do the
// creation and write the new calendar under their own keys.
class CreateCalendarPage : public RvWizardPanel {
    Q_OBJECT
public:
    enum Message { ERROR = 0, LOADING = 1, CLEAR = 2 };

    // The message bundle keys of the page's texts, and the colour of the working message.
    struct Texts {
        const char* title;
        const char* explanation;
        const char* name;
        const char* description;
        const char* error;
        const char* working;
        QColor workingColour;
    };

    ~CreateCalendarPage() override;

    void enablePage(bool enabled);

    // Tests: waits for the running creation and delivers its result.
    bool waitForCreationForTesting(int timeoutMs = 10000);
    RvTextField* nameField() const { return nameTxtFld_; }
    RvTextArea* descriptionField() const { return descriptionTxtArea_; }
    QLabel* statusLabel() const;

protected:
    CreateCalendarPage(int index, const Texts& texts, QWidget* parent);

    // Adds a captioned one-line field below the others.
    void addField(const char* caption, RvTextField* field);
    // Empties and enables the fields, clears the message, puts the focus in the name
    // field once the page shows, and keeps the wizard on the page.
    void clearFields();
    void showMessage(Message message);
    bool creationRunning() const { return !thread_.isNull(); }
    // Runs `work` on a thread of its own with the fields off; `done` follows on the GUI
    // thread once it ended.
    void runCreation(std::function<void()> work, std::function<void()> done);

private:
    void nameEdited();

    QPointer<QThread> thread_;
    QFont textFont_;
    QLabel* titleLbl_ = nullptr;
    QLabel* explainLbl_ = nullptr;
    RvTextField* nameTxtFld_ = nullptr;
    RvTextArea* descriptionTxtArea_ = nullptr;
    QList<RvTextField*> moreFields_;
    QGridLayout* grid_ = nullptr;
    RvLabel* errorLbl_ = nullptr;
    std::unique_ptr<RvMessageLabel> messages_;
};

} // namespace brelvo
