/*
 * Tests two calendar list renderers. It checks which picture IconListRenderer and
 * CalendarListRenderer choose from a calendar's sync sources, and how IconListRenderer styles
 * modified, hovered, disabled, read-only and selected rows. It also covers CalendarListRenderer's
 * handling of tags, filter types and other values. Helpers build a BrCalendar with owner-level
 * sources and wrap it in a DefaultSelectable, which IconListRenderer and CalendarCheckBoxList
 * take, while CalendarListRenderer is given the bare calendar. One renderer of each kind is reused
 * for every table row, so each row is drawn on a renderer that already showed the previous one.
 */
#include "core/model/calendar/SyncSource.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CalendarCheckBoxList.h"
#include "ui/core/utilities/component/DefaultSelectable.h"
#include "ui/core/utilities/renderer/CalendarListRenderer.h"
#include "ui/core/utilities/renderer/IconListRenderer.h"
#include "ui/core/utilities/renderer/ListEntries.h"

#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// One sync source to add: its calendar type and whether it is marked shared. Shared sources are
// where the two renderers' picture choices differ.
struct SourceRow {
    CalendarType kind;
    bool shared = false;
};

// Every source is named "s" and gets OWNER access, so a test about access must change it
// afterwards, as the font test does on the first source.
std::shared_ptr<BrCalendar> calendarWith(const QString& name, const QList<SourceRow>& rows) {
    auto cal = std::make_shared<BrCalendar>(name);
    for (const SourceRow& s : rows) {
        auto source = std::make_shared<SyncSource>(QStringLiteral("s"));
        source->setCalendarType(s.kind);
        source->setShared(s.shared);
        source->setAccessLevel(AccessLevel::OWNER);
        cal->getSyncSources().append(source);
    }
    return cal;
}

// Wraps the calendar in a shared DefaultSelectable carried in a QVariant; passing enabled as false
// is how disabled rows are made.
QVariant selectable(const std::shared_ptr<BrCalendar>& cal, bool enabled = true) {
    return QVariant::fromValue(std::make_shared<DefaultSelectable>(QVariant::fromValue(cal), enabled));
}

// Which picture each renderer picks for a calendar's sources.
TEST(CalendarRenderersTest, SourcePicturesFollowEachRenderersCountingRule) {
    using I = IconFactory;
    struct Case {
        const char* name;
        QList<SourceRow> sources;
        I::Value iconList;     // IconListRenderer: counted sources
        I::Value calendarList; // CalendarListRenderer: all sources
    };
    // Example: "shared Google only" has a local source and a shared Google source. The icon list
    // does not count the shared one and keeps the local picture, while the calendar list counts it
    // and shows Google. Local plus one other type shows that type, and Google with Outlook beside
    // local gives the sync picture.
    const Case cases[] = {
        {"no source", {}, I::CALENDAR_LOCAL_16, I::CALENDAR_LOCAL_16},
        {"local only", {{CalendarType::LOCAL}}, I::CALENDAR_LOCAL_16, I::CALENDAR_LOCAL_16},
        {"shared Google only", {{CalendarType::LOCAL}, {CalendarType::GOOGLE, true}}, I::CALENDAR_LOCAL_16, I::CALENDAR_GOOGLE_16},
        {"local and Google", {{CalendarType::LOCAL}, {CalendarType::GOOGLE}}, I::CALENDAR_GOOGLE_16, I::CALENDAR_GOOGLE_16},
        {"local, Google, Outlook", {{CalendarType::LOCAL}, {CalendarType::GOOGLE}, {CalendarType::OUTLOOK}}, I::CALENDAR_SYNCCAL_16, I::CALENDAR_SYNCCAL_16},
        {"30 Boxes", {{CalendarType::THIRTY_BOXES}}, I::CALENDAR_LOCAL_16, I::CALENDAR_LOCAL_16},
        {"iCal", {{CalendarType::ICAL}}, I::CALENDAR_ICAL_16, I::CALENDAR_ICAL_16},
        {"Hub", {{CalendarType::LOCAL}, {CalendarType::HUB}}, I::CALENDAR_HUB_16, I::CALENDAR_HUB_16},
        {"Apple iCal", {{CalendarType::APPLE_ICAL}}, I::CALENDAR_APPLEICAL_16, I::CALENDAR_APPLEICAL_16},
        // Hub and Apple iCal stand in a different order in the two renderers.
        {"Hub and shared Apple iCal", {{CalendarType::APPLE_ICAL, true}, {CalendarType::HUB}}, I::CALENDAR_HUB_16, I::CALENDAR_APPLEICAL_16},
    };
    // IconListRenderer takes the list as its parent; CalendarListRenderer gets the list only on
    // each call.
    QListWidget list;
    IconListRenderer icons(false, &list);
    CalendarListRenderer calendars;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cal = calendarWith(QStringLiteral("Work"), c.sources);
        // IconListRenderer is handed the DefaultSelectable wrapper, while CalendarListRenderer
        // below gets the bare calendar.
        icons.getListCellRendererComponent(&list, selectable(cal), 0, false, false);
        EXPECT_EQ(icons.shownIcon(), c.iconList);
        calendars.getListCellRendererComponent(&list, QVariant::fromValue(cal), 0, false, false);
        EXPECT_EQ(calendars.shownIcon(), c.calendarList);
        EXPECT_EQ(calendars.text(), QStringLiteral("Work"));
    }
}

