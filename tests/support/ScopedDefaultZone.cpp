/*
 * The member sets TZ first, then the program's default zone; the destructor body resets the
 * default and cached zones before that member restores TZ.
 */
#include "support/ScopedDefaultZone.h"

#include "core/business/BrTimeZoneFactory.h"
#include "core/util/DateUtils.h"

#include <QTimeZone>

namespace brelvo::test {

ScopedDefaultZone::ScopedDefaultZone(const QByteArray& zone) : processZone_(zone) { DateUtils::setDefaultZoneForTesting(QTimeZone(zone)); }

ScopedDefaultZone::~ScopedDefaultZone() {
    DateUtils::resetForTesting();
    BrTimeZoneFactory::resetForTesting();
}

} // namespace brelvo::test
