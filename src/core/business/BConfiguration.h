#pragma once

#include <QString>
#include <QTimeZone>
#include <memory>
#include <optional>

namespace brelvo {

class ConfigurationDAO;

// The settings service: every setting is a text value under a text key in the store,
// read from the store on every call (never cached).
class BConfiguration {
public:
    static BConfiguration& getInstance();

    // True when the system property "brelvo.debugmode" is exactly "true".
    static bool DEBUGMODE_ENABLED();

    // The stored value of one key; none when absent or stored without value.
    std::optional<QString> get(const QString& key) const;
    void set(const QString& key, const QString& value);

    // The user's time zone.
    QTimeZone getTimeZone() const { return QTimeZone::systemTimeZone(); }

    // Tests: drop the instance so the next getInstance() builds a new one.
    static void resetForTesting();

private:
    BConfiguration();
    std::shared_ptr<ConfigurationDAO> configurationDAO_;
};

} // namespace brelvo
