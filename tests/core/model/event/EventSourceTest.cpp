/*
 * Tests the EventSource link between an event and a sync source: its defaults, how it is copied
 * and how it is compared. A new link takes its visibility from the source's calendar type. copyOf
 * produces a link with its own sync-source object and no event. Equality and hashing depend only
 * on the event key and the source key, while compareTo also looks at visibility and transparency.
 * The source helper builds a keyed SyncSource of a chosen calendar type.
 */
#include "core/model/event/EventSource.h"

#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Only the primary key and calendar type are set on purpose, since these are the fields the link
// tests depend on.
std::shared_ptr<SyncSource> source(qint64 key, CalendarType kind) {
    auto s = std::make_shared<SyncSource>(QStringLiteral("S"), QStringLiteral("address-%1").arg(key));
    s->setPrimaryKey(key);
    s->setCalendarType(kind);
    return s;
}

} // namespace

TEST(EventSourceTest, NewLinkIsOpaqueAndPublicOnlyForOutlook) {
    struct Case {
        CalendarType kind;
        Visibility visibility;
    } cases[] = {{CalendarType::OUTLOOK, Visibility::PUBLIC},
                 {CalendarType::GOOGLE, Visibility::DEFAULT},
                 {CalendarType::HUB, Visibility::DEFAULT},
                 {CalendarType::ICAL, Visibility::DEFAULT}};
    // Only OUTLOOK expects PUBLIC visibility; every other calendar type here expects DEFAULT.
    // Transparency is OPAQUE for all of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(getName(c.kind).toStdString());
        EventSource link(source(1, c.kind));
        EXPECT_EQ(link.getVisibility(), c.visibility);
        EXPECT_EQ(link.getTransparency(), Transparency::OPAQUE);
        // The source string must be null, not just empty, on a new link.
        EXPECT_TRUE(link.getSourceString().isNull());
        EXPECT_EQ(link.getEvent(), nullptr);
    }
}

TEST(EventSourceTest, CopyOfClonesTheSourceAndDropsTheEvent) {
    Event event;
    EventSource link(source(5, CalendarType::GOOGLE));
    link.setEvent(&event);
    link.setSourceString(QStringLiteral("id"));
    link.setAlternateSourceString(QStringLiteral("alt"));
    link.setUpdateSequence(3);
    link.setOrigin(true);
    link.setInvitation(true);
    link.setVisibility(Visibility::PRIVATE);
    link.setEventLastSynchronized(QDateTime::currentDateTimeUtc());

    const EventSource copy = EventSource::copyOf(link);
    // The pointers differ but the key is still 5, which shows copyOf clones the sync source
    // instead of sharing it.
    EXPECT_NE(copy.getSyncSource().get(), link.getSyncSource().get());
    EXPECT_EQ(copy.getSyncSource()->getPrimaryKey(), 5);
    EXPECT_EQ(copy.getSourceString(), QStringLiteral("id"));
    EXPECT_EQ(copy.getAlternateSourceString(), QStringLiteral("alt"));
    EXPECT_EQ(copy.getUpdateSequence(), 3);
    EXPECT_TRUE(copy.isOrigin());
    EXPECT_TRUE(copy.isInvitation());
    EXPECT_EQ(copy.getVisibility(), Visibility::PRIVATE);
    EXPECT_EQ(copy.getEventLastSynchronized(), link.getEventLastSynchronized());
    // The event pointer is not carried over, so the copy must be attached to an event again.
    EXPECT_EQ(copy.getEvent(), nullptr);
    // copyOf rejects a default-constructed link with invalid_argument.
    EXPECT_THROW(EventSource::copyOf(EventSource()), std::invalid_argument);
}

TEST(EventSourceTest, EqualityIsByEventKeyAndSourceKey) {
    Event event;
    event.setPrimaryKey(3);
    EventSource a(source(7, CalendarType::GOOGLE)), b(source(7, CalendarType::GOOGLE)), c(source(8, CalendarType::GOOGLE));
    a.setEvent(&event);
    b.setEvent(&event);
    c.setEvent(&event);
    a.setSourceString(QStringLiteral("one"));
    b.setSourceString(QStringLiteral("two"));
    // a and b have different source strings but share event key 3 and source key 7, so they are
    // equal and hash alike. c differs only in its source key (8).
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());
    EXPECT_FALSE(a.equals(c));
    // Because a and b count as equal, the set of three keeps only two entries.
    EXPECT_EQ((QSet<EventSource>{a, b, c}).size(), 2);

    b.setVisibility(Visibility::PUBLIC);
    // compareTo is finer than equals. With b made PUBLIC, a orders first. After visibility is
    // restored, making b TRANSPARENT also puts a first.
    EXPECT_LT(a.compareTo(b), 0);
    b.setVisibility(a.getVisibility());
    b.setTransparency(Transparency::TRANSPARENT);
    EXPECT_LT(a.compareTo(b), 0);
}
