/*
 * Runs a multi-page wizard inside either an unparented modal dialog or a top-level frame, with a
 * steps panel or an icon strip beside a stacked content area and a button bar. Pages report
 * through one shared listener, whose events are brought onto the controller's thread, while
 * buttons go through actionPerformed. Next and Back follow navigation rules matched against the
 * accumulated values_: each page adds to them on Next and has its own keys removed on Back, while
 * step rules replace the step list. setPageList registers the listener, and a current page must be
 * set through setContentPanel before Next is used.
 */
#include "ui/core/wizards/RvWizardController.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/component/RvDialog.h"
#include "ui/core/wizards/RvWizardStepsPanel.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("RvWizardController");

constexpr int NAV_PANEL_WIDTH = 171;
constexpr int DECORATION_WIDTH = 48;
constexpr int FINISH_POLL_MS = 50;

// The wizard's dialog: Escape and the close box go to the wizard instead of closing.
class WizardDialog : public RvDialog {
public:
    WizardDialog(QWidget* owner, std::function<void()> closing) : RvDialog(owner, true), closing_(std::move(closing)) {}
    void closeRvDialog() override { closing_(); }

protected:
    // Ignoring the event keeps the window open; the callback decides what closing does, through
    // disposeWindow.
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        closing_();
    }

private:
    std::function<void()> closing_;
};

// The wizard's frame (first run): the same handling of Escape and the close box.
class WizardFrame : public QWidget {
public:
    explicit WizardFrame(std::function<void()> closing) : closing_(std::move(closing)) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        closing_();
    }
    // Escape, which a plain widget does not treat as closing, is routed to the same callback.
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            closing_();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> closing_;
};

// Each side panel and the content area get this bottom border, which draws the line above the
// button bar.
QWidget* separatedPanel(QWidget* parent) {
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("wizardPanel"));
    ContentPanel::apply(panel);
    panel->setStyleSheet(QStringLiteral("#wizardPanel { border-bottom: 1px solid #a0a0a0; }"));
    return panel;
}
} // namespace

class RvWizardController::ButtonEventListener : public RvWizardPageListener {
public:
    explicit ButtonEventListener(RvWizardController* owner) : owner_(owner) {}
    void pageEventOccurred(const RvWizardPageEvent& event) override {
        QPointer<RvWizardPanel> page(event.getSource());
        const QString command = event.getPageCommand();
        // Events on the controller's thread are handled at once; from any other thread they are
        // queued to it.
        if (QThread::currentThread() == owner_->thread()) {
            owner_->handlePageEvent(page, command);
            return;
        }
        // The QPointer drops the queued event if the controller is deleted before it runs, and
        // errors thrown by the handler are caught and logged there.
        QPointer<RvWizardController> owner(owner_);
        QMetaObject::invokeMethod(owner_, [owner, page, command] {
            if (!owner) return;
            try {
                owner->handlePageEvent(page, command);
            } catch (const std::exception& e) {
                LOG4CXX_ERROR(logger, "Page event " << command.toStdString() << " failed: " << e.what());
            }
        }, Qt::QueuedConnection);
    }

private:
    RvWizardController* owner_;
};

RvWizardController::RvWizardController() : RvWizardController(false, false) {}

RvWizardController::RvWizardController(bool hasNavPanel) : RvWizardController(hasNavPanel, false) {}

RvWizardController::RvWizardController(bool hasNavPanel, bool isFrame)
    : buttonListener_(std::make_unique<ButtonEventListener>(this)), isFrame_(isFrame), hasNavPanel_(hasNavPanel) {
    // The icon is loaded before init because buildWindow puts it on the decoration panel.
    panelIcon_ = IconFactory(IconFactory::WIZARD_LEFTPANEL).getPixmap();
    init();
}

RvWizardController::~RvWizardController() {
    // The listener is owned here, so it is detached from every non-null page before it is freed;
    // frame and dialog have no parent and are deleted by hand.
    for (auto* page : pages_)
        if (page) page->removePageListener(buttonListener_.get());
    delete frame_;
    delete dialog_;
}

