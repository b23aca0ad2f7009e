/*
 * Checks that recurrence rules from a shared collection of published rule files keep their
 * occurrences when they are written and read again. ruleFiles lists every .ics file under two
 * folders and names each case after its file. The test imports the file and prepares its rule. It
 * sets the comparison window from the rule's start and from rangeEnd, which reads the last start
 * listed in the matching .next.ref file. The event is then written two ways: through the calendar
 * writer, and through an export factory set to one exception-date line per date. Each text is
 * re-imported, and its occurrence starts and exception dates are compared with the original
 * rule's.
 */
#include "core/model/calendar/SyncSource.h"
#include "core/model/event/Event.h"
#include "core/model/event/Recurrence.h"
#include "core/source/ical/ICalTransformation.h"
#include "core/source/ical/transform/ICalExportFactory.h"
#include "support/CipherSettings.h"
#include "support/ScopedDefaultZone.h"

#include <QDir>
#include <QFile>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Returns an empty string when the file cannot be opened; rangeEnd then finds no valid line and
// returns 0.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

struct RuleFile {
    QString name;
    QString path;
};

std::ostream& operator<<(std::ostream& out, const RuleFile& file) { return out << file.name.toStdString(); }

// Lists the RFC2445 folder first, then LibICal, with files sorted by name inside each folder, so
// the order of cases is stable; chopped(4) strips the ".ics" suffix to form the case name.
QList<RuleFile> ruleFiles() {
    QList<RuleFile> files;
    const QDir root(QStringLiteral(BV_SHARED_TESTDATA "/recurrence"));
    for (const QString& folder : {QStringLiteral("RFC2445"), QStringLiteral("LibICal")}) {
        const QDir dir(root.filePath(folder));
        for (const QString& file : dir.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name))
            files << RuleFile{file.chopped(4), dir.filePath(file)};
    }
    return files;
}

// The last start the reference lists, two days later (0 for an empty list): the range over which occurrences are compared.
qint64 rangeEnd(const QString& refPath) {
    // Keeps the last line whose first space-separated field parses as an ISO date-time; lines that
    // do not parse are skipped, and no valid line at all gives 0.
    QDateTime last;
    for (const QString& line : readText(refPath).split(u'\n', Qt::SkipEmptyParts)) {
        const QDateTime local = QDateTime::fromString(line.trimmed().section(u' ', 0, 0), Qt::ISODate);
        // The parsed date and time are reattached as UTC rather than converted, so the reference's
        // wall-clock values are taken as they stand; a last listed start at 09:00 gives an end at
        // 09:00 UTC two days later.
        if (local.isValid()) last = QDateTime(local.date(), local.time(), Qt::UTC);
    }
    return last.isValid() ? last.addDays(2).toMSecsSinceEpoch() : 0;
}

// Prepares the rule, then collects the start of each period returned between from and to, in the
// order periods gives them.
QList<qint64> starts(Recurrence& rule, qint64 from, qint64 to) {
    rule.prepare();
    QList<qint64> result;
    for (const Recurrence::Period& p : rule.periods(from, to)) result << p.start;
    return result;
}

// Published repetition rules of every shape, read through the mapping, written and read again:
// the written rule must give the same occurrences.
class ICalRuleRoundTripTest : public ::testing::TestWithParam<RuleFile> {
protected:
    test::ScopedDefaultZone zone{"America/New_York"};
    test::CipherSettings cipher;
    std::shared_ptr<SyncSource> source = std::make_shared<SyncSource>(QStringLiteral("rules"), QStringLiteral("file:///rules.ics"));
};

TEST_P(ICalRuleRoundTripTest, WrittenRuleGivesTheSameOccurrences) {
    const RuleFile& file = GetParam();
    const auto first = ICalTransformation::importEvents(readText(file.path), source);
    ASSERT_EQ(first.size(), 1);
    ASSERT_TRUE(first[0]->isRecurring());
    Recurrence& rule = *first[0]->getRecurrence();
    rule.prepare();
    ASSERT_FALSE(rule.isUnreadable());
    const qint64 from = rule.getDtStart().toMSecsSinceEpoch();
    // A reference without occurrences (a rule whose only date is excluded) is compared over a month.
    const qint64 listedEnd = rangeEnd(file.path + QStringLiteral(".next.ref"));
    // When the reference gives 0, or an end not after the start, the window is 30 days: 30 × 24 ×
    // 3600 × 1000 = 2,592,000,000 ms past DTSTART.
    const qint64 to = listedEnd > from ? listedEnd : from + 30LL * 24 * 3600 * 1000;

    // Both writing paths run in turn against the same first import and the same window.
    for (bool multiple : {false, true}) {
        SCOPED_TRACE(multiple ? "one EXDATE line per date" : "one EXDATE line");
        IcalComponentPtr calendar = ICalTransformation::createCalendar(first, source);
        QString text = ICalTransformation::toText(calendar.get());
        if (multiple) {
            // The connector that needs one line per date asks the factory for it.
            ICalExportFactory factory(source);
            factory.setMultipleExDates(true);
            IcalComponentPtr vevent = factory.createEvent(*first[0]);
            // The factory returns a bare event component, so a minimal calendar with CRLF line
            // ends is wrapped around it before it is re-imported.
            text = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n") + ICalTransformation::toText(vevent.get())
                   + QStringLiteral("END:VCALENDAR\r\n");
        }
        const auto second = ICalTransformation::importEvents(text, source);
        ASSERT_EQ(second.size(), 1);
        ASSERT_TRUE(second[0]->isRecurring()) << text.toStdString();
        Recurrence& written = *second[0]->getRecurrence();
        // The occurrence starts must match exactly over the window; on failure both rule strings
        // are printed.
        EXPECT_EQ(starts(written, from, to), starts(rule, from, to))
            << rule.getRecurrenceString().toStdString() << "\n--\n" << written.getRecurrenceString().toStdString();
        // The exception dates are compared as whole lists, so their count and order must also
        // survive the round trip.
        EXPECT_EQ(written.getExDates(), rule.getExDates());
    }
}

// The name lambda gives each case its file name without the extension, so every published rule
// appears under its own name.
INSTANTIATE_TEST_SUITE_P(Published, ICalRuleRoundTripTest, ::testing::ValuesIn(ruleFiles()),
                         [](const ::testing::TestParamInfo<RuleFile>& info) { return info.param.name.toStdString(); });

} // namespace
