/*
 * Draws all catalogue images onto one contact sheet. Pictures of up to 40 pixels each way go into
 * a grid of 40-pixel cells, 20 per row, and larger pictures are packed below in rows from left to
 * right.
 */
#include "ui/controller/IconFactory.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Writes every catalogue image onto one sheet when BV_SCREENSHOT_DIR names a folder,
// so a person can look the pictures over; otherwise it does nothing.
TEST(ImageSheet, WritesContactSheetOnRequest) {
    const QString dir = qEnvironmentVariable("BV_SCREENSHOT_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "BV_SCREENSHOT_DIR not set";
    const int cell = 40, columns = 20;
    QList<QPixmap> small, large;
    for (const IconFactory icon : IconFactory::values()) {
        QPixmap p = icon.getPixmap();
        (p.width() > 40 || p.height() > 40 ? large : small).append(p);
    }
    // Rounded-up division: 41 small pictures give (41 + 19) / 20 = 3 rows. The 560 extra pixels
    // are the room for large pictures, which are drawn without a check against the bottom edge.
    const int rows = (small.size() + columns - 1) / columns;
    QImage sheet(columns * cell, rows * cell + 560, QImage::Format_ARGB32);
    sheet.fill(QColor(235, 235, 235));
    QPainter painter(&sheet);
    for (int i = 0; i < small.size(); ++i) {
        const int x = (i % columns) * cell, y = (i / columns) * cell;
        // Cells are inset 2 pixels, and their backgrounds alternate by row between white and dark
        // grey, so pictures show against both; each picture is centred in its cell.
        painter.fillRect(x + 2, y + 2, cell - 4, cell - 4, (i / columns) % 2 ? QColor(60, 60, 60) : QColor(255, 255, 255));
        painter.drawPixmap(x + (cell - small[i].width()) / 2, y + (cell - small[i].height()) / 2, small[i]);
    }
    int x = 0, y = rows * cell + 5, rowHeight = 0;
    for (const QPixmap& p : large) {
        // A picture that would pass the right edge starts a new row, 5 pixels below the tallest
        // picture of the row just finished.
        if (x + p.width() > sheet.width()) { x = 0; y += rowHeight + 5; rowHeight = 0; }
        painter.drawPixmap(x, y, p);
        x += p.width() + 5;
        rowHeight = std::max(rowHeight, p.height());
    }
    painter.end();
    ASSERT_TRUE(sheet.save(dir + QStringLiteral("/images.png")));
}

} // namespace
} // namespace brelvo
