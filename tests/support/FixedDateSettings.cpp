/*
 * Pins the default zone to UTC, the clock to `now` and the default locale to US English; the
 * destructor restores them.
 */
#include "support/FixedDateSettings.h"

#include "core/util/Clock.h"
#include "core/util/DateUtils.h"

#include <QLocale>
#include <QTimeZone>

namespace brelvo::test {

FixedDateSettings::FixedDateSettings(const QDateTime& now) {
    DateUtils::setDefaultZoneForTesting(QTimeZone::utc());
    Clock::setFixedForTesting(now.toMSecsSinceEpoch());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

FixedDateSettings::~FixedDateSettings() {
    // Restores the C locale rather than whatever was the default before.
    QLocale::setDefault(QLocale::c());
    Clock::resetForTesting();
    DateUtils::resetForTesting();
}

} // namespace brelvo::test
