#pragma once

#include "core/model/calendar/BrCalendar.h"
#include "ui/core/wizards/RvWizardPageListener.h"

#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QThread;

namespace brelvo {

class Account;
class LinkLabel;
class RvLabel;
class UICalendarMgr;

// The values a wizard collects from its pages, by dotted key. Texts are QString, flags
// bool, and model objects are held as std::shared_ptr (connectors, connector lists,
// sources, accounts).
using WizardValues = QVariantMap;
using WizardCalendarList = QList<std::shared_ptr<BrCalendar>>;

// The base of every wizard page. A page fills its widgets from the wizard's values when
// it is entered (setValues), hands its own keys back (getValues), says whether the
// wizard may leave it forwards (isPageValid) and tells the wizard about changes through
// page events. A page serving one side of a two-sided connector adds ".1" or ".2" to
// every key it writes.
class RvWizardPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int BORDER_GAP = 15;
    static constexpr int HEADER_GAP = 10;
    static constexpr int HGAP = 5;
    static constexpr int VGAP = 5;
    static constexpr int ERROR_GAP = 5;

    // True when the product property is "Brelvo Hub Plugin".
    static bool IS_HUB_PLUGIN();

    explicit RvWizardPanel(QWidget* parent = nullptr);
    ~RvWizardPanel() override;

    void addPageListener(RvWizardPageListener* listener);
    void removePageListener(RvWizardPageListener* listener);

    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }
    // "" for index 0, else "." and the index (".1", ".2").
    QString getIndexString() const;
    // "CALENDAR", "ZOVADIV", "HUB" or "Unsupported".
    const QString& getProductVersion() const { return productVersion_; }
    void setProductVersion();

    // Every key the page owns with its current value.
    virtual WizardValues getValues() = 0;
    // n > 0: what Next merges; n <= 0: the keys that Back removes (values ignored).
    virtual WizardValues getValues(int n);
    // Whether the wizard may leave the page forwards; answered from the page's state.
    virtual bool isPageValid() = 0;
    // The wizard's whole map, each time the page is entered.
    virtual void setValues(const WizardValues& values) = 0;
    // What a publish or subscribe page starts when Finish is pressed; it sets canFinish
    // when done.
    virtual void startFinishWork() {}

    bool isCanCancel() const { return canCancel_; }
    bool isCanClose() const { return canClose_; }
    bool isCanFinish() const { return canFinish_; }
    bool isCanPrevious() const { return canPrevious_; }
    bool isCleanupPage() const { return cleanupPage_; }
    bool isFirstPage() const { return firstPage_; }
    bool isLastPage() const { return lastPage_; }
    bool isNewStep() const { return isNewStep_; }
    bool isPublishPage() const { return publishPage_; }
    bool isSubscribePage() const { return subscribePage_; }
    void setCanCancel(bool value) { canCancel_ = value; }
    void setCanPrevious(bool value) { canPrevious_ = value; }
    void setIsCanFinish(bool value) { canFinish_ = value; }
    void setIsCleanupPage(bool value) { cleanupPage_ = value; }
    void setIsFirstPage(bool value) { firstPage_ = value; }
    void setIsLastPage(bool value) { lastPage_ = value; }
    void setIsNewStep(bool value) { isNewStep_ = value; }
    void setIsPublishPage(bool value) { publishPage_ = value; }
    void setIsSubscribePage(bool value) { subscribePage_ = value; }

    // Among the keys beginning with `prefix`, the value of the one with the largest
    // number after the prefix (the bare prefix counts only while nothing was taken).
    static QVariant getLatest(const WizardValues& values, const QString& prefix);

    // Orders connectors by the name of their first source, ignoring case; a connector
    // whose first source has no name (or that has no source) comes last.
    struct SourceComparator {
        static int compare(const BrCalendar& a, const BrCalendar& b);
        bool operator()(const std::shared_ptr<BrCalendar>& a, const std::shared_ptr<BrCalendar>& b) const {
            return compare(*a, *b) < 0;
        }
    };

protected:
    void fireDisableEvent();
    void fireNextPage();
    void firePageEvent(const QString& command);
    void firePageInvalidEvent();
    void firePageValidEvent();
    void setCanClose(bool value) { canClose_ = value; }
    // The text of a message bundle key.
    static QString text(const char* key);
    // The registered calendar manager of the user interface (one of the page's own
    // when none is registered).
    static UICalendarMgr& calendarManager();
    // Stores an account whose service has just accepted its credentials; a new one is
    // counted for the statistics first.
    static void storeCheckedAccount(Account& account);
    // Runs `work` on a thread of its own, then `done` on the GUI thread unless the page
    // is gone by then. The thread deletes itself once it ended; the page holds it in a
    // QPointer to know whether it still runs.
    QThread* startWorker(std::function<void()> work, std::function<void()> done);
    // The page's title in the heading font.
    QLabel* createTitle(const char* key);
    // The word-wrapped explanation below the title, in the text font.
    QLabel* createExplanation(const QString& text = QString());
    // The page's status line: bold, with the idle loading picture.
    RvLabel* createStatusLabel();
    // The bold red note that the kinds which need the internet are off; hidden.
    QLabel* createOfflineNote(const QString& text);
    // The note that the program can remove duplicate events, and the link to the page
    // about it.
    std::pair<QLabel*, LinkLabel*> createDuplicateInfo();
    // The buttons beside a calendar list that tick all calendars and clear the ticks,
    // `side` pixels square; a click hands "SELECT_ALL_CALENDARS" or "CLEAR_SELECTION" to
    // `action`.
    std::pair<QPushButton*, QPushButton*> createSelectionButtons(int side, const std::function<void(const QString&)>& action);
    // Keeps at most one item of `list` ticked: ticking one unticks the others. `changed`
    // follows every change of the ticks but those made while `filling` is set.
    void allowOneTick(QListWidget* list, bool& filling, const std::function<void()>& changed);
    // Ticks every item of `list` that can be ticked, or clears every tick; `filling` is
    // set meanwhile.
    static void tickAll(QListWidget* list, bool& filling, bool ticked);

private:
    mutable std::mutex listenerMutex_;
    std::vector<RvWizardPageListener*> listenerList_;
    QString productVersion_;
    int index_ = 0;
    std::atomic<bool> firstPage_{false};
    std::atomic<bool> lastPage_{false};
    std::atomic<bool> publishPage_{false};
    std::atomic<bool> subscribePage_{false};
    std::atomic<bool> canFinish_{false};
    std::atomic<bool> canClose_{true};
    std::atomic<bool> canPrevious_{true};
    std::atomic<bool> canCancel_{true};
    std::atomic<bool> isNewStep_{false};
    std::atomic<bool> cleanupPage_{false};
};

} // namespace brelvo

Q_DECLARE_METATYPE(std::shared_ptr<brelvo::BrCalendar>)
Q_DECLARE_METATYPE(brelvo::WizardCalendarList)
