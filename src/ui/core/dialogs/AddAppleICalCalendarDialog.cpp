/*
 * Sets up a new-calendar dialog with only the shared rows, under the given title key at 300×120.
 * It then centres the dialog on its parent and attaches the listener.
 */
#include "ui/core/dialogs/AddAppleICalCalendarDialog.h"

namespace brelvo {

AddAppleICalCalendarDialog::AddAppleICalCalendarDialog(RvDialog* parent, ActionListener* listener)
    : NewCalendarDialog(parent, QStringLiteral("wizard.calendar.appleical.add_cal"), QSize(300, 120)) {
    placeCommonRows();
    centreOnParent();
    addActionListeners(listener);
}

} // namespace brelvo
