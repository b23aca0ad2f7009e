#pragma once

#include <QString>
#include <optional>

namespace brelvo {

// The process-wide table of system properties ("brelvo.product", "brelvo.debugmode",
// "user.home", ...). "brelvo.debugmode" starts from the environment variable
// BRELVO_DEBUGMODE, "user.home" from the user's home directory.
class SystemProperties {
public:
    static std::optional<QString> get(const QString& key);
    static QString get(const QString& key, const QString& fallback);
    static void set(const QString& key, const QString& value);
    static void remove(const QString& key);
    // Forgets every value and reads the environment again (tests).
    static void reset();
};

} // namespace brelvo
