#pragma once

#include <QMap>
#include <QString>
#include <optional>

namespace brelvo {

// Reads text in the standard properties-file syntax (key=value, key:value or
// "key value"; # and ! comments; backslash continuation; \uXXXX and the usual escapes),
// as used by "log4j.config", the message bundle and the installation settings.
class PropertiesFile {
public:
    static QMap<QString, QString> parse(const QString& text);
    // The entries of a file read as ISO-8859-1 with \u escapes, or none when it cannot be read.
    static std::optional<QMap<QString, QString>> load(const QString& path);
    // Same, with the file read as UTF-8 (the message bundle is kept in UTF-8).
    static std::optional<QMap<QString, QString>> loadUtf8(const QString& path);
};

} // namespace brelvo
