#pragma once

#include "ui/core/utilities/component/RvDialog.h"

namespace brelvo {

// The base of the preference dialogs: closed over unsaved edits (the window's close
// button, or a subclass's Cancel), it asks whether to store them first.
class UnsavedChangesDialog : public RvDialog {
    Q_OBJECT
public:
    using RvDialog::RvDialog;

    // Stores the dialog's values; false when nothing could be stored.
    virtual bool saveSettings() = 0;
    bool isChangeMade() const { return changeMade_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Closes at once when nothing changed; otherwise asks, and stores and closes (yes),
    // closes without storing (no) or stays open (cancel).
    void saveChangesBeforeClose();

    bool changeMade_ = false;
};

} // namespace brelvo
