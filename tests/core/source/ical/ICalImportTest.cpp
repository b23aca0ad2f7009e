/*
 * Repeats the simple timed-event import check with a fixture that sets the default zone through
 * DateUtils' testing hook rather than only a scoped helper. SetUp fixes Europe/Berlin and makes a
 * fresh sync source. TearDown clears DateUtils and BrTimeZoneFactory so later tests see no zone
 * left from this one.
 */
#include "core/business/BrTimeZoneFactory.h"
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/util/DateUtils.h"
#include "support/CipherSettings.h"
#include "support/LogCapture.h"
#include "support/ScopedTimeZone.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Import of single VEVENTs in a fixed zone.
class ICalImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        DateUtils::setDefaultZoneForTesting(QTimeZone("Europe/Berlin"));
        source = std::make_shared<SyncSource>(QStringLiteral("feed"), QStringLiteral("http://127.0.0.1/f.ics"));
    }
    // Both resets run after every test because the hooks are static, process-wide state.
    void TearDown() override {
        DateUtils::resetForTesting();
        BrTimeZoneFactory::resetForTesting();
    }

    QList<std::shared_ptr<Event>> import(const QString& vevents, const QString& zones = {}) {
        const QString text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n") + zones + vevents
                             + QStringLiteral("END:VCALENDAR\r\n");
        return ICalTransformation::importEvents(text, source);
    }

    static QDateTime berlin(int y, int m, int d, int h = 0, int min = 0, int s = 0, int ms = 0) {
        return QDateTime(QDate(y, m, d), QTime(h, min, s, ms), QTimeZone("Europe/Berlin"));
    }

    test::ScopedTimeZone tz{"Europe/Berlin"};
    test::CipherSettings cipher;
    // Created in SetUp, so each test links its imported events to a new source.
    std::shared_ptr<SyncSource> source;
};

TEST_F(ICalImportTest, SimpleTimedEventKeepsItsFieldsAndLink) {
    const auto events = import(QStringLiteral(
        "BEGIN:VEVENT\r\nUID:abc-1\r\nSUMMARY:Team meeting\r\nDESCRIPTION:Line one\\nLine two\r\n"
        "LOCATION:Room <4>\r\nDTSTART;TZID=Europe/Berlin:20090310T100000\r\nDTEND;TZID=Europe/Berlin:20090310T113000\r\n"
        "CLASS:PRIVATE\r\nTRANSP:TRANSPARENT\r\nSEQUENCE:3\r\nEND:VEVENT\r\n"));
    ASSERT_EQ(events.size(), 1);
    const Event& e = *events[0];
    EXPECT_EQ(e.getName(), QStringLiteral("Team meeting"));
    // The escaped \n becomes a line break, and the LOCATION angle brackets come back as entities.
    EXPECT_EQ(e.getDescription(), QStringLiteral("Line one\nLine two"));
    ASSERT_TRUE(e.getLocation());
    EXPECT_EQ(e.getLocation()->getLocation(), QStringLiteral("Room &lt;4&gt;"));
    EXPECT_EQ(e.getUuid(), QStringLiteral("abc-1"));
    EXPECT_EQ(e.getSequence(), 3);
    EXPECT_EQ(e.getTzId(), QStringLiteral("Europe/Berlin"));
    EXPECT_FALSE(e.isUtc());
    ASSERT_TRUE(e.getTimeSpace());
    EXPECT_FALSE(e.getTimeSpace()->isAllDay());
    EXPECT_EQ(e.getTimeSpace()->getStartDate(), berlin(2009, 3, 10, 10));
    EXPECT_EQ(e.getTimeSpace()->getEndDate(), berlin(2009, 3, 10, 11, 30));
    ASSERT_EQ(e.getEventSources().size(), 1);
    const EventSource& link = e.getEventSources().first();
    EXPECT_EQ(link.getSourceString(), QStringLiteral("abc-1"));
    EXPECT_EQ(link.getVisibility(), Visibility::PRIVATE);
    EXPECT_EQ(link.getTransparency(), Transparency::TRANSPARENT);
    // The link must hold this very source object, compared by pointer.
    EXPECT_EQ(link.getSyncSource(), source);
    EXPECT_FALSE(e.getOriginSourceId().isEmpty());
}

} // namespace
