#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The choices of the synchronisation window's start (before today) and end (after
// today). The stored settings hold the day value as text ("-7", "14", "-999" ...).
enum class SyncInterval : int { ALL, TODAY, WEEK_1, WEEKS_2, WEEKS_4, WEEKS_6, WEEKS_12 };

QString getName(SyncInterval interval);
QString getKey(SyncInterval interval);
// The label from the message bundle ("1 Week <mod> today"). All labels are looked up
// once, at the first use of any SyncInterval function, and kept for the process.
QString getLabel(SyncInterval interval);
// 0 for ALL, 999 for TODAY, else the number of days.
int getDayValue(SyncInterval interval);
// "-" + day value; null for ALL.
QString getPreValue(SyncInterval interval);
// The day value as text; null for ALL.
QString getPostValue(SyncInterval interval);
// The reverse of the pre and post values ("getEnum"): exact match, anything else is ALL.
SyncInterval syncIntervalFromText(const QString& text);
QList<SyncInterval> syncIntervalValues();
std::optional<SyncInterval> syncIntervalFromOrdinal(int ordinal);

// Tests: forget the labels so the next use looks them up again.
void resetSyncIntervalLabelsForTesting();

} // namespace brelvo
