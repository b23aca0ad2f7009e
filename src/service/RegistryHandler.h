#pragma once

#include "core/model/ProductVersion.h"

#include <QString>
#include <memory>
#include <optional>

namespace brelvo {

class Registry;

// Switches the start of the program at log-on: on Windows the per-user Run value that
// starts the program with "-S"; on other systems an XDG autostart entry with the same
// command line.
class RegistryHandler {
public:
    static constexpr const char* EXECUTABLE_CALENDAR = "BrelvoCalendar.exe";
    static constexpr const char* EXECUTABLE_ZOVADIV = "BrelvoZovadiv.exe";
    static constexpr const char* EXECUTABLE_HUBPLUGIN = "Brelvo_Hub_Beta_Plugin.exe";
    static constexpr const char* RUN_KEY = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";

    // True when the change was applied.
    static bool setLaunchOnSystemStart(bool enable);

    // The Run value name and the executable for a product variant.
    static QString valueName(ProductVersion variant);
    static QString executable(ProductVersion variant);
    // The XDG autostart entry of a variant: $XDG_CONFIG_HOME (or ~/.config) /autostart/<file>.
    static QString autostartFile(ProductVersion variant);

    static void setRegistryForTesting(std::shared_ptr<Registry> registry);
    static void resetForTesting();

private:
    static bool setWindowsRunValue(bool enable, ProductVersion variant);
    static bool setAutostartEntry(bool enable, ProductVersion variant);
};

} // namespace brelvo
