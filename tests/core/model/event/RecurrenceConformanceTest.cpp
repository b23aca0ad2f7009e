/*
 * Expands the recurrence rules in the shared test data and compares them with reference lists of
 * occurrences. allCases pairs each .ics file with its .next.ref file. readReference turns every
 * listed start into a UTC instant using the listed zone, and notes when a fixed offset was used so
 * that the check compares clock readings in the rule's zone instead. Cases named in
 * knownDifferences must keep differing. A second test checks that starting the iterator at a
 * window gives the same periods as walking from the first occurrence.
 */
#include "core/model/event/Recurrence.h"
#include "core/util/ICalText.h"
#include "core/util/ICalTextComponent.h"
#include "core/util/ICalZone.h"

#include "support/ScopedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// Cases whose reference occurrences follow rules this program does not share.
const QMap<QString, QString>& knownDifferences() {
    // Each entry maps a case name to its reason. A listed case that starts to match also fails, so
    // this list cannot quietly go out of date.
    static const QMap<QString, QString> differences = {
        {"LibICal_TestCase57", "EXRULE is not part of a stored rule (only DTSTART, DTEND, RRULE and EXDATE are)"},
        {"RFC2445_RRULETest32", "libical's iterator ends series in the year 2582; the reference lists election days up to the year 3992"},
    };
    return differences;
}

struct Case {
    QString name;
    QString icsPath;
    QString refPath;
};

QList<Case> allCases() {
    QList<Case> cases;
    // Folders are read RFC2445 first, then LibICal, with files sorted by name, so cases run in a
    // fixed order.
    const QDir root(QStringLiteral(BV_SHARED_TESTDATA "/recurrence"));
    for (const QString& folder : {QStringLiteral("RFC2445"), QStringLiteral("LibICal")}) {
        const QDir dir(root.filePath(folder));
        for (const QString& file : dir.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name)) {
            Case c;
            // chopped(4) removes ".ics" to leave the case name used by knownDifferences.
            c.name = file.chopped(4);
            c.icsPath = dir.filePath(file);
            c.refPath = c.icsPath + QStringLiteral(".next.ref");
            cases << c;
        }
    }
    return cases;
}

