/*
 * Builds local calendars, answers whether any of their sources is shared, and writes their log
 * text.
 */
#include "core/model/calendar/BrCalendar.h"

#include "core/model/calendar/SyncSource.h"

namespace brelvo {

// The default name is an empty string, not a null one.
BrCalendar::BrCalendar() : BrCalendar(QLatin1String("")) {}

BrCalendar::BrCalendar(const QString& name) { setName(name); }

BrCalendar::BrCalendar(const BrCalendar& other)
    : AbstractCalendar(other),
      modifiedSinceLastSync_(other.modifiedSinceLastSync_),
      facebookEnabled_(other.facebookEnabled_),
      featured_(other.featured_),
      syncEnabled_(other.syncEnabled_),
      isDefault_(false) {}

bool BrCalendar::isShared() const {
    for (const auto& source : getSyncSources()) {
        // Null entries are skipped, and one shared source is enough.
        if (source && source->isShared()) return true;
    }
    return false;
}

QString BrCalendar::toString() const {
    QString text = QLatin1Char('\'') + getName() + QStringLiteral("', sync=") +
                   (syncEnabled_ ? QStringLiteral("true") : QStringLiteral("false")) + QLatin1Char('\n');
    for (const auto& source : getSyncSources()) {
        // A null entry prints as "[null]" rather than being skipped, so the text has one line per
        // list entry.
        text += QLatin1Char('[') + (source ? source->toString() : QStringLiteral("null")) + QStringLiteral("]\n");
    }
    return text;
}

} // namespace brelvo