void RvWizardController::init() {
    // Clears pages, steps, rules and the current page, then builds the window.
    pageList_.clear();
    stepList_.clear();
    navigationProperties_.clear();
    stepProperties_.clear();
    currentPage_ = nullptr;
    buildWindow();
}

void RvWizardController::buildWindow() {
    auto closing = [this] { userWindowClosing(); };
    QWidget* window = nullptr;
    if (isFrame_) {
        frame_ = new WizardFrame(closing);
        window = frame_;
    } else {
        // Not owned by the main window: single-instance wizards outlive it.
        dialog_ = new WizardDialog(nullptr, closing);
        dialog_->setModal(true);
        window = dialog_;
    }

    // The buttons start without a parent; adding them to the button bar's layout reparents them.
    prevBtn_ = new QPushButton(QStringLiteral("< Back"));
    prevBtn_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_B));
    nextBtn_ = new QPushButton(QStringLiteral("Next >"));
    nextBtn_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_N));
    finishBtn_ = new QPushButton(QStringLiteral("Finish"));
    finishBtn_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    cancelBtn_ = new QPushButton(QStringLiteral("Cancel"));
    cleanupBtn_ = new QPushButton(QStringLiteral("Cleanup"));
    // Each button's object name and command are the same string, and clicks go through onButton so
    // a thrown error is caught. Auto-default is off, so only setDefaultButton chooses the Enter
    // target.
    const std::pair<QPushButton*, const char*> commands[] = {
        {prevBtn_, "BACK"}, {nextBtn_, "NEXT"}, {finishBtn_, "FINISH"}, {cancelBtn_, "CANCEL"}, {cleanupBtn_, "CLEANUP"}};
    for (const auto& [button, command] : commands) {
        const QString c = QString::fromLatin1(command);
        button->setObjectName(c);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, c] { onButton(c); });
    }
    cleanupBtn_->hide();

    // Both side panels are built; the unwanted one is deleted below, and the steps panel dies with
    // its parent nav panel, so its pointer is cleared too.
    navPanel_ = separatedPanel(nullptr);
    stepsPanel_ = new RvWizardStepsPanel(navPanel_);
    auto* navLayout = new QVBoxLayout(navPanel_);
    navLayout->setContentsMargins(0, 0, 0, 1);
    navLayout->addWidget(stepsPanel_);
    navPanel_->setFixedWidth(NAV_PANEL_WIDTH);

    decorationLeftPanel_ = separatedPanel(nullptr);
    auto* iconLabel = new QLabel(decorationLeftPanel_);
    iconLabel->setPixmap(panelIcon_);
    iconLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* decorationLayout = new QVBoxLayout(decorationLeftPanel_);
    decorationLayout->setContentsMargins(0, 0, 0, 1);
    decorationLayout->addWidget(iconLabel);
    decorationLeftPanel_->setFixedWidth(DECORATION_WIDTH);

    contentPanel_ = separatedPanel(nullptr);
    contentStack_ = new QStackedLayout(contentPanel_);
    contentStack_->setContentsMargins(0, 0, 0, 1);

    dialogPanel_ = new QWidget(window);
    auto* upper = new QHBoxLayout;
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    if (hasNavPanel_) {
        upper->addWidget(navPanel_);
        delete decorationLeftPanel_;
        decorationLeftPanel_ = nullptr;
    } else {
        upper->addWidget(decorationLeftPanel_);
        delete navPanel_;
        navPanel_ = nullptr;
        stepsPanel_ = nullptr;
    }
    upper->addWidget(contentPanel_, 1);

    auto* buttonBar = new QWidget(dialogPanel_);
    buttonBar->setFixedHeight(buttonHeight);
    auto* buttons = new QHBoxLayout(buttonBar);
    // The left margin equals the side panel's width, so Back and Next line up with the content
    // area.
    buttons->setContentsMargins(hasNavPanel_ ? NAV_PANEL_WIDTH : DECORATION_WIDTH, 0, 10, 0);
    buttons->setSpacing(5);
    buttons->addWidget(prevBtn_);
    buttons->addWidget(nextBtn_);
    buttons->addStretch(1);
    buttons->addWidget(cleanupBtn_);
    buttons->addWidget(finishBtn_);
    buttons->addWidget(cancelBtn_);

    auto* whole = new QVBoxLayout(dialogPanel_);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->setSpacing(0);
    whole->addLayout(upper, 1);
    whole->addWidget(buttonBar);

    auto* windowLayout = new QVBoxLayout(window);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(dialogPanel_);
}

