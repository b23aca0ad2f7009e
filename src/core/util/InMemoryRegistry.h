#pragma once

#include "core/util/Registry.h"

#include <QHash>
#include <QMutex>

namespace brelvo {

// A registry held in memory: used by tests to walk the Windows paths on any system.
class InMemoryRegistry : public Registry {
public:
    bool valueExists(const QString& key, const QString& name) override;
    QString value(const QString& key, const QString& name) override;
    void setValue(const QString& key, const QString& name, const QString& data) override;
    void deleteValue(const QString& key, const QString& name) override;
    int valueCount() const;

private:
    static QString path(const QString& key, const QString& name) { return key + QLatin1Char('\\') + name; }
    mutable QMutex mutex_;
    QHash<QString, QString> values_;
};

} // namespace brelvo
