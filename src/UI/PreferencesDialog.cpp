/*
 * Builds the program's preferences dialog from four pages on top of the shared dialog base, and
 * lets callers open it at the duplicate-removal page.
 */
#include "UI/PreferencesDialog.h"

#include "ui/core/preferences/panels/DuplicateRemovalPreferencesPanel.h"
#include "ui/core/preferences/panels/GeneralPreferencesPanel.h"
#include "ui/core/preferences/panels/NetworkPreferencesPanel.h"
#include "ui/core/preferences/panels/SynchronizationPreferencesPanel.h"

namespace brelvo {

PreferencesDialog::PreferencesDialog(UIView* view) : UIPreferencesDialog(view) { init(); }
PreferencesDialog::PreferencesDialog() : UIPreferencesDialog() { init(); }

// Both constructors call this, and called from a constructor the virtual call reaches this class's
// init. The pages are made with the dialog as parent and listed in contentPanels_ before
// initSelectionPanel, setPreferencePanelSize and initializeDialog run.
void PreferencesDialog::init() {
    duplicationRemovalPanel_ = new DuplicateRemovalPreferencesPanel(this);
    syncPanel_ = new SynchronizationPreferencesPanel(this);
    networkPreferencesPanel_ = new NetworkPreferencesPanel(this);
    generalPreferencesPanel_ = new GeneralPreferencesPanel(this);
    contentPanels_ = {duplicationRemovalPanel_, syncPanel_, networkPreferencesPanel_, generalPreferencesPanel_};
    initSelectionPanel();
    setPreferencePanelSize(QSize(530, 460));
    initializeDialog();
}

// Index 0 is duplicationRemovalPanel_, the first entry of contentPanels_, so reordering that list
// changes which page this opens.
void PreferencesDialog::jumpToDuplication() { selectPanel(0); }

} // namespace brelvo
