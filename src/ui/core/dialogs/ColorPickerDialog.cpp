/*
 * Builds a grid of colour buttons on a fixed-size panel. Each click goes straight to the listener
 * as an action event whose command is PICK_COLOR_ plus the colour's name. The dialog itself keeps
 * no chosen colour.
 */
#include "ui/core/dialogs/ColorPickerDialog.h"

#include "core/business/BConfiguration.h"
#include "core/util/CalendarColor.h"
#include "ui/core/ManagerFactory.h"
#include "ui/core/UIView.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QDateTime>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QVBoxLayout>

namespace brelvo {

namespace {
constexpr int PER_ROW = 7;
constexpr int STEP = 30;
constexpr int MARGIN = 20;

QIcon swatch(const RgbColor& rgb) {
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(rgb.red(), rgb.green(), rgb.blue()));
    return QIcon(pixmap);
}
} // namespace

ColorPickerDialog::ColorPickerDialog(QWidget* owner, ActionListener* listener) : RvDialog(owner, false) { init(listener); }

ColorPickerDialog::ColorPickerDialog(ActionListener* listener) : RvDialog(ManagerFactory::getUIView(), false) { init(listener); }

void ColorPickerDialog::init(ActionListener* listener) {
    setWindowTitle(BConfiguration::getLocaleString(QStringLiteral("calendar.colorDialog.title")));
    panel_ = new QWidget(this);
    ContentPanel::apply(panel_);

    const QList<CalendarColor> colors = calendarColorValues();
    for (int i = 0; i < colors.size(); ++i) {
        const QString command = QString::fromLatin1(PICK_COLOR) + getName(colors[i]);
        auto* button = new QToolButton(panel_);
        button->setObjectName(command);
        button->setIcon(swatch(color(colors[i])));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(label(colors[i]));
        // Seven per row on a 30-pixel grid from a 20-pixel margin: colour 9 sits in row 1, column
        // 2, at (80, 50).
        button->setGeometry(MARGIN + STEP * (i % PER_ROW), MARGIN + STEP * (i / PER_ROW), 20, 20);
        connect(button, &QToolButton::clicked, this, [button, command, listener] {
            // The listener is captured as a raw pointer; a null one makes the buttons do nothing.
            if (listener) listener->actionPerformed({button, ActionEvent::ACTION_PERFORMED, command, QDateTime::currentMSecsSinceEpoch(), 0});
        });
        buttons_.append(button);
    }
    // The height gives one row per seven full colours plus one more: 12 colours give 30 × 1 + 30 =
    // 60.
    panel_->setFixedSize(240, STEP * (int(colors.size()) / PER_ROW) + STEP);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
    // Holds the dialog at the panel's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

} // namespace brelvo
