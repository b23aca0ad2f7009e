/*
 * Runs tasks on one worker thread that owns the queue, the single fixed-rate task and the shutdown
 * flags, all guarded by one mutex and one condition variable. The public calls change that state
 * under the lock and wake the loop, and the loop runs each task with the lock released. The thread
 * ends only after a shutdown once the fixed-rate task is cleared and the queue is empty, then sets
 * terminated_ for awaitTermination.
 */
#include "core/synchronize/SyncExecutor.h"

namespace brelvo {
namespace {

// A failing run must not end the worker thread (and with it the schedule).
void runGuarded(const SyncExecutor::Task& task) {
    try {
        task();
    } catch (...) {
    }
}

} // namespace

SyncExecutor::SyncExecutor() : thread_([this] { loop(); }) {}

SyncExecutor::~SyncExecutor() {
    shutdownNow();
    if (thread_.joinable()) {
        // Joining its own thread would throw std::system_error, which happens when the last
        // reference to the executor is dropped inside one of its runs.
        if (thread_.get_id() == std::this_thread::get_id()) {
            thread_.detach();
        } else {
            thread_.join();
        }
    }
}

void SyncExecutor::submit(Task task) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutdown_ || !task) return;
    queue_.push_back(std::move(task));
    wake_.notify_all();
}

void SyncExecutor::scheduleAtFixedRate(Task task, Millis initialDelay, Millis period) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (shutdown_ || !task) return;
    periodic_ = std::move(task);
    // A negative initial delay counts as 0, so that task is due on the loop's next check.
    period_ = period < Millis(1) ? Millis(1) : period;
    nextPeriodic_ = SteadyClock::now() + (initialDelay < Millis(0) ? Millis(0) : initialDelay);
    wake_.notify_all();
}

void SyncExecutor::shutdown() {
    std::lock_guard<std::mutex> lock(mutex_);
    shutdown_ = true;
    periodic_ = nullptr;
    wake_.notify_all();
}

void SyncExecutor::shutdownNow() {
    std::lock_guard<std::mutex> lock(mutex_);
    shutdown_ = true;
    periodic_ = nullptr;
    queue_.clear();
    wake_.notify_all();
}

bool SyncExecutor::isShutdown() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return shutdown_;
}

bool SyncExecutor::isTerminated() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return terminated_;
}

bool SyncExecutor::awaitTermination(Millis timeout) {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate also returns true at once when the thread has already ended; the result is
    // false only when the timeout passes first.
    return wake_.wait_for(lock, timeout, [this] { return terminated_; });
}

void SyncExecutor::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // A due fixed-rate run goes first, so a run submitted after the schedule was made
        // comes after the schedule's immediate run.
        if (periodic_ && SteadyClock::now() >= nextPeriodic_) {
            Task task = periodic_;
            // Stepping from the planned time, not from now, keeps start + k × period. With a 1000
            // ms period and a 2500 ms run started at t, the run due at t+1000 starts at t+2500.
            nextPeriodic_ += period_;
            lock.unlock();
            runGuarded(task);
            lock.lock();
            continue;
        }
        if (!queue_.empty()) {
            Task task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            runGuarded(task);
            lock.lock();
            continue;
        }
        if (periodic_) {
            wake_.wait_until(lock, nextPeriodic_);
            continue;
        }
        // Reached only with no fixed-rate task and an empty queue, so shutdown() still lets
        // submitted runs drain before the thread ends.
        if (shutdown_) break;
        wake_.wait(lock);
    }
    terminated_ = true;
    wake_.notify_all();
}

} // namespace brelvo
