/*
 * Returns the value of the installed test source when one is set and the system clock otherwise,
 * with one mutex guarding the source.
 */
#include "core/util/Clock.h"

#include <QMutex>
#include <QMutexLocker>

namespace brelvo {
namespace {
QMutex sourceMutex;
std::function<qint64()> source;
} // namespace

qint64 Clock::currentTimeMillis() {
    QMutexLocker lock(&sourceMutex);
    // The source runs with the non-recursive lock held, so it must not call back into Clock.
    if (source) return source();
    return QDateTime::currentMSecsSinceEpoch();
}

void Clock::setForTesting(std::function<qint64()> s) {
    QMutexLocker lock(&sourceMutex);
    source = std::move(s);
}

void Clock::setFixedForTesting(qint64 millis) {
    setForTesting([millis] { return millis; });
}

void Clock::resetForTesting() {
    QMutexLocker lock(&sourceMutex);
    source = nullptr;
}

} // namespace brelvo
