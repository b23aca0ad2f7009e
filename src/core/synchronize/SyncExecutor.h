#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace brelvo {

// A scheduled executor with one worker thread: one-off runs in submission order and at
// most one fixed-rate run. Runs never overlap on one executor. shutdown() ends the
// fixed-rate schedule but lets a run in progress and one-off runs already submitted
// finish; the thread then ends by itself.
class SyncExecutor {
public:
    using Task = std::function<void()>;
    using Millis = std::chrono::milliseconds;

    SyncExecutor();
    // Drops what is still queued and waits for a run in progress.
    ~SyncExecutor();
    SyncExecutor(const SyncExecutor&) = delete;
    SyncExecutor& operator=(const SyncExecutor&) = delete;

    // Ignored after shutdown.
    void submit(Task task);
    // First after `initialDelay`, then at start + k × period (a late run is followed at
    // once by the next due one, never by a second run at the same time). Replaces an
    // earlier fixed-rate schedule; ignored after shutdown. A period below 1 ms counts as 1.
    void scheduleAtFixedRate(Task task, Millis initialDelay, Millis period);
    void shutdown();
    // Also drops the one-off runs not yet begun.
    void shutdownNow();
    bool isShutdown() const;
    // True once the thread has ended (after a shutdown).
    bool isTerminated() const;
    bool awaitTermination(Millis timeout);

private:
    void loop();

    using SteadyClock = std::chrono::steady_clock;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task> queue_;
    Task periodic_;
    SteadyClock::time_point nextPeriodic_;
    Millis period_{0};
    bool shutdown_ = false;
    bool terminated_ = false;
    std::thread thread_;
};

} // namespace brelvo
