/*
 * Reports the operating system's name, which tests may replace under a mutex; osVersion always
 * comes from the real system.
 */
#include "core/util/Platform.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSysInfo>
#include <optional>

namespace brelvo {
namespace {
QMutex overrideMutex;
std::optional<QString> overrideName;

QString realOsName() {
#if defined(Q_OS_WIN)
    // E.g. "Windows 10", the form that isWindows tests by its prefix.
    return QStringLiteral("Windows ") + QSysInfo::productVersion();
#elif defined(Q_OS_MACOS)
    return QStringLiteral("Mac OS X");
#else
    const QString kernel = QSysInfo::kernelType();
    // Capitalises the kernel type, e.g. "linux" becomes "Linux"; an empty type also gives "Linux".
    return kernel.isEmpty() ? QStringLiteral("Linux") : kernel.left(1).toUpper() + kernel.mid(1);
#endif
}
} // namespace

QString Platform::osName() {
    QMutexLocker lock(&overrideMutex);
    // An override, once set, wins until resetForTesting.
    return overrideName.value_or(realOsName());
}

QString Platform::osVersion() { return QSysInfo::kernelVersion(); }

void Platform::setOsNameForTesting(const QString& name) {
    QMutexLocker lock(&overrideMutex);
    overrideName = name;
}

void Platform::resetForTesting() {
    QMutexLocker lock(&overrideMutex);
    overrideName.reset();
}

} // namespace brelvo
