#pragma once

#include <QString>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

class QThread;

namespace brelvo {

class FocusPoint;
class HTTPGetMethod;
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
    void run();

    std::unique_ptr<HTTPGetMethod> httpRequest_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::shared_ptr<URLBuildingStrategy> urlBuildingStrategy_;
    std::deque<std::shared_ptr<FocusPoint>> queue_;
    bool sending_ = false;
    bool stopping_ = false;
    QThread* worker_ = nullptr;
};

} // namespace brelvo
