/*
 * Keeps registry values in a hash under "key\name" paths, and each call holds the one mutex, so
 * tests may call it from several threads.
 */
#include "core/util/InMemoryRegistry.h"

#include <QMutexLocker>

namespace brelvo {

bool InMemoryRegistry::valueExists(const QString& key, const QString& name) {
    QMutexLocker lock(&mutex_);
    return values_.contains(path(key, name));
}

QString InMemoryRegistry::value(const QString& key, const QString& name) {
    QMutexLocker lock(&mutex_);
    // A missing value reads as an empty string.
    return values_.value(path(key, name));
}

void InMemoryRegistry::setValue(const QString& key, const QString& name, const QString& data) {
    QMutexLocker lock(&mutex_);
    // Replaces any earlier value at the same path.
    values_.insert(path(key, name), data);
}

void InMemoryRegistry::deleteValue(const QString& key, const QString& name) {
    QMutexLocker lock(&mutex_);
    values_.remove(path(key, name));
}

int InMemoryRegistry::valueCount() const {
    QMutexLocker lock(&mutex_);
    return values_.size();
}

} // namespace brelvo