// Uses a real CalendarCheckBoxList so that hover state comes from events on the list's own
// viewport. The padded name " Work " is marked modified so a star is added. Rows 0 and 1 are the
// same calendar, enabled and disabled.
TEST(IconListRendererTest, ChangedCalendarIsStarredUnderlinedWhenHoveredAndStruckWhenDisabled) {
    CalendarCheckBoxList list;
    auto work = calendarWith(QStringLiteral(" Work "), {{CalendarType::LOCAL}});
    work->setModifiedSinceLastSync(true);
    list.setEntries({selectable(work), selectable(work, false)});
    list.resize(200, 100);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto* renderer = dynamic_cast<IconListRenderer*>(list.cellRenderer());
    ASSERT_NE(renderer, nullptr);

    renderer->getListCellRendererComponent(&list, list.entryAt(0), 0, false, false);
    // " Work " comes out as "Work* ", six characters, covered by one plain range with no extra
    // style while nothing is hovered.
    EXPECT_EQ(renderer->styledText(), QStringLiteral("Work* "));
    EXPECT_EQ(renderer->getStyleRanges(), (QList<StyleRange>{{0, 6, StyleRange::PLAIN, 0}}));

    // The pointer over the first row underlines the name and the star.
    const QRect first = list.visualRect(list.model()->index(0, 0));
    // The renderer's in-list flag follows Enter and Leave on the viewport, so Enter is sent
    // explicitly before the pointer moves.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(list.viewport(), &enter);
    QTest::mouseMove(list.viewport(), first.center());
    // A button-less MouseMove is also sent straight to the viewport, so the hovered row is set
    // even if QTest::mouseMove delivers no event there.
    QMouseEvent move(QEvent::MouseMove, QPointF(first.center()), QPointF(list.viewport()->mapToGlobal(first.center())),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &move);
    EXPECT_TRUE(renderer->isInList());
    EXPECT_EQ(renderer->hoverIndex(), 0);
    renderer->getListCellRendererComponent(&list, list.entryAt(0), 0, false, false);
    // While row 0 is hovered, the underline covers five characters, "Work*", and leaves the
    // trailing space plain; text() carries the matching <u> markup.
    EXPECT_EQ(renderer->getStyleRanges(), (QList<StyleRange>{{0, 5, StyleRange::PLAIN, StyleRange::STYLE_UNDERLINED}}));
    EXPECT_TRUE(renderer->text().contains(QStringLiteral("<u>Work*</u>")));

    // Row 1 is not the hovered row, so it gets no underline. It is the disabled copy, struck
    // through over the same five characters and drawn in grey 128, 128, 128.
    renderer->getListCellRendererComponent(&list, list.entryAt(1), 1, false, false);
    EXPECT_EQ(renderer->getStyleRanges(), (QList<StyleRange>{{0, 5, StyleRange::PLAIN, StyleRange::STYLE_STRIKE_THROUGH}}));
    EXPECT_EQ(renderer->foreground(), QColor(128, 128, 128));

    // Leave clears the in-list flag, so row 0 loses its underline even though the hover index was
    // 0.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(list.viewport(), &leave);
    EXPECT_FALSE(renderer->isInList());
    renderer->getListCellRendererComponent(&list, list.entryAt(0), 0, false, false);
    EXPECT_EQ(renderer->getStyleRanges().first().additionalStyle, 0);
}

