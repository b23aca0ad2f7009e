/*
 * Runs submitted tasks on a fixed set of threads that share one queue, one mutex and one condition
 * variable. submit queues a task and wakes one worker. shutdown closes the pool, wakes every
 * worker and joins them, and the workers empty the queue before they return.
 */
#include "core/synchronize/WorkerPool.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#include <sys/syscall.h>
#endif

namespace brelvo {
namespace {

// Called by the worker itself, so gettid names that worker and only its nice value changes; off
// Linux it does nothing.
void lowerPriority() {
#ifdef __linux__
    // Linux keeps a nice value per thread.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
#endif
}

} // namespace

WorkerPool::WorkerPool(int threads, bool lowestPriority) {
    // A count of zero or less still gives one worker.
    const int count = threads < 1 ? 1 : threads;
    threads_.reserve(count);
    for (int i = 0; i < count; ++i) threads_.emplace_back([this, lowestPriority] { work(lowestPriority); });
}

WorkerPool::~WorkerPool() { shutdown(); }

bool WorkerPool::submit(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty function is refused in the same way as a task after shutdown.
    if (shutdown_ || !task) return false;
    queue_.push_back(std::move(task));
    wake_.notify_one();
    return true;
}

void WorkerPool::shutdown() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        shutdown_ = true;
        wake_.notify_all();
    }
    for (auto& thread : threads_) {
        // A worker that reaches shutdown, for example through a task, skips joining itself because
        // std::thread::join on its own thread throws.
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) thread.join();
    }
}

void WorkerPool::work(bool lowestPriority) {
    if (lowestPriority) lowerPriority();
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return shutdown_ || !queue_.empty(); });
            // The queue can be empty here only after shutdown, because queued tasks are taken
            // first; that is how shutdown drains the queue.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            task();
        } catch (...) {
            // Tasks report through their futures; nothing may end a worker.
        }
    }
}

} // namespace brelvo
