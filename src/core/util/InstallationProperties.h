#pragma once

#include <QMap>
#include <QString>

namespace brelvo {

// The installation's own settings: "installation.properties" in the installation
// directory, read once at first use. Values that must not live in the source code
// (pass phrases, keys, application secrets) are kept here, shipped with their values.
class InstallationProperties {
public:
    static QString get(const QString& key, const QString& fallback = QString());
    static bool contains(const QString& key);

    // Tests: replace one value, or forget everything and read the file again.
    static void setForTesting(const QString& key, const QString& value);
    static void resetForTesting();

    static constexpr const char* FILE_NAME = "installation.properties";
};

} // namespace brelvo
