/*
 * Keeps the one process-wide WizardLauncher under a mutex: install replaces it whole, update edits
 * it while locked, and installed hands out a copy so callers run entries unlocked.
 */
#include "UI/WizardLauncher.h"

#include <QMutex>

namespace brelvo {

namespace {
QMutex launcherMutex;
WizardLauncher current;
} // namespace

void WizardLauncher::install(WizardLauncher launcher) {
    QMutexLocker lock(&launcherMutex);
    current = std::move(launcher);
}

void WizardLauncher::update(const std::function<void(WizardLauncher&)>& change) {
    QMutexLocker lock(&launcherMutex);
    // change runs with the lock held, so it must not call install, update or installed itself.
    change(current);
}

WizardLauncher WizardLauncher::installed() {
    QMutexLocker lock(&launcherMutex);
    return current;
}

void WizardLauncher::resetForTesting() { install({}); }

} // namespace brelvo
