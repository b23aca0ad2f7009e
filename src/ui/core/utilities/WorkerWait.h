#pragma once

#include <QPointer>
#include <QThread>

namespace brelvo {

// Lets a test wait for a page's worker thread while the event loop keeps running, so the
// result the worker posts back to the GUI thread is delivered before the wait ends.
class WorkerWait {
public:
    // True once the page has let go of its worker (the pointer is empty), false on time-out.
    static bool untilFinished(const QPointer<QThread>& thread, int timeoutMs);
};

} // namespace brelvo
