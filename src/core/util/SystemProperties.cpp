/*
 * Keeps a mutex-guarded, process-wide map of string properties that fills itself with defaults on
 * first access and can be emptied for a fresh start.
 */
#include "core/util/SystemProperties.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace brelvo {
namespace {

struct Table {
    QMutex mutex;
    QHash<QString, QString> values;
    bool loaded = false;
};

Table& table() {
    // A function-local static, built on the first call; C++ makes that initialisation thread-safe.
    static Table t;
    return t;
}

void loadDefaults(Table& t) {
    // Every accessor but reset calls this under the lock, so the defaults go in before any set and
    // never overwrite a value set later.
    if (t.loaded) return;
    t.loaded = true;
    t.values.insert(QStringLiteral("user.home"), QDir::homePath());
    t.values.insert(QStringLiteral("file.separator"), QString(QDir::separator()));
    const QByteArray debug = qgetenv("BRELVO_DEBUGMODE");
    // Inserted only when the environment gives a non-null value; otherwise get reports no value.
    if (!debug.isNull()) t.values.insert(QStringLiteral("brelvo.debugmode"), QString::fromLocal8Bit(debug));
}

} // namespace

std::optional<QString> SystemProperties::get(const QString& key) {
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    loadDefaults(t);
    auto it = t.values.constFind(key);
    if (it == t.values.constEnd()) return std::nullopt;
    return *it;
}

QString SystemProperties::get(const QString& key, const QString& fallback) {
    return get(key).value_or(fallback);
}

void SystemProperties::set(const QString& key, const QString& value) {
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    loadDefaults(t);
    t.values.insert(key, value);
}

void SystemProperties::remove(const QString& key) {
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    loadDefaults(t);
    t.values.remove(key);
}

void SystemProperties::reset() {
    Table& t = table();
    QMutexLocker lock(&t.mutex);
    t.values.clear();
    t.loaded = false;
}

} // namespace brelvo
