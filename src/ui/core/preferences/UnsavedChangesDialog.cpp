/*
 * Stands between a user's close request and the dialog's disposal. It turns every window-close
 * into the unsaved-changes question, using changeMade_ and the subclass's saveSettings.
 */
#include "ui/core/preferences/UnsavedChangesDialog.h"

#include "core/business/BConfiguration.h"
#include "ui/core/utilities/component/CustomOptionPane.h"

#include <QCloseEvent>

namespace brelvo {

void UnsavedChangesDialog::closeEvent(QCloseEvent* event) {
    // The close is always refused here; the dialog goes away only through dispose in
    // saveChangesBeforeClose.
    event->ignore();
    saveChangesBeforeClose();
}

void UnsavedChangesDialog::saveChangesBeforeClose() {
    if (!changeMade_) {
        dispose();
        return;
    }
    const int answer = CustomOptionPane::showYesNoCancelDialog(this, BConfiguration::getLocaleString(QStringLiteral("preferences.confirm.save_changes")),
                                                               BConfiguration::getLocaleString(QStringLiteral("preferences.confirm.save_changes.title")));
    // Answer 0 stores and closes, 1 closes without storing, and any other answer leaves the dialog
    // open.
    if (answer == 0) {
        saveSettings();
        dispose();
    } else if (answer == 1) {
        dispose();
    }
}

} // namespace brelvo
