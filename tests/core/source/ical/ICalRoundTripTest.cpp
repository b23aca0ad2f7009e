/*
 * Checks that events read from fixture calendars survive being written and read again, in both
 * export forms. readFixture loads a fixture as UTF-8 text. The parameterised test imports it,
 * exports it, imports the result again, and hands each pair of events to expectSameEvent. That
 * helper compares the mapped fields one at a time and then compares the whole events. The zone,
 * cipher settings and source live in the test fixture and are shared by every import and export of
 * a case. A final check re-exports the second import and expects exactly the same text as the
 * first export.
 */
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/model/event/TimeSpace.h"
#include "core/model/person/AbstractPerson.h"
#include "core/source/ical/ICalTransformation.h"
#include "support/CipherSettings.h"
#include "support/ScopedDefaultZone.h"

#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Returns an empty string when the file cannot be opened; the test's ASSERT_FALSE on emptiness
// turns that into a failure instead of an import of nothing.
QString readFixture(const char* name) {
    QFile file(QStringLiteral(BV_TEST_DATA "/ical/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
}

// Renders each date in UTC with milliseconds and joins them with spaces, so lists that denote the
// same instants compare equal as strings even when their zones differ, and a mismatch prints every
// date; for example 10:00 in Berlin in winter (UTC+1) becomes 09:00:00.000Z.
QString dump(const QList<QDateTime>& dates) {
    QStringList out;
    for (const QDateTime& d : dates) out << d.toUTC().toString(Qt::ISODateWithMs);
    return out.join(QLatin1Char(' '));
}

// Every field the mapping carries, compared one by one so a failure names the field.
void expectSameEvent(const Event& a, Event& b, bool withOriginalStart) {
    // Labels every failure below with the event's name, so a mismatch can be traced to one event
    // of a fixture that holds several.
    SCOPED_TRACE(a.getName().toStdString());
    EXPECT_EQ(a.getName(), b.getName());
    EXPECT_EQ(a.getDescription(), b.getDescription());
    // Compares whether each side has a location first; the text is read only when both have one,
    // so a missing location never gets dereferenced.
    EXPECT_EQ(bool(a.getLocation()), bool(b.getLocation()));
    if (a.getLocation() && b.getLocation()) EXPECT_EQ(a.getLocation()->getLocation(), b.getLocation()->getLocation());
    EXPECT_EQ(a.getUuid(), b.getUuid());
    EXPECT_EQ(a.getUrl(), b.getUrl());
    EXPECT_EQ(a.getSequence(), b.getSequence());
    EXPECT_EQ(a.getStatus(), b.getStatus());
    EXPECT_EQ(a.isDeleted(), b.isDeleted());
    EXPECT_EQ(a.getTzId(), b.getTzId());
    EXPECT_EQ(a.isUtc(), b.isUtc());
    EXPECT_EQ(a.getOriginSourceId(), b.getOriginSourceId());
    EXPECT_EQ(a.getOriginalSourceString(), b.getOriginalSourceString());
    // The caller passes true only for the FILE form, so the original start date is held to the
    // round trip in that form alone.
    if (withOriginalStart) EXPECT_EQ(a.getOriginalStartDate(), b.getOriginalStartDate());
    EXPECT_EQ(a.getPreTime(), b.getPreTime());
    EXPECT_EQ(a.getPreDescription(), b.getPreDescription());
    EXPECT_EQ(a.getPostTime(), b.getPostTime());
    EXPECT_EQ(a.getPostDescription(), b.getPostDescription());
    // iCalendar date-times have whole seconds.
    EXPECT_EQ(a.getPublishedDate().toSecsSinceEpoch(), b.getPublishedDate().toSecsSinceEpoch());

    // ASSERT rather than EXPECT on each size returns from the helper before an indexed loop could
    // read past the end of the shorter list.
    ASSERT_EQ(a.getEventSources().size(), b.getEventSources().size());
    for (qsizetype i = 0; i < a.getEventSources().size(); ++i) {
        EXPECT_EQ(a.getEventSources()[i].getSourceString(), b.getEventSources()[i].getSourceString());
        EXPECT_EQ(a.getEventSources()[i].getVisibility(), b.getEventSources()[i].getVisibility());
        EXPECT_EQ(a.getEventSources()[i].getTransparency(), b.getEventSources()[i].getTransparency());
    }
    ASSERT_EQ(a.getXProperties().size(), b.getXProperties().size());
    for (qsizetype i = 0; i < a.getXProperties().size(); ++i) {
        EXPECT_EQ(a.getXProperties()[i].getName(), b.getXProperties()[i].getName());
        EXPECT_EQ(a.getXProperties()[i].getValue(), b.getXProperties()[i].getValue());
    }
    ASSERT_EQ(a.getReminders().size(), b.getReminders().size());
    for (qsizetype i = 0; i < a.getReminders().size(); ++i) {
        // Reminders are compared through their own equals; the streamed toString shows which
        // reminder differed.
        EXPECT_TRUE(a.getReminders()[i].equals(b.getReminders()[i])) << a.getReminders()[i].toString().toStdString();
    }
    ASSERT_EQ(a.getAttendees().size(), b.getAttendees().size());
    for (qsizetype i = 0; i < a.getAttendees().size(); ++i) {
        const EventAttendee& x = a.getAttendees()[i];
        const EventAttendee& y = b.getAttendees()[i];
        EXPECT_EQ(x.getPrimaryEmail(), y.getPrimaryEmail());
        EXPECT_EQ(x.getName(), y.getName());
        EXPECT_EQ(x.getAttendeeRole(), y.getAttendeeRole());
        EXPECT_EQ(x.getAttendeeStatus(), y.getAttendeeStatus());
    }
    ASSERT_EQ(a.getAuthors().size(), b.getAuthors().size());
    for (qsizetype i = 0; i < a.getAuthors().size(); ++i) {
        EXPECT_EQ(a.getAuthors()[i]->getPrimaryEmail(), b.getAuthors()[i]->getPrimaryEmail());
        EXPECT_EQ(a.getAuthors()[i]->getName(), b.getAuthors()[i]->getName());
    }
    ASSERT_EQ(a.getTags().size(), b.getTags().size());
    for (qsizetype i = 0; i < a.getTags().size(); ++i) EXPECT_EQ(a.getTags()[i].getName(), b.getTags()[i].getName());

    ASSERT_EQ(a.isRecurring(), b.isRecurring());
    if (a.isRecurring()) {
        // Both recurrences get prepare before compareTo and the getters below are read; on a
        // mismatch both rule strings are printed, separated by a dashed line.
        Recurrence& x = *a.getRecurrence();
        Recurrence& y = *b.getRecurrence();
        x.prepare();
        y.prepare();
        EXPECT_EQ(x.compareTo(y), 0) << x.getRecurrenceString().toStdString() << "\n--\n" << y.getRecurrenceString().toStdString();
        EXPECT_EQ(x.isAllDay(), y.isAllDay());
        EXPECT_EQ(x.getDtStart(), y.getDtStart());
        EXPECT_EQ(x.getDtEnd(), y.getDtEnd());
        EXPECT_EQ(x.getUntil(), y.getUntil());
        EXPECT_EQ(x.getCount(), y.getCount());
        EXPECT_EQ(x.getTzid(), y.getTzid());
        // Exception dates go through dump, so the same instants stored in different zones still
        // match.
        EXPECT_EQ(dump(x.getExDates()), dump(y.getExDates()));
    } else {
        // A non-recurring event must have a time space; these asserts stop before either side's
        // null pointer would be dereferenced.
        ASSERT_TRUE(a.getTimeSpace());
        ASSERT_TRUE(b.getTimeSpace());
        EXPECT_EQ(a.getTimeSpace()->isAllDay(), b.getTimeSpace()->isAllDay());
        EXPECT_EQ(a.getTimeSpace()->getStartDate(), b.getTimeSpace()->getStartDate());
        EXPECT_EQ(a.getTimeSpace()->getEndDate(), b.getTimeSpace()->getEndDate());
    }
    // The whole-event comparison comes last, after the field checks above have already named any
    // field that differs.
    EXPECT_EQ(a.compareTo(b), 0);
}

// One case of the suite: the fixture file, the export form, and how many events the fixture must
// yield on import.
struct RoundTripCase {
    const char* fixture;
    ICalTransformation::ExportForm form;
    qsizetype events;
};

// Lets gtest print a case as its fixture name plus whether it is exported in the file or the wire
// form.
std::ostream& operator<<(std::ostream& out, const RoundTripCase& c) {
    return out << c.fixture << (c.form == ICalTransformation::ExportForm::FILE ? " (file)" : " (wire)");
}

// Calendars written by several producers read, written and read again give equal events.
class ICalRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {
protected:
    test::ScopedDefaultZone zone{"Europe/Berlin"};
    test::CipherSettings cipher;
    // The same source is passed to every import and export of a case, so the origin fields
    // compared in expectSameEvent are derived from one source on both passes.
    std::shared_ptr<SyncSource> source = std::make_shared<SyncSource>(QStringLiteral("feed"), QStringLiteral("http://127.0.0.1/f.ics"));
};

TEST_P(ICalRoundTripTest, ImportExportImportGivesEqualEvents) {
    const RoundTripCase& c = GetParam();
    const QString text = readFixture(c.fixture);
    // An unreadable fixture reads as empty text; this stops the case before it would count zero
    // events.
    ASSERT_FALSE(text.isEmpty());
    const auto first = ICalTransformation::importEvents(text, source);
    ASSERT_EQ(first.size(), c.events);

    const QString written = ICalTransformation::exportEvents(first, source, c.form);
    // The written calendar is attached to every failure below, so a bad export can be read
    // directly in the test output.
    SCOPED_TRACE(written.toStdString());
    // Every export must contain this product identifier line.
    EXPECT_TRUE(written.contains(QLatin1String("PRODID:-//Brelvo Software//Brelvo version//EN")));
    const auto second = ICalTransformation::importEvents(written, source);
    ASSERT_EQ(second.size(), first.size());
    // Events are paired by position, so the mapping must keep their order through export and
    // re-import.
    for (qsizetype i = 0; i < first.size(); ++i) {
        expectSameEvent(*first[i], *second[i], c.form == ICalTransformation::ExportForm::FILE);
    }

    // A second pass changes nothing more: the written text is stable.
    EXPECT_EQ(ICalTransformation::exportEvents(second, source, c.form), written);
}

// Each of the four fixtures runs in both forms with the same expected event count, giving eight
// cases.
INSTANTIATE_TEST_SUITE_P(Producers, ICalRoundTripTest,
                         ::testing::Values(RoundTripCase{"outlook.ics", ICalTransformation::ExportForm::WIRE, 3},
                                           RoundTripCase{"outlook.ics", ICalTransformation::ExportForm::FILE, 3},
                                           RoundTripCase{"google.ics", ICalTransformation::ExportForm::WIRE, 4},
                                           RoundTripCase{"google.ics", ICalTransformation::ExportForm::FILE, 4},
                                           RoundTripCase{"apple.ics", ICalTransformation::ExportForm::WIRE, 3},
                                           RoundTripCase{"apple.ics", ICalTransformation::ExportForm::FILE, 3},
                                           RoundTripCase{"evolution.ics", ICalTransformation::ExportForm::WIRE, 2},
                                           RoundTripCase{"evolution.ics", ICalTransformation::ExportForm::FILE, 2}));

} // namespace
