/*
 * Runs named background services, each on its own thread that calls synchronize() in rounds and
 * pauses frequency_ milliseconds between them, or less if woken. getInstance builds one shared
 * instance per name from factories added by registerFactory and keeps it in a process-wide
 * registry. stateMutex_ with the condition variable changed_ coordinates start, wake, stop and the
 * waits for idleness.
 */
#include "core/synchronize/AbstractSynchronizer.h"

#include <QDeadlineTimer>
#include <QHash>
#include <chrono>
#include <log4cxx/logger.h>
#include <stdexcept>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("AbstractSynchronizer");

std::mutex registryMutex;
QHash<QString, AbstractSynchronizer::Factory>& factories() {
    static QHash<QString, AbstractSynchronizer::Factory> table;
    return table;
}
QHash<QString, std::shared_ptr<AbstractSynchronizer>>& registry() {
    static QHash<QString, std::shared_ptr<AbstractSynchronizer>> table;
    return table;
}
} // namespace

// A negative frequency becomes 0, so rounds then follow one another with no pause.
AbstractSynchronizer::AbstractSynchronizer(const QString& name, qint64 frequency) : name_(name), frequency_(frequency < 0 ? 0 : frequency) {}

AbstractSynchronizer::~AbstractSynchronizer() { terminate(); }

void AbstractSynchronizer::terminate() {
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        terminating_ = true;
    }
    changed_.notify_all();
    // A call from the service's own thread, such as from inside synchronize(), only sets the flag,
    // since a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

// Unknown names, factories that throw and null results all raise runtime_error and register
// nothing; building under the lock means concurrent callers share one instance.
std::shared_ptr<AbstractSynchronizer> AbstractSynchronizer::getInstance(const QString& name) {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto found = registry().constFind(name);
    if (found != registry().constEnd()) return *found;
    const Factory factory = factories().value(name);
    if (!factory) throw std::runtime_error("Unknown background service: " + name.toStdString());
    std::shared_ptr<AbstractSynchronizer> created;
    try {
        created = factory();
    } catch (const std::exception& e) {
        throw std::runtime_error("Cannot create background service " + name.toStdString() + ": " + e.what());
    }
    if (!created) throw std::runtime_error("Cannot create background service " + name.toStdString());
    registry().insert(name, created);
    return created;
}

void AbstractSynchronizer::registerFactory(const QString& name, Factory factory) {
    std::lock_guard<std::mutex> lock(registryMutex);
    factories().insert(name, std::move(factory));
}

QList<std::shared_ptr<AbstractSynchronizer>> AbstractSynchronizer::instances() {
    std::lock_guard<std::mutex> lock(registryMutex);
    return registry().values();
}

// Asks every service to stop first, then waits on each against one deadline: with 1000 ms and a
// first wait of 700, the second gets at most 300, and later ones only a bare check once the
// deadline has run out.
bool AbstractSynchronizer::stopAll(int timeoutMs) {
    const auto services = instances();
    for (const auto& service : services) service->stopAfterNext();
    QDeadlineTimer deadline(timeoutMs);
    bool finished = true;
    for (const auto& service : services) {
        finished = service->blockUntilFinish(static_cast<int>(qMax<qint64>(0, deadline.remainingTime()))) && finished;
    }
    return finished;
}

void AbstractSynchronizer::resetForTesting() {
    QHash<QString, std::shared_ptr<AbstractSynchronizer>> dropped;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        dropped.swap(registry());
    }
    for (const auto& service : dropped) service->terminate();
}

// startMutex_ lets only one caller create the thread; a later start merely wakes the service for
// an early round. The first start returns once run() has begun a round or ended.
void AbstractSynchronizer::start() {
    std::lock_guard<std::mutex> serial(startMutex_);
    std::unique_lock<std::mutex> lock(stateMutex_);
    if (ended_ || terminating_) throw std::logic_error("The background service " + name_.toStdString() + " has ended and cannot be started again");
    if (thread_.joinable() || keepRunning_) {
        wake_ = true;
        lock.unlock();
        changed_.notify_all();
        return;
    }
    thread_ = std::thread([this] { run(); });
    changed_.wait(lock, [this] { return firstRoundBegun_ || ended_; });
}

void AbstractSynchronizer::stopAfterNext() { keepRunning_ = false; }

// True whenever no round is in progress, including the pause between rounds, so it does not mean
// the thread has ended.
bool AbstractSynchronizer::blockUntilFinish(int timeoutMs) {
    std::unique_lock<std::mutex> lock(stateMutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !running_.load(); });
}

void AbstractSynchronizer::run() {
    keepRunning_ = true;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(stateMutex_);
            if (terminating_) break;
            running_ = true;
            firstRoundBegun_ = true;
        }
        changed_.notify_all();
        // An exception from synchronize() is only logged at debug level; the loop goes on to its
        // pause.
        try {
            std::lock_guard<std::mutex> job(jobMutex_);
            synchronize();
        } catch (const std::exception& e) {
            LOG4CXX_DEBUG(logger, name_.toStdString() << ": " << e.what());
        }
        std::unique_lock<std::mutex> lock(stateMutex_);
        running_ = false;
        changed_.notify_all();
        // start() sets wake_ and terminate() sets terminating_ to cut the pause short; wake_ is
        // cleared afterwards so one start gives one early round.
        changed_.wait_for(lock, std::chrono::milliseconds(frequency_), [this] { return wake_ || terminating_; });
        wake_ = false;
        if (!keepRunning_ || terminating_) break;
    }
    {
        std::lock_guard<std::mutex> lock(stateMutex_);
        running_ = false;
        ended_ = true;
    }
    changed_.notify_all();
}

} // namespace brelvo
