/*
 * Runs a dialog modally through a runner that tests can replace, under a mutex.
 */
#include "ui/core/ModalRunner.h"

#include <QDialog>
#include <QMutex>

namespace brelvo {

namespace {
QMutex runnerMutex;
std::function<int(QDialog*)> testRunner;
} // namespace

int ModalRunner::run(QDialog* dialog) {
    std::function<int(QDialog*)> runner;
    {
        QMutexLocker lock(&runnerMutex);
        // Copies the runner under the lock and calls it outside, so a nested modal run or a reset
        // from inside it cannot deadlock on the non-recursive mutex.
        runner = testRunner;
    }
    if (runner) return runner(dialog);
    return dialog->exec();
}

void ModalRunner::setForTesting(std::function<int(QDialog*)> runner) {
    QMutexLocker lock(&runnerMutex);
    testRunner = std::move(runner);
}

void ModalRunner::resetForTesting() { setForTesting({}); }

} // namespace brelvo
