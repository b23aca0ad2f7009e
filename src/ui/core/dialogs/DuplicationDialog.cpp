/*
 * Supplies a `DuplicateRemovalPanel` as the content of the shared duplication dialog, then
 * initialises that dialog with the localised title.
 */
#include "ui/core/dialogs/DuplicationDialog.h"

#include "core/business/BConfiguration.h"
#include "ui/core/preferences/panels/DuplicateRemovalPanel.h"

namespace brelvo {

DuplicationDialog::DuplicationDialog() : UIDuplicationDialog() { init(); }
DuplicationDialog::DuplicationDialog(QWidget* owner) : UIDuplicationDialog(owner) { init(); }

void DuplicationDialog::init() {
    dupPreferencesPanel_ = new DuplicateRemovalPanel(this);
    contentPanel_ = dupPreferencesPanel_;
    initializeDialog(BConfiguration::getLocaleString(QStringLiteral("calendar.dialog.duplication.title")));
}

} // namespace brelvo
