#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The direction of a sync source. Stored by ordinal.
enum class SyncType : int { IMPORT, SYNC, EXPORT, EXPORT_OVERRIDE };

QString getName(SyncType type);
// Every direction but IMPORT writes to the source.
inline bool isExport(SyncType type) { return type != SyncType::IMPORT; }
// Every direction but EXPORT reads from the source.
inline bool isImport(SyncType type) { return type != SyncType::EXPORT; }
QList<SyncType> syncTypeValues();
std::optional<SyncType> syncTypeFromOrdinal(int ordinal);

} // namespace brelvo
