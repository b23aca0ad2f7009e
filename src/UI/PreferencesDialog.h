#pragma once

#include "ui/core/preferences/UIPreferencesDialog.h"

namespace brelvo {

class DuplicateRemovalPreferencesPanel;
class GeneralPreferencesPanel;
class SynchronizationPreferencesPanel;

// The program's preferences: duplicate removal, synchronisation, network and the
// application's start-up options, in that order.
class PreferencesDialog : public UIPreferencesDialog {
    Q_OBJECT
public:
    explicit PreferencesDialog(UIView* view);
    PreferencesDialog();

    // Shows the duplicate-removal page.
    void jumpToDuplication();

protected:
    void init() override;

private:
    DuplicateRemovalPreferencesPanel* duplicationRemovalPanel_ = nullptr;
    SynchronizationPreferencesPanel* syncPanel_ = nullptr;
    GeneralPreferencesPanel* generalPreferencesPanel_ = nullptr;
};

} // namespace brelvo
