/*
 * Tests three list cell renderers: GoogleBuddyListCellRenderer and AttendeeListCellRenderer for
 * people, and OutlookShowTimeRenderer for FreeBusyType values. The person helper sets display,
 * first and last names and an email address. The table then shows which name each renderer
 * prefers, and that both fall back to the address when the names are blank. The address is the
 * tooltip in every case.
 */
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/renderer/AttendeeListCellRenderer.h"
#include "ui/core/utilities/renderer/GoogleBuddyListCellRenderer.h"
#include "ui/core/utilities/renderer/ListEntries.h"
#include "ui/core/utilities/renderer/OutlookShowTimeRenderer.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

std::shared_ptr<RvPerson> person(const QString& name, const QString& first, const QString& last, const QString& email) {
    auto p = std::make_shared<RvPerson>(name, email);
    p->setFirstName(first);
    p->setLastName(last);
    return p;
}

TEST(ContactRenderersTest, NamesFallBackToTheEmailAddressWhichIsAlwaysTheToolTip) {
    struct Case {
        const char* name;
        QString personName, first, last;
        QString buddyText, attendeeText;
    };
    const QString mail = QStringLiteral("ann@example.com");
    // The buddy renderer shows the display name as given, while the attendee renderer prefers
    // first and last name joined by a space. A name of only spaces counts as blank for both.
    const Case cases[] = {
        {"full names", QStringLiteral("Ann S."), QStringLiteral("Ann"), QStringLiteral("Smith"), QStringLiteral("Ann S."), QStringLiteral("Ann Smith")},
        {"name only", QStringLiteral("Ann S."), QString(), QString(), QStringLiteral("Ann S."), QStringLiteral("Ann S.")},
        {"blank name", QStringLiteral("   "), QString(), QString(), mail, mail},
        {"nothing but the address", QString(), QString(), QString(), mail, mail},
    };
    QListWidget list;
    GoogleBuddyListCellRenderer buddy;
    AttendeeListCellRenderer attendee;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto p = person(c.personName, c.first, c.last, mail);
        buddy.getListCellRendererComponent(&list, QVariant::fromValue(p), 0, false, false);
        EXPECT_EQ(buddy.text(), c.buddyText);
        EXPECT_EQ(buddy.toolTip(), mail);
        EXPECT_EQ(buddy.shownIcon(), IconFactory::CONTACT_SYNC_NONE);

        attendee.getListCellRendererComponent(&list, QVariant::fromValue(std::make_shared<EventAttendee>(p)), 0, false, false);
        EXPECT_EQ(attendee.text(), c.attendeeText);
        EXPECT_EQ(attendee.toolTip(), mail);
        EXPECT_EQ(attendee.shownIcon(), IconFactory::CONTACT_16);
        // The attendee size hint is the text width plus 20, by a fixed height of 20; text 100
        // pixels wide gives 120 by 20.
        EXPECT_EQ(attendee.sizeHint(), QSize(attendee.fontMetrics().horizontalAdvance(c.attendeeText) + 20, 20));
    }
}

// Selected: blue 46, 130, 192 behind PANEL_BACKGROUND text, opaque. Unselected: PANEL_BACKGROUND
// behind black text.
TEST(AttendeeListCellRendererTest, SelectionColoursAndAnAbsentEntryLeavesTheLabel) {
    QListWidget list;
    AttendeeListCellRenderer renderer;
    const auto a = std::make_shared<EventAttendee>(person(QStringLiteral("Bo"), {}, {}, QStringLiteral("bo@x.org")));
    renderer.getListCellRendererComponent(&list, QVariant::fromValue(a), 0, true, false);
    EXPECT_EQ(renderer.background(), QColor(46, 130, 192));
    EXPECT_EQ(renderer.foreground(), RvColors(RvColors::PANEL_BACKGROUND).color());
    EXPECT_TRUE(renderer.isOpaque());
    renderer.getListCellRendererComponent(&list, QVariant::fromValue(a), 0, false, false);
    EXPECT_EQ(renderer.background(), RvColors(RvColors::PANEL_BACKGROUND).color());
    EXPECT_EQ(renderer.foreground(), QColor(Qt::black));
    // An empty QVariant changes nothing, so the label still reads "Bo" from the previous call.
    renderer.getListCellRendererComponent(&list, QVariant(), 1, false, false);
    EXPECT_EQ(renderer.text(), QStringLiteral("Bo"));
}

TEST(OutlookShowTimeRendererTest, ShowAsValuesAndUnavailableKeepsThePreviousCell) {
    struct Case {
        FreeBusyType kind;
        const char* text;
        IconFactory::Value icon;
    };
    // BUSY_UNAVAILABLE expects the same text and picture as the row just before it, which is what
    // the renderer would still show if left unchanged. Reordering these rows would change what
    // that case proves.
    const Case cases[] = {
        {FreeBusyType::BUSY, "Busy", IconFactory::OUTLOOK_BUSY},
        {FreeBusyType::FREE, "Free", IconFactory::OUTLOOK_FREE},
        {FreeBusyType::OUT_OF_OFFICE, "Out of Office", IconFactory::OUTLOOK_OOO},
        {FreeBusyType::BUSY_TENTATIVE, "Tentative", IconFactory::OUTLOOK_TENTATIVE},
        {FreeBusyType::BUSY_UNAVAILABLE, "Tentative", IconFactory::OUTLOOK_TENTATIVE},
    };
    QListWidget list;
    OutlookShowTimeRenderer renderer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        renderer.getListCellRendererComponent(&list, QVariant::fromValue(c.kind), 0, false, false);
        EXPECT_EQ(renderer.text(), QString::fromLatin1(c.text));
        EXPECT_EQ(renderer.shownIcon(), c.icon);
    }
    // Selected cells take the list palette's Highlight and HighlightedText colours, unlike the
    // attendee renderer's fixed blue.
    renderer.getListCellRendererComponent(&list, QVariant::fromValue(FreeBusyType::FREE), 0, true, false);
    EXPECT_EQ(renderer.background(), list.palette().color(QPalette::Highlight));
    EXPECT_EQ(renderer.foreground(), list.palette().color(QPalette::HighlightedText));
}

} // namespace
} // namespace brelvo
