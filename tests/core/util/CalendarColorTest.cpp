/*
 * Tests the calendar color palette: labels and RGB values, alignment with the GoogleColor palette
 * by name and position, and that random picks always come from the palette.
 */
#include "core/util/CalendarColor.h"
#include "core/util/GoogleColor.h"

#include <gtest/gtest.h>

using namespace brelvo;

TEST(CalendarColorTest, LabelsAndValues) {
    EXPECT_EQ(label(CalendarColor::DARK_YELLOW), QStringLiteral("dark yellow"));
    EXPECT_EQ(label(CalendarColor::DEFAULT), QStringLiteral("default"));
    EXPECT_EQ(color(CalendarColor::DARK_YELLOW), RgbColor(255, 174, 0));
    EXPECT_EQ(color(CalendarColor::LIGHT_YELLOW), RgbColor(181, 131, 10));
    EXPECT_EQ(color(GoogleColor::ORANGE), RgbColor(110, 110, 65));
    EXPECT_EQ(color(CalendarColor::DEFAULT).alpha(), 255);
}

TEST(CalendarColorTest, PalettesShareNamesInOrder) {
    const auto ours = calendarColorValues();
    const auto google = googleColorValues();
    ASSERT_EQ(ours.size(), 21);
    ASSERT_EQ(google.size(), 21);
    for (int i = 0; i < 21; ++i) {
        // Position i holds the same name in both palettes, and that name maps back to our color.
        EXPECT_EQ(getName(ours[i]), getName(google[i]));
        EXPECT_EQ(calendarColorFromName(getName(google[i])), ours[i]);
    }
}

TEST(CalendarColorTest, RandomColorIsFromThePalette) {
    QList<RgbColor> palette;
    for (CalendarColor c : calendarColorValues()) palette.append(color(c));
    // 200 draws make a value from outside the palette very likely to show up if one were possible.
    for (int i = 0; i < 200; ++i) EXPECT_TRUE(palette.contains(getRandomColor()));
}
