/*
 * Checks CalendarComboBox and its CalendarSourceCbxRenderer: the text and icon shown for each row
 * and for the closed box, selection of rows, of calendars outside the list and in an empty box,
 * and how entries compare. The helpers build calendars with a primary key and one SyncSource per
 * given kind. rowText and boxText read the renderer's text right after it renders a row or the
 * selected item, because the renderer holds what it rendered last.
 */
#include "core/model/calendar/SyncSource.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CalendarComboBox.h"
#include "ui/core/utilities/renderer/ListEntries.h"

#include <QAbstractItemView>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Each kind adds its own SyncSource. The key is what the box and its entries compare by.
std::shared_ptr<BrCalendar> calendar(const QString& name, qint64 key, const QList<CalendarType>& kinds = {}) {
    auto cal = std::make_shared<BrCalendar>(name);
    cal->setPrimaryKey(key);
    for (CalendarType kind : kinds) {
        auto source = std::make_shared<SyncSource>(QStringLiteral("s"));
        source->setCalendarType(kind);
        cal->getSyncSources().append(source);
    }
    return cal;
}

QString rowText(CalendarComboBox& box, int row) {
    // Renders the row as unselected and unfocused, then reads the text the renderer took on.
    box.cellRenderer()->getListCellRendererComponent(box.view(), box.itemData(row), row, false, false);
    return box.cellRenderer()->text();
}

QString boxText(CalendarComboBox& box) {
    box.renderSelected();
    return box.cellRenderer()->text();
}

TEST(CalendarComboBoxTest, TheDuplicatesRowIsNamedButTheBoxShowsTheCalendar) {
    const auto a = calendar(QStringLiteral("Alpha"), 1);
    const auto b = calendar(QStringLiteral("Beta"), 2);
    // The second argument names the duplicate calendar, whose row is labelled Duplicate Event. The
    // selection still starts at row 0, not at the duplicate.
    CalendarComboBox box({a, b}, b);
    EXPECT_EQ(box.font(), RvFont(RvFont::DefaultSmaller).font());
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(rowText(box, 0), QStringLiteral("Alpha"));
    EXPECT_EQ(rowText(box, 1), QStringLiteral("Duplicate Event"));
    EXPECT_EQ(box.getSelectedItem(), a);
    box.setCurrentIndex(1);
    EXPECT_EQ(box.getSelectedItem(), b);
    // The closed box shows the calendar's real name, not the duplicate label.
    EXPECT_EQ(boxText(box), QStringLiteral("Beta"));
    EXPECT_EQ(box.getItemAt(0), a);

    // Another object with the duplicate's key is named too.
    box.setModel({a, calendar(QStringLiteral("Beta copy"), 2), calendar(QStringLiteral("Gamma"), 3)});
    // setModel puts the selection back on row 0.
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(rowText(box, 1), QStringLiteral("Duplicate Event"));
    EXPECT_EQ(rowText(box, 2), QStringLiteral("Gamma"));
}

TEST(CalendarComboBoxTest, EmptyBoxGivesANewEmptyCalendar) {
    CalendarComboBox box(QList<std::shared_ptr<BrCalendar>>{});
    EXPECT_EQ(box.count(), 0);
    // With no rows, getSelectedItem still returns a calendar, not null, with an empty name. The
    // box shows no text and the local icon.
    const auto selected = box.getSelectedItem();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getName(), QString());
    EXPECT_EQ(boxText(box), QString());
    EXPECT_EQ(box.cellRenderer()->shownIcon(), IconFactory::CALENDAR_LOCAL_16);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box)); // painting an empty box works
}

