#pragma once

#include "ui/core/preferences/UIDuplicationDialog.h"

namespace brelvo {

class DuplicateRemovalPanel;

// The duplicate-removal settings in a dialog of their own ("Event Duplication Settings").
class DuplicationDialog : public UIDuplicationDialog {
    Q_OBJECT
public:
    DuplicationDialog();
    explicit DuplicationDialog(QWidget* owner);

    void init() override;
    DuplicateRemovalPanel* duplicateRemovalPanel() const { return dupPreferencesPanel_; }

private:
    DuplicateRemovalPanel* dupPreferencesPanel_ = nullptr;
};

} // namespace brelvo
