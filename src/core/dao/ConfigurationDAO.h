#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace brelvo {

// Reads and writes the settings rows of the "Configuration" table. A null QString
// value is a key stored without value.
class ConfigurationDAO {
public:
    virtual ~ConfigurationDAO() = default;
    // Every setting, name to value.
    virtual QMap<QString, QString> load() = 0;
    // The value of one setting; none when absent or stored without value.
    virtual std::optional<QString> load(const QString& name) = 0;
    // Inserts a new name or overwrites an existing one.
    virtual void save(const QString& name, const QString& value) = 0;
    virtual void save(const QMap<QString, QString>& values) = 0;
};

} // namespace brelvo
