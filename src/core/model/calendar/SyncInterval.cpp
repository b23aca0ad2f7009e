/*
 * Describes the sync-window choices. Each constant's name, bundle key and day count come from one
 * table in enum order, and the day count yields the "pre" and "post" texts that the stored
 * settings hold. The display labels are fetched from the bundle all at once under a mutex and kept
 * until the test hook clears them. Every accessor except syncIntervalFromOrdinal and the test hook
 * triggers that fetch first.
 */
#include "core/model/calendar/SyncInterval.h"

#include "core/business/BConfiguration.h"

#include <QMutex>
#include <QMutexLocker>
#include <array>

namespace brelvo {
namespace {
struct Info {
    const char* name;
    const char* key;
    int days;
};
// TODAY carries 999 days rather than 0, so its texts are "-999" and "999". ALL's 0 gives null
// texts.
const Info INFO[] = {
    {"ALL", "sync.interval.all", 0},           {"TODAY", "sync.interval.today", 999},
    {"WEEK_1", "sync.interval.week_1", 7},     {"WEEKS_2", "sync.interval.week_2", 14},
    {"WEEKS_4", "sync.interval.week_4", 28},   {"WEEKS_6", "sync.interval.week_6", 42},
    {"WEEKS_12", "sync.interval.week_12", 84},
};
constexpr int COUNT = static_cast<int>(std::size(INFO));

QMutex labelMutex;
// This stays empty until the first lookup, and it is read and written only while labelMutex is
// held.
std::optional<std::array<QString, COUNT>> labels;

const std::array<QString, COUNT>& ensureLabels() {
    QMutexLocker lock(&labelMutex);
    if (!labels) {
        // The whole array is filled before it is stored, so a caller that takes the lock never
        // sees a partial set of labels.
        std::array<QString, COUNT> looked;
        for (int i = 0; i < COUNT; ++i) looked[i] = BConfiguration::getLocaleString(QString::fromLatin1(INFO[i].key));
        labels = looked;
    }
    return *labels;
}

const Info& info(SyncInterval interval) {
    // This call only makes sure the labels are loaded; the returned table row needs no lookup.
    ensureLabels();
    return INFO[static_cast<int>(interval)];
}
} // namespace

QString getName(SyncInterval interval) { return QString::fromLatin1(info(interval).name); }

QString getKey(SyncInterval interval) { return QString::fromLatin1(info(interval).key); }

QString getLabel(SyncInterval interval) { return ensureLabels()[static_cast<int>(interval)]; }

int getDayValue(SyncInterval interval) { return info(interval).days; }

QString getPreValue(SyncInterval interval) {
    const int days = info(interval).days;
    // Example: WEEK_1 has 7 days and gives "-7", and TODAY gives "-999".
    return days == 0 ? QString() : QStringLiteral("-") + QString::number(days);
}

QString getPostValue(SyncInterval interval) {
    const int days = info(interval).days;
    return days == 0 ? QString() : QString::number(days);
}

SyncInterval syncIntervalFromText(const QString& text) {
    for (SyncInterval interval : syncIntervalValues()) {
        // Skipping ALL does not change the result, because text that no other constant matches
        // ends at ALL as well. Example: "14" or "-14" gives WEEKS_2, while "15" or "" gives ALL.
        if (interval == SyncInterval::ALL) continue;
        if (text == getPreValue(interval) || text == getPostValue(interval)) return interval;
    }
    return SyncInterval::ALL;
}

QList<SyncInterval> syncIntervalValues() {
    ensureLabels();
    QList<SyncInterval> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<SyncInterval>(i));
    return out;
}

std::optional<SyncInterval> syncIntervalFromOrdinal(int ordinal) {
    // Unlike the text conversion, an unknown ordinal gives no value instead of ALL.
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<SyncInterval>(ordinal);
}

void resetSyncIntervalLabelsForTesting() {
    QMutexLocker lock(&labelMutex);
    labels.reset();
}

} // namespace brelvo
