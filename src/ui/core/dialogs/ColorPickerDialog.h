#pragma once

#include "ui/core/listener/ActionListener.h"
#include "ui/core/utilities/component/RvDialog.h"

#include <QList>

class QAbstractButton;

namespace brelvo {

// A small window with one square button per calendar colour. A pressed button sends
// "PICK_COLOR_" and the colour's name to the listener given at construction; what
// happens then (closing, recolouring) is the listener's business.
class ColorPickerDialog : public RvDialog {
    Q_OBJECT
public:
    static constexpr const char* PICK_COLOR = "PICK_COLOR_";

    // The listener is not owned and must outlive the dialog.
    ColorPickerDialog(QWidget* owner, ActionListener* listener);
    // Owned by the main window.
    explicit ColorPickerDialog(ActionListener* listener);

    // The colour buttons, in the palette's order.
    const QList<QAbstractButton*>& colorButtons() const { return buttons_; }

private:
    void init(ActionListener* listener);

    QWidget* panel_ = nullptr;
    QList<QAbstractButton*> buttons_;
};

} // namespace brelvo
