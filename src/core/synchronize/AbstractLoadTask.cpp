/*
 * Shared progress reporting for load tasks: initActionLog sets the announced item count,
 * countActionLog counts items and now and then builds a progress line, and postMessage fires that
 * line to the message log for every product.
 */
#include "core/synchronize/AbstractLoadTask.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/Message.h"
#include "core/model/calendar/SyncSource.h"

#include <algorithm>

namespace brelvo {

// A null loggerName falls back to a logger named after the base class.
AbstractLoadTask::AbstractLoadTask(std::shared_ptr<SyncSource> source, const char* loggerName)
    : brelvoEventHandler(BrelvoEventHandler::getInstance()),
      logger(log4cxx::Logger::getLogger(loggerName ? loggerName : "AbstractLoadTask")),
      syncSource(std::move(source)) {}

AbstractLoadTask::~AbstractLoadTask() = default;

void AbstractLoadTask::initActionLog(int size) {
    logActionCount_ = 0;
    logActionSize_ = size;
}

void AbstractLoadTask::countActionLog() {
    ++logActionCount_;
    // With 120 items, counts 1, 51 and 101 post 1-50, 51-100 and 101-120 of 120; with one or no
    // announced item nothing is posted.
    if (logActionCount_ % 50 != 1 || logActionSize_ <= 1) return;
    const QString kind = syncSource->getCalendarType() ? getLongTypeString(*syncSource->getCalendarType()) : QString();
    const QString text = QStringLiteral("Loading items %1-%2 of %3 from %4 '%5'")
                             .arg(logActionCount_)
                             .arg(std::min(logActionSize_, logActionCount_ + 49))
                             .arg(logActionSize_)
                             .arg(kind, syncSource->getName());
    postMessage(text);
}

void AbstractLoadTask::postMessage(const QString& text) {
    brelvoEventHandler.fireEvent(std::any(Message(text, Message::ProductTarget::ALL)), UIEventType::DISPLAY_MESSAGE_LOG);
}

} // namespace brelvo
