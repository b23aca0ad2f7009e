#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QThread;

namespace brelvo {

class FocusPoint;
class URLBuildingStrategy;

// The usage tracker: one small report per counted user action. Reports are queued and
// sent one after another by a single low-priority worker, so an action never waits for
// the network and a burst of actions never becomes a burst of threads.
class UIAnalyticsController {
public:
    static UIAnalyticsController& getInstance();

    // "BrelvoCalendar" for the calendar product, "BrelvoZovadiv" for this program, else
    // "brelvo.product" without blanks.
    static QString productName();
    // The debug account when "brelvo.debugmode" is "true", else the normal one.
    static QString trackingCode();

    // Queues the report of `focusPoint` and returns at once.
    void trackAsynchronously(std::shared_ptr<FocusPoint> focusPoint);
    // Convenience: a new point with that action name.
    void trackAsynchronously(const QString& actionName);
    // Builds and sends the report on the calling thread.
    void trackSynchronously(const std::shared_ptr<FocusPoint>& focusPoint);
    void setUrlBuildingStrategy(std::shared_ptr<URLBuildingStrategy> strategy);

    // Tests: waits until every queued report was sent (or failed); false on time-out.
    bool waitUntilIdleForTesting(int timeoutMs);
    // Tests: ends the worker (dropping queued reports) and forgets the tracker.
    static void resetForTesting();

    ~UIAnalyticsController();

private:
    UIAnalyticsController();

    // What the worker shares with the tracker; the worker keeps it alive, so a tracker
    // that stops waiting for a slow report at process end leaves nothing dangling.
    struct Shared {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::shared_ptr<URLBuildingStrategy> urlBuildingStrategy;
        std::deque<std::shared_ptr<FocusPoint>> queue;
        bool sending = false;
        bool stopping = false;
    };
    static void run(const std::shared_ptr<Shared>& shared);
    static void send(const std::shared_ptr<URLBuildingStrategy>& strategy, const std::shared_ptr<FocusPoint>& focusPoint);

    std::shared_ptr<Shared> shared_;
    QThread* worker_ = nullptr;
};

} // namespace brelvo
