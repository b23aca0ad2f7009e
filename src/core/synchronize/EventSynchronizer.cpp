#include "core/synchronize/EventSynchronizer.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/Message.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/AbstractCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/synchronize/TaskFactory.h"
#include "core/synchronize/WorkerPool.h"

#include <log4cxx/logger.h>

namespace brelvo {
namespace {

// The engine writes under the scheduler's logger.
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("SynchronizationMgr");

void postMessage(const QString& text) {
    BrelvoEventHandler::getInstance().fireEvent(std::any(Message(text, Message::ProductTarget::ALL)), UIEventType::DISPLAY_MESSAGE_LOG);
}

// Workers of a slow "sync_speed" (below 3, or not a number) run at the lowest priority.
bool slowSpeed() {
    const auto value = BConfiguration::getInstance().get(QString::fromLatin1(BConfiguration::SYNCHRONIZATION_SPEED));
    if (!value) return true;
    bool ok = false;
    const int speed = value->toInt(&ok, 10);
    return !ok || speed < 3;
}

QString kindName(const SyncSource& source) { return source.getCalendarType() ? getName(*source.getCalendarType()) : QString(); }

} // namespace

EventSynchronizer::EventSynchronizer(QList<std::shared_ptr<SyncSource>> sources)
    : sources_(std::move(sources)),
      cachedThreadPool_(std::make_unique<WorkerPool>(BConfiguration::getInstance().getSyncSpeed(), slowSpeed())) {}

EventSynchronizer::~EventSynchronizer() { shutdownPool(); }

void EventSynchronizer::shutdownPool() {
    if (cachedThreadPool_) cachedThreadPool_->shutdown();
}

int EventSynchronizer::getPoolSize() const { return cachedThreadPool_ ? cachedThreadPool_->size() : 0; }

std::optional<SyncEventMap> EventSynchronizer::loadFromSources() {
    BConfiguration& config = BConfiguration::getInstance();
    if (const auto first = config.getSyncRangeStart()) {
        LOG4CXX_DEBUG(logger, "Load events: Limit to after " << first->toString(Qt::ISODateWithMs).toStdString());
    }
    if (const auto last = config.getSyncRangeEnd()) {
        LOG4CXX_DEBUG(logger, "Load events: Limit to before " << last->toString(Qt::ISODateWithMs).toStdString());
    }
    std::vector<std::pair<std::shared_ptr<SyncSource>, std::shared_ptr<TaskFactory::LoadFuture>>> tasks;
    for (const auto& source : sources_) {
        source->setCalSyncState(CalSyncState::ACTIVE);
        auto future = TaskFactory::createLoadTask(source);
        if (!future) continue;
        tasks.emplace_back(source, future);
        cachedThreadPool_->submit([future] { future->run(); });
    }
    SyncEventMap result;
    for (const auto& [source, future] : tasks) {
        try {
            QList<SyncEvent> changes = future->get();
            if (!changes.isEmpty()) result[source] = std::move(changes);
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, "Unable to synchronize with " << kindName(*source).toStdString() << " calendar '" << source->getName().toStdString()
                                                                << "' " << e.what());
            postMessage(QStringLiteral("Failed to synchronize with calendar: ") + source->getName());
            source->setCalSyncState(CalSyncState::ERROR);
        } catch (...) {
            LOG4CXX_DEBUG(logger, "Unable to synchronize with " << kindName(*source).toStdString() << " calendar '" << source->getName().toStdString() << "'");
            postMessage(QStringLiteral("Failed to synchronize with calendar: ") + source->getName());
            source->setCalSyncState(CalSyncState::ERROR);
        }
    }
    return result;
}

void EventSynchronizer::skipDeletionFor(const std::shared_ptr<AbstractCalendar>& calendar) {
    if (!calendar) return;
    std::lock_guard<std::mutex> lock(skipMutex_);
    skipDeletionCalendars_.push_back(calendar);
}

bool EventSynchronizer::isDeletionSkipped(const AbstractCalendar& calendar) const {
    std::lock_guard<std::mutex> lock(skipMutex_);
    for (const auto& skipped : skipDeletionCalendars_) {
        if (skipped.get() == &calendar) return true;
        if (calendar.getPrimaryKey() != 0 && skipped->getPrimaryKey() == calendar.getPrimaryKey()) return true;
    }
    return false;
}

} // namespace brelvo