QWidget* RvWizardController::getWindow() const {
    return isFrame_ ? frame_ : static_cast<QWidget*>(dialog_);
}

void RvWizardController::addNavigationProperty(const PageNavigationProperty& property) {
    navigationProperties_.append(property);
}

void RvWizardController::addStepNavigationProperty(const PageNavigationProperty& property) {
    stepProperties_.append(property);
}

// Appends rather than replaces; rules are tried in insertion order and the first match wins.
void RvWizardController::setNavigationProperties(const QList<PageNavigationProperty>& properties) {
    navigationProperties_.append(properties);
}

void RvWizardController::enableFinishBtn(bool enabled) {
    finishBtn_->setEnabled(enabled);
}

void RvWizardController::enableNextBtn(bool enabled) {
    // Next and Finish are switched together.
    nextBtn_->setEnabled(enabled);
    finishBtn_->setEnabled(enabled);
}

void RvWizardController::setPageList(const QList<RvWizardPanel*>& pages) {
    pages_ = pages;
    // Only pages in this list get the listener, so only their events reach handlePageEvent.
    for (auto* page : pages_) page->addPageListener(buttonListener_.get());
}

void RvWizardController::setVisible(bool visible) {
    getWindow()->setVisible(visible);
}

void RvWizardController::setDialogSize(const QSize& size) {
    getWindow()->resize(size);
}

void RvWizardController::setIcon(const QIcon& icon) {
    // Only the frame takes the icon; the dialog variant ignores it.
    if (isFrame_) frame_->setWindowIcon(icon);
}

void RvWizardController::setTitle(const QString& title) {
    getWindow()->setWindowTitle(title);
}

void RvWizardController::setIsFirstPage(bool first) {
    prevBtn_->setEnabled(!first);
}

void RvWizardController::updateButtonState() {
    if (!currentPage_) return;
    prevBtn_->setEnabled(currentPage_->isCanPrevious());
    finishBtn_->setEnabled(currentPage_->isCanFinish());
    cancelBtn_->setVisible(currentPage_->isCanCancel());
    cancelBtn_->setEnabled(currentPage_->isCanCancel());
}

void RvWizardController::userWindowClosing() {
    disposeWindow();
}

void RvWizardController::disposeWindow() {
    // The finish poll stops first, so it cannot call finish on a closed window. The frame is only
    // hidden, while the dialog is disposed through RvDialog.
    if (finishTimer_) finishTimer_->stop();
    if (isFrame_) frame_->hide();
    else dialog_->dispose();
}

void RvWizardController::setDefaultButton(QPushButton* button) {
    // One button, or none when button is not among them, becomes the Enter target.
    for (auto* b : {prevBtn_, nextBtn_, finishBtn_, cancelBtn_, cleanupBtn_}) b->setDefault(b == button);
}

void RvWizardController::focusLater(QPushButton* button) {
    QPointer<QPushButton> target(button);
    // Queued so the focus lands after the current event and any layout or visibility changes it
    // makes; the QPointer drops the call if the button is gone.
    QMetaObject::invokeMethod(this, [target] {
        if (target) target->setFocus();
    }, Qt::QueuedConnection);
}

void RvWizardController::mergeValues(const WizardValues& values) {
    // Existing keys are overwritten by the page's newer values.
    for (auto it = values.cbegin(); it != values.cend(); ++it) values_.insert(it.key(), it.value());
}

