#include "ui/core/datepicker/AmPmSpinnerModel.h"

#include <gtest/gtest.h>

namespace brelvo {
namespace {

TEST(AmPmSpinnerModelTest, WrapsAndStepsTheLinkedModel) {
    AmPmSpinnerModel amPm({QStringLiteral("AM"), QStringLiteral("PM")});
    AmPmSpinnerModel day({QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed")});
    amPm.setLinkedModel(&day);
    day.setValue(QStringLiteral("Tue"));

    // Inside the list nothing else moves.
    EXPECT_EQ(amPm.getNextValue(), QStringLiteral("PM"));
    EXPECT_EQ(day.getValue(), QStringLiteral("Tue"));
    amPm.setValue(QStringLiteral("PM"));
    EXPECT_EQ(amPm.getPreviousValue(), QStringLiteral("AM"));
    EXPECT_EQ(day.getValue(), QStringLiteral("Tue"));

    // Past the last: the first, and the linked model one on.
    EXPECT_EQ(amPm.getNextValue(), QStringLiteral("AM"));
    EXPECT_EQ(day.getValue(), QStringLiteral("Wed"));
    // Before the first: the last, and the linked model one back.
    amPm.setValue(QStringLiteral("AM"));
    EXPECT_EQ(amPm.getPreviousValue(), QStringLiteral("PM"));
    EXPECT_EQ(day.getValue(), QStringLiteral("Tue"));

    // A model without a link wraps alone; unknown values are ignored.
    day.setValue(QStringLiteral("Sun"));
    EXPECT_EQ(day.getValue(), QStringLiteral("Tue"));
    day.setValue(QStringLiteral("Wed"));
    EXPECT_EQ(day.getNextValue(), QStringLiteral("Mon"));
    EXPECT_EQ(day.firstValue(), QStringLiteral("Mon"));
    EXPECT_EQ(day.lastValue(), QStringLiteral("Wed"));
}

} // namespace
} // namespace brelvo
