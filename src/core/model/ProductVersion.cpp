/*
 * Display names of the product variants; a value outside the three enumerators gives a null text.
 */
#include "core/model/ProductVersion.h"

namespace brelvo {

QString ProductVersion::getName() const {
    switch (value_) {
    case CALENDAR: return QStringLiteral("Brelvo Calendar");
    case ZOVADIV: return QStringLiteral("Brelvo Vuzivad");
    case HUB: return QStringLiteral("Brelvo Hub Beta Plugin");
    }
    return QString();
}

} // namespace brelvo
