#pragma once

#include "ui/core/preferences/PreferencesPanel.h"
#include "ui/core/preferences/UnsavedChangesDialog.h"

#include <QList>
#include <functional>

class QListWidget;
class QPushButton;

namespace brelvo {

class NetworkPreferencesPanel;
class UIView;

// The frame of the preferences dialog: the list of pages, the page shown and OK,
// Apply and Cancel. It fills the pages from the stored settings, notices the first
// change, and on OK or Apply tests a changed proxy before anything is stored, stores
// every page's values and applies what must take effect at once. A subclass builds
// the pages in `init`.
class UIPreferencesDialog : public UnsavedChangesDialog {
    Q_OBJECT
public:
    // What restarts the synchronisation schedule after a changed frequency was stored.
    static void setScheduleRestarter(std::function<void()> restarter);
    static void resetForTesting();

    explicit UIPreferencesDialog(UIView* view);
    UIPreferencesDialog();

    virtual void init() = 0;
    void selectPanel(int index);
    void setApplyButtonEnabled(bool enabled);
    // Stores the pages' values; false when the proxy test failed and nothing was stored.
    bool saveSettings() override;
    void actionPerformed(const QString& command);

    bool isSyncTimeChanged() const { return syncTimeChanged_; }
    int currentIndex() const { return shownIndex_; }
    const QList<PreferencesPanel*>& contentPanels() const { return contentPanels_; }
    QListWidget* preferenceList() const { return prefList_; }
    QPushButton* okButton() const { return okBtn_; }
    QPushButton* applyButton() const { return applyBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }
    const QList<QWidget*>& getComponentList() const { return components_; }

protected:
    void initSelectionPanel();
    void setPreferencePanelSize(const QSize& size);
    void initializeDialog();
    void switchContent(int index);

    QList<PreferencesPanel*> contentPanels_;
    NetworkPreferencesPanel* networkPreferencesPanel_ = nullptr;

private:
    void initActionPanel();
    void createComponentList();
    void watch(QWidget* component);
    void inputChanged(QWidget* component);
    void applyDefaultCalendar(const QString& key);
    void layoutDialog();
    void resizeEvent(QResizeEvent* event) override;

    QListWidget* prefList_ = nullptr;
    QWidget* selectionPnl_ = nullptr;
    QWidget* contentPnl_ = nullptr;
    QWidget* actionPnl_ = nullptr;
    QPushButton* okBtn_ = nullptr;
    QPushButton* applyBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QList<QWidget*> components_;
    int shownIndex_ = -1;
    bool loadingCompleted_ = false;
    bool syncTimeChanged_ = false;
};

} // namespace brelvo