// Button rules apply in layers: the page's own flags, then its kind (publish or subscribe, last,
// can-finish, other), then cancel and back restrictions, then Next by position, and finally
// cleanup mode. Finish starts disabled, and only the publish, subscribe or last cases enable it
// here.
void RvWizardController::setContentPanel(RvWizardPanel* page) {
    currentPage_ = page;
    finishBtn_->setEnabled(false);
    if (!page) return;
    // The first page shown seeds the visited list.
    if (pageList_.isEmpty()) {
        pageList_.append(page);
        prevBtn_->setEnabled(false);
    }
    prevBtn_->setEnabled(!page->isFirstPage());
    // A later page shows Cancel again unless it forbids it; only the last page hides it.
    cancelBtn_->setVisible(page->isCanCancel());
    cancelBtn_->setEnabled(page->isCanCancel());

    // Each page is added to the stack once and reused on later visits.
    if (contentStack_->indexOf(page) < 0) contentStack_->addWidget(page);
    contentStack_->setCurrentWidget(page);

    const bool publishOrSubscribe = page->isPublishPage() || page->isSubscribePage();
    // A publish or subscribe page renames Finish to Publish or Subscribe, keeps Cancel and Back
    // usable and disables Next.
    if (publishOrSubscribe) {
        finishBtn_->setVisible(true);
        finishBtn_->setEnabled(true);
        finishBtn_->setText(page->isPublishPage() ? QStringLiteral("Publish") : QStringLiteral("Subscribe"));
        cancelBtn_->setVisible(true);
        prevBtn_->setEnabled(true);
        nextBtn_->setEnabled(false);
        finishBtn_->setFocus();
        setDefaultButton(finishBtn_);
    } else if (page->isLastPage()) {
        finishBtn_->setVisible(true);
        finishBtn_->setEnabled(true);
        cancelBtn_->setVisible(false);
        nextBtn_->setEnabled(false);
        finishBtn_->setFocus();
        setDefaultButton(finishBtn_);
    } else if (page->isCanFinish()) {
        cancelBtn_->setEnabled(false);
        prevBtn_->setEnabled(false);
        finishBtn_->setVisible(false);
    } else {
        finishBtn_->setVisible(false);
    }
    if (!page->isCanCancel() && !publishOrSubscribe) cancelBtn_->setVisible(false);
    if (!page->isCanPrevious()) prevBtn_->setEnabled(false);

    if (page->isLastPage()) {
        nextBtn_->setEnabled(false);
        setDefaultButton(finishBtn_);
    } else if (page->isFirstPage()) {
        setDefaultButton(nextBtn_);
        nextBtn_->setVisible(true);
        nextBtn_->setEnabled(true);
        focusLater(nextBtn_);
    } else if (!publishOrSubscribe) {
        if (nextBtn_->isEnabled()) setDefaultButton(nextBtn_);
        nextBtn_->setVisible(true);
    }

    // A cleanup page swaps Back and Next for the Cleanup button.
    const bool cleanup = page->isCleanupPage();
    prevBtn_->setVisible(!cleanup);
    if (cleanup) nextBtn_->setVisible(false);
    cleanupBtn_->setVisible(cleanup);
    dialogPanel_->update();
}

RvWizardPanel* RvWizardController::getNextPage() {
    // Values are merged before the validity check because getValues(1) may ask the user a question
    // that changes validity; an invalid page stays current. With rules A to B if type.1 is hub,
    // and A to C with no conditions, a type.1 of google matches only the second, so C is shown.
    mergeValues(currentPage_->getValues(1));
    if (!currentPage_->isPageValid()) return currentPage_;
    setNavStepList();
    for (const auto& rule : navigationProperties_) {
        if (rule.getStartPage() != currentPage_ || !rule.holds(values_)) continue;
        RvWizardPanel* target = rule.getNavPage();
        prevBtn_->setEnabled(!target->isFirstPage());
        pageList_.append(target);
        // The target gets all accumulated values before it is shown, and entering a page that
        // begins a new step advances the step panel.
        target->setValues(values_);
        if (target->isNewStep()) setNextStep();
        return target;
    }
    return currentPage_;
}

