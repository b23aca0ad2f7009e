/*
 * Tests the colour picker dialog. It checks that the dialog lays out one icon button per calendar
 * colour in a grid seven wide, each icon filled with that colour. Clicking a button sends the
 * colour's command to the listener given at construction and leaves the dialog open, while Escape
 * hides it.
 */
#include "ui/core/dialogs/ColorPickerDialog.h"

#include "core/util/CalendarColor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Collects the action command of each event it receives, so tests can compare the commands in
// order.
struct CommandRecorder : ActionListener {
    void actionPerformed(const ActionEvent& event) override { commands << event.actionCommand; }
    QStringList commands;
};

TEST(ColorPickerDialogTest, OneButtonPerCalendarColourInRowsOfSeven) {
    CommandRecorder listener;
    ColorPickerDialog dialog(nullptr, &listener);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Choose Color"));
    EXPECT_FALSE(dialog.isModal());
    const QList<CalendarColor> colours = calendarColorValues();
    ASSERT_EQ(dialog.colorButtons().size(), 21);
    for (int i = 0; i < colours.size(); ++i) {
        SCOPED_TRACE(i);
        QAbstractButton* button = dialog.colorButtons()[i];
        // Button i sits in column i % 7 and row i / 7, with a 30-pixel pitch and a 20-pixel
        // offset. For example, i = 10 gives x = 20 + 30·3 = 110 and y = 20 + 30·1 = 50.
        EXPECT_EQ(button->geometry(), QRect(20 + 30 * (i % 7), 20 + 30 * (i / 7), 20, 20));
        const RgbColor rgb = color(colours[i]);
        // Samples the centre pixel of a 16×16 rendering of the icon and compares it with the
        // colour's RGB values.
        EXPECT_EQ(button->icon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(rgb.red(), rgb.green(), rgb.blue()));
    }
}

TEST(ColorPickerDialogTest, APressedColourGoesToTheListenerAndTheDialogStays) {
    CommandRecorder listener;
    ColorPickerDialog dialog(nullptr, &listener);
    dialog.show();
    // Processes pending events so the shown dialog has its layout before the mouse click lands.
    QApplication::processEvents();
    QTest::mouseClick(dialog.colorButtons()[10], Qt::LeftButton); // second row, fourth button
    dialog.colorButtons()[0]->click();
    // Both the mouse click and the programmatic click reach the listener.
    EXPECT_EQ(listener.commands, (QStringList{QStringLiteral("PICK_COLOR_YELLOW"), QStringLiteral("PICK_COLOR_DEFAULT")}));
    EXPECT_TRUE(dialog.isVisible());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace brelvo
