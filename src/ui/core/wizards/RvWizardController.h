#pragma once

#include "ui/core/wizards/PageNavigationProperty.h"
#include "ui/core/wizards/RvWizardPanel.h"
#include "ui/core/wizards/RvWizardStep.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <any>
#include <functional>
#include <memory>

class QPushButton;
class QStackedLayout;
class QTimer;

namespace brelvo {

class RvDialog;
class RvWizardStepsPanel;

// The base of every wizard: its window (a dialog, or a frame for the first run) with the
// page area, the step column or decoration strip, and Back, Next, Finish, Cancel and
// Cleanup; the shared values map the pages fill; and the navigation rules that choose
// the next page. A concrete wizard builds its pages and rules and overrides
// wizardComplete (act on the values) and userWindowClosing (Cancel, Escape, close box).
// Widgets are only touched on the GUI thread: page events fired elsewhere are handed
// to it in firing order.
class RvWizardController : public QObject {
    Q_OBJECT
public:
    static constexpr int buttonHeight = 40;

    RvWizardController();
    explicit RvWizardController(bool hasNavPanel);
    RvWizardController(bool hasNavPanel, bool isFrame);
    ~RvWizardController() override;

    // "NEXT", "BACK", "FINISH", "CANCEL" and "CLEANUP"; others are ignored. A failure of
    // wizardComplete propagates and leaves the window open.
    virtual void actionPerformed(const QString& command);
    void enableFinishBtn(bool enabled);
    // Next and Finish together.
    void enableNextBtn(bool enabled);
    // The frame of a frame wizard, else the dialog.
    QWidget* getWindow() const;
    virtual bool isSyncDone() { return true; }
    // Keeps the pages and registers the controller's page listener with each.
    void setPageList(const QList<RvWizardPanel*>& pages);
    void setVisible(bool visible);

    RvWizardPanel* getCurrentPage() const { return currentPage_; }
    const WizardValues& getValues() const { return values_; }
    const QList<RvWizardPanel*>& getPageList() const { return pageList_; }
    const RvWizardStep::List& getStepList() const { return stepList_; }
    int getSelectedStepIndex() const { return selectedStepIndex_; }
    RvWizardStepsPanel* getStepsPanel() const { return stepsPanel_; }
    QPushButton* backButton() const { return prevBtn_; }
    QPushButton* nextButton() const { return nextBtn_; }
    QPushButton* finishButton() const { return finishBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }
    QPushButton* cleanupButton() const { return cleanupBtn_; }

protected:
    void addNavigationProperty(const PageNavigationProperty& property);
    void addStepNavigationProperty(const PageNavigationProperty& property);
    // Merges the page's values, then follows the first rule from it that holds.
    virtual RvWizardPanel* getNextPage();
    // Follows the first rule into the page that holds, backwards, dropping the page's keys.
    virtual RvWizardPanel* getPreviousPage();
    // Shows the page and sets the buttons from its flags.
    virtual void setContentPanel(RvWizardPanel* page);
    void setDefaultStepList(const RvWizardStep::List& steps) { defaultStepList_ = steps; }
    void setDialogSize(const QSize& size);
    // A frame's window icon; a dialog ignores it.
    void setIcon(const QIcon& icon);
    void setIsFirstPage(bool first);
    void setNavStepList();
    void setNavigationProperties(const QList<PageNavigationProperty>& properties);
    void setNextStep();
    void setPreviousStep();
    void setStepPaneBackground(const QPixmap& image);
    void setSteps(const RvWizardStep::List& steps);
    void setTitle(const QString& title);
    void updateButtonState();
    // Cancel, Escape and the close box; the default closes the window.
    virtual void userWindowClosing();
    // Finish; the default does nothing.
    virtual void wizardComplete() {}
    // Closes the window (kept for a later use).
    void disposeWindow();
    // The source of the wizard's bus notifications: the wizard as its own type.
    virtual std::any busSource() { return std::any(this); }
    // The page area: pages are shown inside it.
    QWidget* contentPanel() const { return contentPanel_; }
    RvDialog* dialog() const { return dialog_; }

    WizardValues values_;
    QList<RvWizardPanel*> pages_;

private:
    class ButtonEventListener;
    friend class ButtonEventListener;

    void init();
    void buildWindow();
    void handlePageEvent(RvWizardPanel* page, const QString& command);
    void onButton(const QString& command);
    void finish();
    void startFinishTask();
    void setDefaultButton(QPushButton* button);
    void focusLater(QPushButton* button);
    void mergeValues(const WizardValues& values);

    std::unique_ptr<ButtonEventListener> buttonListener_;
    QList<PageNavigationProperty> navigationProperties_;
    QList<PageNavigationProperty> stepProperties_;
    QList<RvWizardPanel*> pageList_;
    RvWizardStep::List stepList_;
    RvWizardStep::List defaultStepList_;
    int selectedStepIndex_ = 0;
    QPushButton* prevBtn_ = nullptr;
    QPushButton* nextBtn_ = nullptr;
    QPushButton* finishBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QPushButton* cleanupBtn_ = nullptr;
    RvDialog* dialog_ = nullptr;
    QWidget* frame_ = nullptr;
    QWidget* navPanel_ = nullptr;
    QWidget* decorationLeftPanel_ = nullptr;
    QWidget* contentPanel_ = nullptr;
    QStackedLayout* contentStack_ = nullptr;
    QWidget* dialogPanel_ = nullptr;
    RvWizardPanel* currentPage_ = nullptr;
    RvWizardStepsPanel* stepsPanel_ = nullptr;
    QTimer* finishTimer_ = nullptr;
    QPixmap panelIcon_;
    bool isFrame_ = false;
    bool hasNavPanel_ = false;
};

} // namespace brelvo
