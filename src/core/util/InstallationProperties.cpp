/*
 * Holds the installation settings file as key-value pairs, loaded lazily on the first call. Each
 * public call takes the mutex before ensureLoaded, so the file is read at most once until
 * resetForTesting clears the state.
 */
#include "core/util/InstallationProperties.h"

#include "core/util/ApplicationLauncher.h"
#include "core/util/PropertiesFile.h"

#include <QMutex>
#include <QMutexLocker>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("InstallationProperties");
QMutex mutex;
bool loaded = false;
QMap<QString, QString> values;

void ensureLoaded() {
    if (loaded) return;
    // Set before reading, so a missing file is tried and warned about only once, not on every
    // call.
    loaded = true;
    const QString path = ApplicationLauncher::getBrelvoDirectory() + QLatin1Char('/') + QLatin1String(InstallationProperties::FILE_NAME);
    if (auto read = PropertiesFile::load(path)) {
        values = *read;
    } else {
        LOG4CXX_WARN(logger, "Installation settings not found: " << path.toStdString());
    }
}
} // namespace

QString InstallationProperties::get(const QString& key, const QString& fallback) {
    QMutexLocker lock(&mutex);
    ensureLoaded();
    return values.value(key, fallback);
}

bool InstallationProperties::contains(const QString& key) {
    QMutexLocker lock(&mutex);
    ensureLoaded();
    return values.contains(key);
}

void InstallationProperties::setForTesting(const QString& key, const QString& value) {
    QMutexLocker lock(&mutex);
    // Loading first keeps a later first read from replacing the value set for the test.
    ensureLoaded();
    values.insert(key, value);
}

void InstallationProperties::resetForTesting() {
    QMutexLocker lock(&mutex);
    // The next call reads the file again.
    loaded = false;
    values.clear();
}

} // namespace brelvo