// Each case sets the first source's access level and checks the 11-point font. Read and free/busy
// access give italics. Selecting an enabled row gives bold and drops italics, while a disabled
// selected row stays italic and not bold.
TEST(IconListRendererTest, FontShowsAccessAndSelectionAndTextIsEscaped) {
    QListWidget list;
    IconListRenderer renderer(true, &list);
    struct Case {
        const char* name;
        AccessLevel access;
        bool selected, enabled;
        bool bold, italic;
    };
    const Case cases[] = {
        {"writable", AccessLevel::OWNER, false, true, false, false},
        {"read only", AccessLevel::READ, false, true, false, true},
        {"free/busy", AccessLevel::FREEBUSY, false, true, false, true},
        {"selected read only is bold, not italic", AccessLevel::READ, true, true, true, false},
        {"selected but disabled", AccessLevel::READ, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The name holds an ampersand and a tag, so the checks below show the text is HTML-escaped
        // rather than read as markup.
        auto cal = calendarWith(QStringLiteral("R&D <i>"), {{CalendarType::GOOGLE}});
        cal->getSyncSources().first()->setAccessLevel(c.access);
        renderer.getListCellRendererComponent(&list, selectable(cal, c.enabled), 0, c.selected, false);
        EXPECT_EQ(renderer.font().pointSizeF(), RvFont(RvFont::Point11).font().pointSizeF());
        EXPECT_EQ(renderer.font().bold(), c.bold);
        EXPECT_EQ(renderer.font().italic(), c.italic);
        // Data never turns into markup.
        EXPECT_TRUE(renderer.text().contains(QStringLiteral("R&amp;D")));
        EXPECT_FALSE(renderer.text().contains(QStringLiteral("<i>")));
    }
}

// An explicit calendar colour wins, and a local calendar without one is black. A Google calendar
// takes the list palette's Text colour, set here to 10, 20, 30 so it cannot match a default.
TEST(IconListRendererTest, ForegroundIsTheCalendarsColourBlackOrTheListsForAGoogleCalendar) {
    QListWidget list;
    QPalette p = list.palette();
    p.setColor(QPalette::Text, QColor(10, 20, 30));
    list.setPalette(p);
    IconListRenderer renderer(false, &list);

    auto coloured = calendarWith(QStringLiteral("A"), {{CalendarType::LOCAL}});
    coloured->setColor(RgbColor(200, 0, 0));
    renderer.getListCellRendererComponent(&list, selectable(coloured), 0, false, false);
    EXPECT_EQ(renderer.foreground(), QColor(200, 0, 0));

    renderer.getListCellRendererComponent(&list, selectable(calendarWith(QStringLiteral("B"), {{CalendarType::LOCAL}})), 0, false, false);
    EXPECT_EQ(renderer.foreground(), QColor(Qt::black));

    renderer.getListCellRendererComponent(&list, selectable(calendarWith(QStringLiteral("C"), {{CalendarType::GOOGLE}})), 0, false, false);
    EXPECT_EQ(renderer.foreground(), QColor(10, 20, 30));

    // Anything else gets the sync picture and nothing more.
    renderer.getListCellRendererComponent(&list, QVariant::fromValue(std::make_shared<DefaultSelectable>(QVariant(5))), 0, false, false);
    EXPECT_EQ(renderer.shownIcon(), IconFactory::CALENDAR_SYNCCAL_16);
}

// Tags always show MENU_NEW_GROUP and their own name. Only a tag that reads "All Calendars" after
// trimming is disabled; the lower-case spelling stays enabled, so the match is case-sensitive.
TEST(CalendarListRendererTest, TagsAndFilterKinds) {
    QListWidget list;
    CalendarListRenderer renderer;
    const auto tag = [](const QString& name) {
        return QVariant::fromValue(std::make_shared<DefaultSelectable>(QVariant::fromValue(Tag(name))));
    };

    struct TagCase {
        QString name;
        bool enabled;
    };
    const TagCase tags[] = {
        {QStringLiteral("Family"), true},
        {QStringLiteral("All Calendars"), false},
        {QStringLiteral("  All Calendars "), false},
        {QStringLiteral("all calendars"), true},
    };
    for (const TagCase& c : tags) {
        SCOPED_TRACE(c.name.toStdString());
        renderer.getListCellRendererComponent(&list, tag(c.name), 0, false, false);
        EXPECT_EQ(renderer.text(), c.name);
        EXPECT_EQ(renderer.shownIcon(), IconFactory::MENU_NEW_GROUP);
        EXPECT_EQ(renderer.isEnabled(), c.enabled);
    }

    // A selected, focused tag is bold, but it keeps a white background and black text, and no
    // focus border is drawn.
    renderer.getListCellRendererComponent(&list, tag(QStringLiteral("Family")), 0, true, true);
    EXPECT_TRUE(renderer.font().bold());
    EXPECT_EQ(renderer.background(), QColor(Qt::white));
    EXPECT_EQ(renderer.foreground(), QColor(Qt::black));
    EXPECT_FALSE(renderer.hasFocusBorder());

    // Each FilterType maps to a fixed label and picture; ZRN_PERSON is shown as "Attendee".
    struct FilterCase {
        FilterType kind;
        const char* text;
        IconFactory::Value icon;
    };
    const FilterCase filters[] = {
        {FilterType::TIME, "Time", IconFactory::CALBROWSER_FILTER_TIME},
        {FilterType::TEXT, "Text", IconFactory::CALBROWSER_FILTER_TEXT},
        {FilterType::ZRN_PERSON, "Attendee", IconFactory::CALBROWSER_FILTER_CONTACT},
        {FilterType::TAG, "Tag", IconFactory::CALBROWSER_FILTER_TAG},
    };
    for (const FilterCase& c : filters) {
        SCOPED_TRACE(c.text);
        renderer.getListCellRendererComponent(&list, QVariant::fromValue(c.kind), 0, false, false);
        EXPECT_EQ(renderer.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(renderer.shownIcon(), c.icon);
    }

    // Anything else keeps the plain drawing of its text.
    renderer.getListCellRendererComponent(&list, QVariant(QStringLiteral("plain")), 0, false, false);
    EXPECT_EQ(renderer.text(), QStringLiteral("plain"));
    // No picture is chosen here, so shownIcon is an empty optional.
    EXPECT_FALSE(renderer.shownIcon().has_value());
}

} // namespace
} // namespace brelvo
