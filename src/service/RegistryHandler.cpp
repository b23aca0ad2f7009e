/*
 * Turns start at log-on on or off for the configured product variant. On Windows it sets or
 * deletes a per-user Run value through a process-wide Registry object that initializeRegistry()
 * sets up lazily; elsewhere it writes or removes a desktop entry in the XDG autostart folder. The
 * variant picks the value name, the executable and the entry's file name, and the test hooks
 * replace or reset the process-wide registry.
 */
#include "service/RegistryHandler.h"

#include "core/business/BConfiguration.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/Platform.h"
#include "core/util/Registry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <exception>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("RegistryHandler");

// Process-wide state shared by every call, with no lock around it.
std::shared_ptr<Registry> registry;
bool initialized = false;
bool registryOverridden = false;

// Sets up the registry once per process; a later call tries again after a failure.
bool initializeRegistry() {
    if (initialized) return true;
    try {
        // With a registry set for testing the system one is not looked up; an injected null still
        // fails on the next line.
        if (!registryOverridden) registry = Registry::system();
        if (!registry) throw std::runtime_error("no registry on this system");
        initialized = true;
    } catch (const std::exception& e) {
        LOG4CXX_DEBUG(logger, "Unable to initialize RegistryAPI: " << e.what());
        return false;
    }
    return true;
}

// An argument of a desktop entry's Exec line, quoted as the desktop entry rules ask.
QString quotedExecArgument(const QString& argument) {
    QString escaped;
    for (const QChar c : argument) {
        // Example: /opt/a $b/50% becomes "/opt/a \$b/50%%" with the surrounding quotes.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')) escaped += QLatin1Char('\\');
        escaped += c;
    }
    // Done after the backslash pass, since % marks a field code in an Exec line rather than a
    // shell character.
    escaped.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString autostartFolder() {
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // An unset or empty XDG_CONFIG_HOME falls back to ~/.config.
    const QString base = configHome.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : QString::fromLocal8Bit(configHome);
    return base + QStringLiteral("/autostart");
}

} // namespace

QString RegistryHandler::valueName(ProductVersion variant) {
    switch (variant) {
    case ProductVersion::HUB: return QStringLiteral("Brelvo Hub Beta Plugin");
    case ProductVersion::ZOVADIV: return QStringLiteral("Brelvo Vuzivad");
    default: return QStringLiteral("Brelvo Calendar");
    }
}

QString RegistryHandler::executable(ProductVersion variant) {
    switch (variant) {
    case ProductVersion::HUB: return QString::fromLatin1(EXECUTABLE_HUBPLUGIN);
    case ProductVersion::ZOVADIV: return QString::fromLatin1(EXECUTABLE_ZOVADIV);
    default: return QString::fromLatin1(EXECUTABLE_CALENDAR);
    }
}

QString RegistryHandler::autostartFile(ProductVersion variant) {
    // Example: a value name A B gives the file a-b.desktop in the autostart folder.
    QString name = valueName(variant).toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('-'));
    return autostartFolder() + QLatin1Char('/') + name + QStringLiteral(".desktop");
}

bool RegistryHandler::setLaunchOnSystemStart(bool enable) {
    const std::optional<ProductVersion> variant = BConfiguration::getProductVersion();
    if (Platform::isWindows()) {
        // On Windows the registry is set up before the variant is checked, so either failure gives
        // false.
        if (!initializeRegistry()) return false;
        LOG4CXX_DEBUG(logger, "Apply change of automatic launch on system start: " << (enable ? "true" : "false"));
        if (!variant) return false;
        return setWindowsRunValue(enable, *variant);
    }
    if (!variant) return false;
    LOG4CXX_DEBUG(logger, "Apply change of automatic launch on system start: " << (enable ? "true" : "false"));
    return setAutostartEntry(enable, *variant);
}

bool RegistryHandler::setWindowsRunValue(bool enable, ProductVersion variant) {
    try {
        const QString key = QString::fromLatin1(RUN_KEY);
        const QString name = valueName(variant);
        // Example: directory C:\Apps and executable X.exe give "C:\Apps\X.exe" -S, quotes
        // included.
        const QString data = QLatin1Char('"') + ApplicationLauncher::getBrelvoDirectory() + QLatin1Char('\\') + executable(variant) + QStringLiteral("\" -S");
        if (enable) {
            registry->setValue(key, name, data);
        } else if (registry->valueExists(key, name)) {
            registry->deleteValue(key, name);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool RegistryHandler::setAutostartEntry(bool enable, ProductVersion variant) {
    const QString file = autostartFile(variant);
    // Disabling succeeds when the file is already gone or could be removed.
    if (!enable) return !QFile::exists(file) || QFile::remove(file);
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    QString program = ApplicationLauncher::getBrelvoDirectory() + QStringLiteral("/BrelvoZovadiv");
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 -S\nX-GNOME-Autostart-enabled=true\n")
                              .arg(valueName(variant), quotedExecArgument(program));
    // QSaveFile writes to a temporary file and replaces the entry only on commit(), so a failed
    // write keeps the old file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(entry.toUtf8());
    return out.commit();
}

void RegistryHandler::setRegistryForTesting(std::shared_ptr<Registry> r) {
    registry = std::move(r);
    registryOverridden = true;
    // initialized is cleared so the next call checks the new registry.
    initialized = false;
}

void RegistryHandler::resetForTesting() {
    // The next call looks up the system registry again.
    registry.reset();
    registryOverridden = false;
    initialized = false;
}

} // namespace brelvo
