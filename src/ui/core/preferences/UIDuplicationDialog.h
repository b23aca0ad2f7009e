#pragma once

#include "ui/core/preferences/UnsavedChangesDialog.h"

#include <QList>

class QPushButton;

namespace brelvo {

class PreferencesPanel;

// A dialog of its own for one preference page, with Save and Cancel: it fills the page
// from the stored settings, notices the first edit, asks before closing over unsaved
// edits, and stores the page's values. A subclass supplies the page in `init`.
class UIDuplicationDialog : public UnsavedChangesDialog {
    Q_OBJECT
public:
    // Owned by the main window.
    UIDuplicationDialog();
    explicit UIDuplicationDialog(QWidget* owner);

    virtual void init() = 0;
    void actionPerformed(const QString& command);
    // Stores the page's values and tells the program the preferences changed; always true.
    bool saveSettings() override;
    void setSaveButtonEnabled(bool enabled);

    bool isSyncTimeChanged() const { return syncTimeChanged_; }
    void setSyncTimeChanged(bool changed) { syncTimeChanged_ = changed; }
    QPushButton* saveButton() const { return saveBtn_; }
    QPushButton* cancelButton() const { return cancelBtn_; }
    PreferencesPanel* contentPanel() const { return contentPanel_; }
    const QList<QWidget*>& getComponentList() const { return components_; }

protected:
    void initializeDialog(const QString& title);

    PreferencesPanel* contentPanel_ = nullptr;

private:
    void createActionBar();
    void watch(QWidget* component);
    void inputChanged();

    QWidget* actionPnl_ = nullptr;
    QPushButton* saveBtn_ = nullptr;
    QPushButton* cancelBtn_ = nullptr;
    QList<QWidget*> components_;
    bool loadingCompleted_ = false;
    bool syncTimeChanged_ = false;
};

} // namespace brelvo