TEST(CalendarComboBoxTest, ACalendarOutsideTheListIsShownWithoutBecomingARow) {
    const auto a = calendar(QStringLiteral("Alpha"), 1);
    CalendarComboBox box({a});
    // LOCAL is not counted, so THIRTY_BOXES is the one counted source and picks the icon.
    const auto outside = calendar(QStringLiteral("Elsewhere"), 9, {CalendarType::LOCAL, CalendarType::THIRTY_BOXES});
    box.setSelectedItem(outside);
    EXPECT_EQ(box.getSelectedItem(), outside);
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(boxText(box), QStringLiteral("Elsewhere"));
    EXPECT_EQ(box.cellRenderer()->shownIcon(), IconFactory::CALENDAR_THIRTYBOXES_16);
    box.setSelectedItem(CalendarComboBox::UICCalendar(calendar(QStringLiteral("Other"), 5))); // not a row: nothing changes
    EXPECT_EQ(box.getSelectedItem(), outside);
    // Selecting a wrapped calendar that is a row selects that row and drops the outside calendar.
    box.setSelectedItem(CalendarComboBox::UICCalendar(a));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(box.getSelectedItem(), a);
}

// compareTo goes by primary key only. The same key gives 0 whatever the names, null gives -1, and
// two different keys give opposite signs each way round.
TEST(CalendarComboBoxTest, EntriesCompareByKeyAndNeverEqualForDifferentKeys) {
    const CalendarComboBox::UICCalendar a(calendar(QStringLiteral("Same"), 1));
    const CalendarComboBox::UICCalendar b(calendar(QStringLiteral("Same"), 2));
    const CalendarComboBox::UICCalendar a2(calendar(QStringLiteral("Other"), 1));
    EXPECT_EQ(a.compareTo(&a2), 0);
    EXPECT_EQ(a.compareTo(nullptr), -1);
    EXPECT_NE(a.compareTo(&b), 0);
    EXPECT_EQ((a.compareTo(&b) > 0), (b.compareTo(&a) < 0));
}

TEST(CalendarSourceCbxRendererTest, PictureOfTheOneCountedSourceAndColours) {
    struct Case {
        const char* name;
        QList<CalendarType> kinds;
        IconFactory::Value icon;
    };
    // LOCAL is not counted. One other counted kind picks its own icon, two counted kinds give the
    // sync icon, and MULTISYNC falls back to the local icon, as no source does.
    const Case cases[] = {
        {"none", {}, IconFactory::CALENDAR_LOCAL_16},
        {"Google", {CalendarType::LOCAL, CalendarType::GOOGLE}, IconFactory::CALENDAR_GOOGLE_16},
        {"Outlook", {CalendarType::OUTLOOK}, IconFactory::CALENDAR_OUTLOOK_16},
        {"Apple iCal", {CalendarType::APPLE_ICAL}, IconFactory::CALENDAR_APPLEICAL_16},
        {"iCal", {CalendarType::ICAL}, IconFactory::CALENDAR_ICAL_16},
        {"Hub", {CalendarType::HUB}, IconFactory::CALENDAR_HUB_16},
        {"two", {CalendarType::LOCAL, CalendarType::GOOGLE, CalendarType::OUTLOOK}, IconFactory::CALENDAR_SYNCCAL_16},
        {"other kind", {CalendarType::MULTISYNC}, IconFactory::CALENDAR_LOCAL_16},
    };
    // An empty box is enough here, since the renderer is driven directly.
    CalendarComboBox box;
    CalendarSourceCbxRenderer& renderer = *box.cellRenderer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        renderer.getListCellRendererComponent(box.view(), QVariant::fromValue(calendar(QStringLiteral(" x "), 1, c.kinds)), 0, false, false);
        EXPECT_EQ(renderer.shownIcon(), c.icon);
        EXPECT_EQ(renderer.text(), QStringLiteral(" x ")); // not trimmed
    }
    auto coloured = calendar(QStringLiteral("c"), 1);
    coloured->setColor(RgbColor(0, 128, 0));
    // Selected: a grey background and the calendar's colour for the text. Unselected: the view's
    // base colour.
    renderer.getListCellRendererComponent(box.view(), QVariant::fromValue(coloured), 0, true, false);
    EXPECT_EQ(renderer.background(), QColor(192, 192, 192));
    EXPECT_EQ(renderer.foreground(), QColor(0, 128, 0));
    renderer.getListCellRendererComponent(box.view(), QVariant::fromValue(coloured), 0, false, false);
    EXPECT_EQ(renderer.background(), box.view()->palette().color(QPalette::Base));
}

} // namespace
} // namespace brelvo