RvWizardPanel* RvWizardController::getPreviousPage() {
    // Back takes the first rule whose target is this page and whose conditions hold on the current
    // values, checked before this page's own keys are removed.
    for (const auto& rule : navigationProperties_) {
        if (rule.getNavPage() != currentPage_ || !rule.holds(values_)) continue;
        if (currentPage_->isNewStep()) setPreviousStep();
        const auto owned = currentPage_->getValues(-1);
        // The keys from getValues(-1) are dropped, so a later Next does not see a stale choice
        // from this page.
        for (auto it = owned.cbegin(); it != owned.cend(); ++it) values_.remove(it.key());
        currentPage_ = rule.getStartPage();
        currentPage_->setValues(values_);
        return currentPage_;
    }
    return currentPage_;
}

void RvWizardController::setNavStepList() {
    if (!currentPage_->isPageValid()) return;
    // Every matching step rule is applied in order, so the last match sets the list.
    for (const auto& rule : stepProperties_)
        if (rule.getStartPage() == currentPage_ && rule.holds(values_)) setSteps(rule.getStepList());
}

void RvWizardController::setSteps(const RvWizardStep::List& steps) {
    stepList_ = steps;
    if (!stepList_.isEmpty()) stepList_.first()->setIsSelected(true);
    // Selection restarts at the first step.
    selectedStepIndex_ = 0;
    if (stepsPanel_) stepsPanel_->setSteps(stepList_);
}

void RvWizardController::setNextStep() {
    if (stepList_.isEmpty()) return;
    const auto& current = stepList_[selectedStepIndex_];
    // Steps and their substeps share one flat list, so from a step's last substep the selection
    // jumps past them: at index 0 with 2 substeps, next is 0 + 2 + 1 = 3. Past the end it stays
    // put; otherwise the step's next substep is selected.
    if (current->getIsLastSelectedSubStep()) {
        const int next = selectedStepIndex_ + static_cast<int>(current->getSubSteps().size()) + 1;
        if (next < stepList_.size()) {
            current->setIsSelected(false);
            selectedStepIndex_ = next;
            stepList_[selectedStepIndex_]->setIsSelected(true);
        }
    } else {
        current->setNextSubStep();
    }
    if (stepsPanel_) stepsPanel_->refresh();
}

void RvWizardController::setPreviousStep() {
    if (stepList_.isEmpty()) return;
    const auto& current = stepList_[selectedStepIndex_];
    // From a step's first position the selection moves back one index, and on the first page the
    // default step list is restored; otherwise the previous substep is selected.
    if (current->getIsFirstStep()) {
        if (selectedStepIndex_ > 0) {
            current->setIsSelected(false);
            --selectedStepIndex_;
            stepList_[selectedStepIndex_]->setIsSelected(true, true);
        }
        if (currentPage_ && currentPage_->isFirstPage()) setSteps(defaultStepList_);
    } else {
        current->setPreviousSubStep();
    }
    if (stepsPanel_) stepsPanel_->refresh();
}

void RvWizardController::setStepPaneBackground(const QPixmap& image) {
    if (stepsPanel_) stepsPanel_->setBackground(image);
}

void RvWizardController::onButton(const QString& command) {
    try {
        actionPerformed(command);
    } catch (const std::exception& e) {
        getWindow()->unsetCursor();
        LOG4CXX_ERROR(logger, "Wizard command " << command.toStdString() << " failed: " << e.what());
    }
}

