#pragma once

#include "ui/core/dialogs/NewCalendarDialog.h"

namespace brelvo {

// Asks for the name of a new Apple iCal calendar while a connector is being set up.
class AddAppleICalCalendarDialog : public NewCalendarDialog {
    Q_OBJECT
public:
    AddAppleICalCalendarDialog(RvDialog* parent, ActionListener* listener);
};

} // namespace brelvo
