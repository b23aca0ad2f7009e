#pragma once

#include "core/model/calendar/BrCalendar.h"

#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

namespace brelvo {

class BrelvoEvent;

// The connector wizards as the shell opens them. The wizards install their entries at
// start; an entry left empty means that wizard is not part of the program.
struct WizardLauncher {
    using CalendarPtr = std::shared_ptr<BrCalendar>;

    // Prepares the add-source wizard for the connector and shows it.
    std::function<void(const CalendarPtr&)> loadAddSourceWizard;
    // Builds the share wizard for the connector and shows it.
    std::function<void(const CalendarPtr&)> openShareWizard;
    // Opens the Facebook wizard over the given window.
    std::function<void(QWidget* owner)> openFacebookWizard;
    // Builds the connector clean-up wizard, centres it on the main window and shows it.
    std::function<void(const CalendarPtr&)> openCleanupWizard;
    // The connector just stored by the new-connector or add-source wizard that posted
    // the notification; none when a wizard did not post it.
    std::function<CalendarPtr(const BrelvoEvent&)> finalizedCalendar;
    // When the clean-up wizard posted the notification: its connector and the values
    // of its first page.
    std::function<std::optional<std::pair<CalendarPtr, QVariantMap>>(const BrelvoEvent&)> cleanupRequest;

    static void install(WizardLauncher launcher);
    // Changes some entries and keeps the others, so each window's side installs its own.
    static void update(const std::function<void(WizardLauncher&)>& change);
    static WizardLauncher installed();
    static void resetForTesting();
};

} // namespace brelvo
