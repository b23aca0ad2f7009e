/*
 * Keeps a location text with "<" and ">" escaped as entities, and orders locations for change
 * tests by their trimmed text.
 */
#include "core/model/event/Location.h"

namespace brelvo {

Location::Location(const QString& location) { setLocation(location); }

Location Location::copyOf(const Location& other) {
    Location copy;
    copy.primaryKey_ = other.primaryKey_;
    copy.location_ = other.location_;
    return copy;
}

void Location::setLocation(const QString& location) {
    // A null input stays null, not empty, and compareTo treats null as "no text".
    if (location.isNull()) {
        location_ = QString();
        return;
    }
    QString escaped = location;
    escaped.replace(QLatin1Char('<'), QStringLiteral("&lt;"));
    escaped.replace(QLatin1Char('>'), QStringLiteral("&gt;"));
    location_ = escaped;
}

int Location::compareTo(const Location* other) const {
    if (!other) return -1;
    if (location_.isNull()) return other->location_.isNull() ? 0 : -1;
    if (other->location_.isNull()) return -1;
    // A case-sensitive compare of trimmed texts, so "Hall " and "Hall" are equal here while equals
    // sees them as different.
    return location_.trimmed().compare(other->location_.trimmed());
}

} // namespace brelvo