QString readText(const QString& path) {
    QFile f(path);
    // A file that cannot be read gives an empty string, which for a reference means an empty list.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

struct Reference {
    QList<qint64> instants;
    QStringList wallClock; // yyyyMMddTHHmmss as listed
    // Written with a fixed UTC offset ("UTC-04:00"): the reference walked the series in
    // the first occurrence's offset and ignored the zone's daylight-saving changes.
    bool fixedOffset = false;
};

// "<local start> <abbreviation or offset> <zone id or offset>" per line.
Reference readReference(const QString& path) {
    Reference ref;
    static const QRegularExpression offset(QStringLiteral("^UTC([+-])(\\d\\d):(\\d\\d)$"));
    for (const QString& line : readText(path).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        // Lines with fewer than three fields are skipped.
        if (parts.size() < 3) continue;
        const QDateTime local = QDateTime::fromString(parts[0], Qt::ISODate);
        // The local reading is treated as UTC to give a wall time with no zone, used both for the
        // clock string and as the starting point for offsets.
        const QDateTime wall(local.date(), local.time(), Qt::UTC);
        ref.wallClock << wall.toString(QStringLiteral("yyyyMMdd'T'HHmmss"));
        const QString zone = parts[2];
        if (zone == QStringLiteral("UTC") || zone == QStringLiteral("GMT")) {
            ref.instants << wall.toMSecsSinceEpoch();
        } else if (const auto m = offset.match(zone); m.hasMatch()) {
            // Example: "UTC-04:00" gives (4*3600 + 0) * -1 = -14400 seconds. Subtracting that
            // moves 09:00 wall time to 13:00 UTC.
            const int seconds = (m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60) * (m.captured(1) == "-" ? -1 : 1);
            ref.instants << wall.toMSecsSinceEpoch() - static_cast<qint64>(seconds) * 1000;
            ref.fixedOffset = true;
        } else {
            // Any other third field is taken as a zone id and the local reading is placed in that
            // zone.
            ref.instants << QDateTime(local.date(), local.time(), QTimeZone(zone.toUtf8())).toMSecsSinceEpoch();
        }
    }
    return ref;
}

// The rule zone's clock reading of each instant.
QStringList wallClockOf(const QList<qint64>& instants, const QString& text, const QString& tzid) {
    const auto calendar = ICalTextComponent::parse(ICalText::prepare(text));
    // The zone is resolved with the parsed calendar when the text parses, and from the tzid alone
    // when it does not.
    const ICalZone zone = calendar ? ICalZone::resolve(tzid, &*calendar) : ICalZone::resolve(tzid);
    QStringList readings;
    for (qint64 ms : instants) {
        const icaltimetype t = zone.fromMSecs(ms);
        // Zero-padded yyyyMMddTHHmmss matches the format of Reference::wallClock, so the two lists
        // can be compared as strings.
        readings << QStringLiteral("%1%2%3T%4%5%6")
                        .arg(t.year, 4, 10, QChar(u'0'))
                        .arg(t.month, 2, 10, QChar(u'0'))
                        .arg(t.day, 2, 10, QChar(u'0'))
                        .arg(t.hour, 2, 10, QChar(u'0'))
                        .arg(t.minute, 2, 10, QChar(u'0'))
                        .arg(t.second, 2, 10, QChar(u'0'));
    }
    return readings;
}

template <typename T> QString describe(const QList<T>& values) {
    QStringList texts;
    // Only the first eight values are shown, with the total count added, so failure messages stay
    // short.
    for (const T& v : values.mid(0, 8)) {
        if constexpr (std::is_same_v<T, qint64>) texts << QDateTime::fromMSecsSinceEpoch(v, Qt::UTC).toString(Qt::ISODate);
        else texts << v;
    }
    return texts.join(u' ') + (values.size() > 8 ? QStringLiteral(" ... (%1)").arg(values.size()) : QString());
}

class RecurrenceConformanceTest : public ::testing::Test {
protected:
    // Floating times in the reference were computed in UTC.
    test::ScopedTimeZone zone_{"UTC"};
};

TEST_F(RecurrenceConformanceTest, EveryReferenceCaseExpandsToItsListedOccurrences) {
    const QList<Case> cases = allCases();
    // This guards against a missing data folder, since an empty case list would pass without
    // testing anything.
    ASSERT_GT(cases.size(), 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Recurrence rule;
        rule.setRecurrenceString(readText(c.icsPath));
        rule.prepare();
        ASSERT_FALSE(rule.isUnreadable());
        const QString text = readText(c.icsPath);
        const Reference ref = readReference(c.refPath);
        const QDateTime from = rule.getDtStart();
        ASSERT_TRUE(from.isValid());
        // A fixed-offset reference may list a winter occurrence an hour before its true instant.
        const qint64 slack = ref.fixedOffset ? 3600000 : 0;
        // With an empty reference the window runs five years from DTSTART. Otherwise it ends at
        // the last listed instant plus the slack.
        const qint64 last = ref.instants.isEmpty() ? from.addYears(5).toMSecsSinceEpoch() : ref.instants.last() + slack;
        QList<qint64> actual;
        for (const OccurrenceSpan& span : rule.getOccurrences(from, QDateTime::fromMSecsSinceEpoch(last, Qt::UTC)))
            actual << span.startDate.toMSecsSinceEpoch();

        bool same = false;
        QString expectedText, actualText;
        if (ref.fixedOffset) {
            // Compare what the zone's clock shows: the reference kept one offset all year.
            QStringList readings = wallClockOf(actual, text, rule.getTzid());
            // The slack hour may take in occurrences after the listed range.
            while (!ref.wallClock.isEmpty() && !readings.isEmpty() && readings.last() > ref.wallClock.last()) readings.removeLast();
            same = readings == ref.wallClock;
            expectedText = describe(ref.wallClock);
            actualText = describe(readings);
        } else {
            same = actual == ref.instants;
            expectedText = describe(ref.instants);
            actualText = describe(actual);
        }
        const auto known = knownDifferences().constFind(c.name);
        if (known != knownDifferences().constEnd()) {
            // For a known case, matching counts as the failure and the normal check is skipped.
            EXPECT_FALSE(same) << "listed as differing (" << known->toStdString() << ") but matches";
            continue;
        }
        EXPECT_TRUE(same) << "expected " << expectedText.toStdString() << "\n  actual " << actualText.toStdString();
    }
}

// Starting libical's iterator at the window must give what walking from DTSTART gives.
TEST_F(RecurrenceConformanceTest, IteratorStartMatchesAWalkFromTheFirstOccurrence) {
    for (const Case& c : allCases()) {
        SCOPED_TRACE(c.name.toStdString());
        Recurrence rule;
        rule.setRecurrenceString(readText(c.icsPath));
        rule.prepare();
        const qint64 start = rule.getDtStart().toMSecsSinceEpoch();
        for (int k : {1, 3, 10, 45, 400}) {
            SCOPED_TRACE(k);
            // Example: k=10 starts the window 370 days and one hour after DTSTART. k=400 reaches
            // about 40 years out, and each window is 120 days long.
            const qint64 from = start + static_cast<qint64>(k) * 37 * 86400000 + 3600000;
            const qint64 to = from + 120LL * 86400000;
            // true starts libical's iterator at the window; false walks from DTSTART. Both must
            // give the same starts and ends in the same order.
            const auto fast = rule.periods(from, to, true);
            const auto walked = rule.periods(from, to, false);
            ASSERT_EQ(fast.size(), walked.size());
            for (qsizetype i = 0; i < fast.size(); ++i) {
                EXPECT_EQ(fast[i].start, walked[i].start);
                EXPECT_EQ(fast[i].end, walked[i].end);
            }
        }
    }
}

} // namespace
