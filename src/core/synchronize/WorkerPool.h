#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace brelvo {

// The fixed pool of worker threads of one pass: connector tasks run here while the
// synchronisation thread waits for their outcome. With a slow "sync_speed" the workers
// run at the lowest priority so that a pass does not slow the desktop.
class WorkerPool {
public:
    // At least one thread.
    WorkerPool(int threads, bool lowestPriority);
    // Shuts down and waits for the workers.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False (the task is dropped) after shutdown.
    bool submit(std::function<void()> task);
    // Runs what is queued, then the workers end; returns after they have ended.
    void shutdown();
    int size() const { return static_cast<int>(threads_.size()); }

private:
    void work(bool lowestPriority);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    bool shutdown_ = false;
    std::vector<std::thread> threads_;
};

} // namespace brelvo
