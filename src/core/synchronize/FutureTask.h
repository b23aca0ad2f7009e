#pragma once

#include <functional>
#include <future>

namespace brelvo {

// A connector task wrapped for the worker pool: run() calls the task once on a worker;
// get() waits on any thread and yields the task's result or rethrows its failure.
template <class R>
class FutureTask {
public:
    explicit FutureTask(std::function<R()> call) : task_(std::move(call)), future_(task_.get_future()) {}
    FutureTask(const FutureTask&) = delete;
    FutureTask& operator=(const FutureTask&) = delete;

    void run() { task_(); }
    R get() { return future_.get(); }

private:
    std::packaged_task<R()> task_;
    std::future<R> future_;
};

} // namespace brelvo
