/*
 * Tests ColoredCheckBoxListRenderer, which tints a row's check box with a calendar's colour, both
 * through its getters and through the pixels a CheckBoxList paints. In the table, the box takes
 * the colour only when Google is the first sync source and a colour is set. Every other entry,
 * plain text included, gets a white box.
 */
#include "core/model/calendar/SyncSource.h"
#include "ui/core/utilities/component/CheckBoxList.h"
#include "ui/core/utilities/component/DefaultSelectable.h"
#include "ui/core/utilities/renderer/ColoredCheckBoxListRenderer.h"
#include "ui/core/utilities/renderer/ListEntries.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Builds a calendar with the given colour, or none, and one source per listed type in order. The
// order matters, as the Google-second case shows.
std::shared_ptr<BrCalendar> calendar(const QString& name, QList<CalendarType> kinds, std::optional<RgbColor> colour) {
    auto cal = std::make_shared<BrCalendar>(name);
    cal->setColor(colour);
    for (CalendarType kind : kinds) {
        auto source = std::make_shared<SyncSource>(QStringLiteral("s"));
        source->setCalendarType(kind);
        cal->getSyncSources().append(source);
    }
    return cal;
}

// Wraps any value in a shared DefaultSelectable carried in a QVariant, as the list entries expect.
QVariant item(const QVariant& object) { return QVariant::fromValue(std::make_shared<DefaultSelectable>(object)); }

TEST(ColoredCheckBoxListRendererTest, OnlyAGoogleCalendarColoursItsBox) {
    const RgbColor teal(0, 128, 128);
    struct Case {
        const char* name;
        QVariant entry;
        QString text;
        QColor box;
    };
    const Case cases[] = {
        {"Google first", item(QVariant::fromValue(calendar("Team", {CalendarType::GOOGLE, CalendarType::OUTLOOK}, teal))), "Team", QColor(0, 128, 128)},
        {"Google second", item(QVariant::fromValue(calendar("Home", {CalendarType::OUTLOOK, CalendarType::GOOGLE}, teal))), "Home", Qt::white},
        {"Google without colour", item(QVariant::fromValue(calendar("Bare", {CalendarType::GOOGLE}, std::nullopt))), "Bare", Qt::white},
        {"no sources", item(QVariant::fromValue(calendar("None", {}, teal))), "None", Qt::white},
        {"plain text", item(QStringLiteral("All Calendars")), "All Calendars", Qt::white},
    };
    QListWidget list;
    ColoredCheckBoxListRenderer renderer;
    // Before any cell is drawn the box is cyan, a colour no case below expects.
    EXPECT_EQ(renderer.checkBoxBackground(), QColor(Qt::cyan));
    // Each case follows another, so nothing is left over from the previous cell.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The call returns the renderer itself, which is what the list then paints.
        EXPECT_EQ(renderer.getListCellRendererComponent(&list, c.entry, 0, false, false), &renderer);
        EXPECT_EQ(renderer.text(), c.text);
        EXPECT_EQ(renderer.checkBoxBackground(), c.box);
    }
}

TEST(ColoredCheckBoxListRendererTest, CheckBoxListPaintsTheBoxInTheRenderersColour) {
    CheckBoxList list;
    list.setCellRenderer(std::make_unique<ColoredCheckBoxListRenderer>());
    list.setEntries({item(QVariant::fromValue(calendar("Team", {CalendarType::GOOGLE}, RgbColor(200, 0, 0))))});
    list.resize(200, 60);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    // Grabs the painted viewport and scans the whole check box rectangle for the exact red,
    // because the indicator's frame pixels are not red.
    const QImage shot = list.viewport()->grab().toImage();
    const QRect box = list.checkBoxRect(0);
    // The box's corner, inside the indicator's frame, shows the calendar's red.
    bool red = false;
    for (int x = box.left(); x <= box.right() && !red; ++x)
        for (int y = box.top(); y <= box.bottom() && !red; ++y)
            red = shot.pixelColor(x, y) == QColor(200, 0, 0);
    EXPECT_TRUE(red);
}

} // namespace
} // namespace brelvo
