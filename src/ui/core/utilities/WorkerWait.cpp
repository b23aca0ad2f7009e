/*
 * Polls in 20 ms steps and processes GUI events between the steps, until the guarded thread object
 * is destroyed or the deadline passes. A last event pass delivers anything posted just before the
 * end.
 */
#include "ui/core/utilities/WorkerWait.h"

#include <QApplication>
#include <QDeadlineTimer>

namespace brelvo {

bool WorkerWait::untilFinished(const QPointer<QThread>& thread, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (thread && !deadline.hasExpired()) {
        thread->wait(QDeadlineTimer(20));
        QApplication::processEvents();
    }
    QApplication::processEvents();
    return !thread;
}

} // namespace brelvo
