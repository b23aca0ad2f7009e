#pragma once

#include <QList>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace brelvo {

// Base of the periodic background services: one instance per service name, a thread
// of its own that runs synchronize() at once and then after every pause of `frequency`
// milliseconds, can be woken early by start() and told to stop after its pause.
class AbstractSynchronizer {
public:
    using Factory = std::function<std::shared_ptr<AbstractSynchronizer>()>;

    static constexpr int DEFAULT_FINISH_TIMEOUT_MS = 60000;

    virtual ~AbstractSynchronizer();
    AbstractSynchronizer(const AbstractSynchronizer&) = delete;
    AbstractSynchronizer& operator=(const AbstractSynchronizer&) = delete;

    // The one instance registered under `name`, created on first use by the factory
    // registered for it. Throws std::runtime_error (carrying the cause) when no factory
    // is known or the factory fails.
    static std::shared_ptr<AbstractSynchronizer> getInstance(const QString& name);
    static void registerFactory(const QString& name, Factory factory);
    // Every instance created so far (the shut-down stops them all).
    static QList<std::shared_ptr<AbstractSynchronizer>> instances();

    // The shut-down's step: tells every service to stop after its pause, then waits for
    // the rounds still running; false when one still ran at the end of `timeoutMs`.
    static bool stopAll(int timeoutMs = DEFAULT_FINISH_TIMEOUT_MS);

    // Not started: starts the thread and returns once its first round has begun.
    // Started: wakes it for a round at once. Ended: throws std::logic_error.
    void start();
    // The thread ends after its current pause; it is not woken.
    void stopAfterNext();
    // Waits until no round runs; false when one still runs after `timeoutMs`.
    bool blockUntilFinish(int timeoutMs = DEFAULT_FINISH_TIMEOUT_MS);

    bool isRunning() const { return running_.load(); }
    bool isKeepRunning() const { return keepRunning_.load(); }
    qint64 getFrequency() const { return frequency_; }
    const QString& getName() const { return name_; }

    // Tests: end every thread (waking it) and forget every instance; factories stay.
    static void resetForTesting();

protected:
    // A negative frequency is taken as 0.
    AbstractSynchronizer(const QString& name, qint64 frequency);
    // The job of one round; an ordinary failure is logged and the next round follows.
    virtual void synchronize() = 0;
    // Ends and joins the thread; subclasses call it first in their destructor so no
    // round runs on a half-destroyed object.
    void terminate();

private:
    void run();

    const QString name_;
    const qint64 frequency_;
    std::atomic<bool> keepRunning_{false};
    std::atomic<bool> running_{false};

    std::mutex startMutex_;           // serialises start()
    std::mutex jobMutex_;             // serialises synchronize()
    mutable std::mutex stateMutex_;   // guards the flags below
    std::condition_variable changed_;
    bool wake_ = false;
    bool firstRoundBegun_ = false;
    bool ended_ = false;
    bool terminating_ = false;
    std::thread thread_;
};

} // namespace brelvo
