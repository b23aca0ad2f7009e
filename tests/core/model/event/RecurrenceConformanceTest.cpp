#include "core/model/event/Recurrence.h"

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
    static const QMap<QString, QString> differences = {
        {"LibICal_TestCase57", "EXRULE is not part of a stored rule (only DTSTART, DTEND, RRULE and EXDATE are)"},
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
    const QDir root(QStringLiteral(BV_SHARED_TESTDATA "/recurrence"));
    for (const QString& folder : {QStringLiteral("RFC2445"), QStringLiteral("LibICal")}) {
        const QDir dir(root.filePath(folder));
        for (const QString& file : dir.entryList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name)) {
            Case c;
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
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// "<local start> <abbreviation or offset> <zone id or offset>" → instant (ms UTC).
QList<qint64> readReference(const QString& path) {
    QList<qint64> instants;
    static const QRegularExpression offset(QStringLiteral("^UTC([+-])(\\d\\d):(\\d\\d)$"));
    for (const QString& line : readText(path).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList parts = line.trimmed().split(u' ', Qt::SkipEmptyParts);
        if (parts.size() < 3) continue;
        const QDateTime local = QDateTime::fromString(parts[0], Qt::ISODate);
        const QDateTime wall(local.date(), local.time(), Qt::UTC);
        const QString zone = parts[2];
        if (zone == QStringLiteral("UTC") || zone == QStringLiteral("GMT")) {
            instants << wall.toMSecsSinceEpoch();
        } else if (const auto m = offset.match(zone); m.hasMatch()) {
            const int seconds = (m.captured(2).toInt() * 3600 + m.captured(3).toInt() * 60) * (m.captured(1) == "-" ? -1 : 1);
            instants << wall.toMSecsSinceEpoch() - static_cast<qint64>(seconds) * 1000;
        } else {
            instants << QDateTime(local.date(), local.time(), QTimeZone(zone.toUtf8())).toMSecsSinceEpoch();
        }
    }
    return instants;
}

QString describe(const QList<qint64>& instants) {
    QStringList texts;
    for (qint64 ms : instants.mid(0, 6)) texts << QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODate);
    return texts.join(u' ') + (instants.size() > 6 ? QStringLiteral(" ... (%1)").arg(instants.size()) : QString());
}

class RecurrenceConformanceTest : public ::testing::Test {
protected:
    // Floating times in the reference were computed in UTC.
    test::ScopedTimeZone zone_{"UTC"};
};

TEST_F(RecurrenceConformanceTest, EveryReferenceCaseExpandsToItsListedOccurrences) {
    const QList<Case> cases = allCases();
    ASSERT_GT(cases.size(), 80);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Recurrence rule;
        rule.setRecurrenceString(readText(c.icsPath));
        rule.prepare();
        ASSERT_FALSE(rule.isUnreadable());
        const QList<qint64> expected = readReference(c.refPath);
        const QDateTime from = rule.getDtStart();
        ASSERT_TRUE(from.isValid());
        const QDateTime to = expected.isEmpty() ? from.addYears(5) : QDateTime::fromMSecsSinceEpoch(expected.last(), Qt::UTC);
        QList<qint64> actual;
        for (const OccurrenceSpan& span : rule.getOccurrences(from, to)) actual << span.startDate.toMSecsSinceEpoch();

        const auto known = knownDifferences().constFind(c.name);
        if (known != knownDifferences().constEnd()) {
            EXPECT_NE(actual, expected) << "listed as differing (" << known->toStdString() << ") but matches";
            continue;
        }
        EXPECT_EQ(actual, expected) << "expected " << describe(expected).toStdString() << "\n  actual " << describe(actual).toStdString();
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
            const qint64 from = start + static_cast<qint64>(k) * 37 * 86400000 + 3600000;
            const qint64 to = from + 120LL * 86400000;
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
