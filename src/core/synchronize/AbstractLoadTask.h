#pragma once

#include "core/synchronize/SyncEvent.h"

#include <QList>
#include <log4cxx/logger.h>
#include <memory>

namespace brelvo {

class BrelvoEventHandler;
class SyncSource;

// Base of every connector's load task: reads the changes of one source inside the
// synchronisation window on a worker thread of the pass. Made only by TaskFactory. A
// failure of the source leaves call() as an exception, never as a short list.
class AbstractLoadTask {
public:
    virtual ~AbstractLoadTask();
    AbstractLoadTask(const AbstractLoadTask&) = delete;
    AbstractLoadTask& operator=(const AbstractLoadTask&) = delete;

    // Counts one item; every 50th from the first posts a progress line (when more than
    // one item was announced).
    virtual void countActionLog();
    virtual void initActionLog(int size);
    virtual QList<SyncEvent> call() = 0;

    const std::shared_ptr<SyncSource>& getSyncSource() const { return syncSource; }

protected:
    // `loggerName`: the concrete task's class name.
    AbstractLoadTask(std::shared_ptr<SyncSource> source, const char* loggerName);
    // Posts a line to the message log (for every product).
    void postMessage(const QString& text);

    BrelvoEventHandler& brelvoEventHandler;
    log4cxx::LoggerPtr logger;
    std::shared_ptr<SyncSource> syncSource;

private:
    int logActionCount_ = 0;
    int logActionSize_ = 0;
};

} // namespace brelvo