void RvWizardController::actionPerformed(const QString& command) {
    if (command == QStringLiteral("NEXT")) {
        setContentPanel(getNextPage());
        const bool uploads = currentPage_->isPublishPage() || currentPage_->isSubscribePage();
        // After Next, a page that can finish or uploads keeps the button state set by
        // setContentPanel; any other page enables Next only if it is valid and not last.
        if (!currentPage_->isCanFinish() && !uploads)
            nextBtn_->setEnabled(currentPage_->isPageValid() && !currentPage_->isLastPage());
    } else if (command == QStringLiteral("BACK")) {
        setContentPanel(getPreviousPage());
    } else if (command == QStringLiteral("FINISH")) {
        // A publish or subscribe page starts its work and the timer waits for it; any other page
        // finishes at once.
        if (currentPage_ && (currentPage_->isPublishPage() || currentPage_->isSubscribePage())) {
            currentPage_->startFinishWork();
            startFinishTask();
        } else {
            finish();
        }
    } else if (command == QStringLiteral("CANCEL")) {
        userWindowClosing();
    } else if (command == QStringLiteral("CLEANUP")) {
        // The cleanup event is fired before the window closes.
        BrelvoEventHandler::getInstance().fireEvent(busSource(), UIEventType::CLEANUP_CALENDAR);
        userWindowClosing();
    }
}

void RvWizardController::finish() {
    // The final page's values are merged and wizardComplete runs under a wait cursor before the
    // window closes; an exception skips the rest and is left to the caller.
    if (currentPage_) mergeValues(currentPage_->getValues());
    getWindow()->setCursor(Qt::WaitCursor);
    wizardComplete();
    getWindow()->unsetCursor();
    disposeWindow();
}

// The upload of a publish or subscribe page runs on; the buttons follow its canCancel
// flag until it sets canFinish, then the wizard finishes as usual.
void RvWizardController::startFinishTask() {
    // The timer is created once and reused on later finishes; disposeWindow stops it.
    if (!finishTimer_) {
        finishTimer_ = new QTimer(this);
        finishTimer_->setInterval(FINISH_POLL_MS);
        connect(finishTimer_, &QTimer::timeout, this, [this] {
            if (!currentPage_) return;
            if (!currentPage_->isCanFinish()) {
                const bool can = currentPage_->isCanCancel();
                prevBtn_->setEnabled(can);
                cancelBtn_->setEnabled(can);
                // Finish follows canCancel too, so it cannot be pressed again while the work
                // cannot be cancelled.
                finishBtn_->setEnabled(can);
                return;
            }
            // Stopped before finish, so the 50 ms poll does not run finish again.
            finishTimer_->stop();
            try {
                finish();
            } catch (const std::exception& e) {
                getWindow()->unsetCursor();
                LOG4CXX_ERROR(logger, "Wizard finish failed: " << e.what());
            }
        });
    }
    finishTimer_->start();
}

void RvWizardController::handlePageEvent(RvWizardPanel* page, const QString& command) {
    Q_UNUSED(page);
    // A valid page enables Next, or on the last page only Finish, and makes that button the Enter
    // target.
    if (command == QLatin1String(RvWizardPageEvent::PAGE_VALID)) {
        if (currentPage_ && currentPage_->isLastPage()) {
            nextBtn_->setEnabled(false);
            setDefaultButton(finishBtn_);
        } else {
            nextBtn_->setEnabled(true);
            setDefaultButton(nextBtn_);
        }
        finishBtn_->setEnabled(true);
    } else if (command == QLatin1String(RvWizardPageEvent::PAGE_INVALID)) {
        nextBtn_->setEnabled(false);
        if (prevBtn_->isEnabled()) {
            setDefaultButton(prevBtn_);
        } else {
            setDefaultButton(cancelBtn_);
            focusLater(cancelBtn_);
        }
        finishBtn_->setEnabled(false);
    } else if (command == QLatin1String(RvWizardPageEvent::NEXT_PAGE)) {
        // A page can move itself on through the same path as the Next button.
        if (currentPage_) setContentPanel(getNextPage());
    } else if (command == QLatin1String(RvWizardPageEvent::FINISH)) {
        // Unlike finish(), this completes the wizard without the wait cursor and without closing
        // the window.
        if (currentPage_) mergeValues(currentPage_->getValues());
        wizardComplete();
    } else if (command == QLatin1String(RvWizardPageEvent::DISABLE_BUTTONS)) {
        prevBtn_->setEnabled(false);
        cancelBtn_->setEnabled(false);
    }
}

} // namespace brelvo
