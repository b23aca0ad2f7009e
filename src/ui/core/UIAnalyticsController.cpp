/*
 * Sends usage reports built by a URL strategy over HTTP GET, one at a time on a lazily started
 * worker thread. The tracker and the worker share a Shared block through shared_ptr: a mutex, a
 * wake condition for new work, an idle condition for tests, the queue, and flags.
 * trackAsynchronously enqueues and starts the worker on first use. run() pops and sends with the
 * lock released. The destructor sets stopping, drops the queue and waits a bounded time.
 */
#include "ui/core/UIAnalyticsController.h"

#include "core/util/InstallationProperties.h"
#include "core/util/SystemProperties.h"
#include "ui/core/utilities/jgoogleanalytics/FocusPoint.h"
#include "ui/core/utilities/jgoogleanalytics/GoogleAnalytics_v1_URLBuildingStrategy.h"
#include "ui/core/utilities/jgoogleanalytics/HTTPGetMethod.h"

#include <QThread>
#include <chrono>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("UIAnalyticsController");

// How long the end of the process waits for a report in flight.
constexpr unsigned long STOP_WAIT_MS = 2000;

std::mutex instanceMutex;
std::unique_ptr<UIAnalyticsController> instance;
} // namespace

// Creates the tracker on first call under a mutex, so concurrent first calls still make only one.
UIAnalyticsController& UIAnalyticsController::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex);
    if (!instance) instance.reset(new UIAnalyticsController());
    return *instance;
}

QString UIAnalyticsController::productName() {
    const QString product = SystemProperties::get(QStringLiteral("brelvo.product"), QString());
    if (product == QStringLiteral("Brelvo")) return QStringLiteral("BrelvoCalendar");
    // The reports of this program have always been filed under this name.
    if (product == QStringLiteral("Brelvo Vuzivad")) return QStringLiteral("BrelvoZovadiv");
    // Any other product, for example "Brelvo Hub Plugin", loses its blanks and becomes
    // "BrelvoHubPlugin"; an unset property gives an empty name.
    QString name = product;
    name.remove(QLatin1Char(' '));
    return name;
}

QString UIAnalyticsController::trackingCode() {
    // Only the exact text "true" selects the debug code.
    const bool debug = SystemProperties::get(QStringLiteral("brelvo.debugmode"), QString()) == QStringLiteral("true");
    return InstallationProperties::get(debug ? QStringLiteral("analytics.tracking_code.debug") : QStringLiteral("analytics.tracking_code"));
}

UIAnalyticsController::UIAnalyticsController() : shared_(std::make_shared<Shared>()) {
    // Product and tracking code are read once here; changing them later has no effect unless
    // setUrlBuildingStrategy replaces the strategy.
    shared_->urlBuildingStrategy = std::make_shared<GoogleAnalytics_v1_URLBuildingStrategy>(productName(), trackingCode());
}

UIAnalyticsController::~UIAnalyticsController() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // Setting stopping and clearing the queue under the lock makes the worker leave at its
        // next check without sending anything else.
        shared_->stopping = true;
        shared_->queue.clear();
    }
    shared_->wake.notify_all();
    if (!worker_) return;
    // A report in flight ends by its own time-out; the program does not wait for it.
    if (worker_->wait(STOP_WAIT_MS)) delete worker_;
    else LOG4CXX_INFO(logger, "A usage report is still being sent; not waiting for it");
}

void UIAnalyticsController::trackAsynchronously(const QString& actionName) {
    trackAsynchronously(std::make_shared<FocusPoint>(actionName));
}

void UIAnalyticsController::trackAsynchronously(std::shared_ptr<FocusPoint> focusPoint) {
    // Null points and reports after stopping are ignored silently.
    if (!focusPoint) return;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->stopping) return;
    shared_->queue.push_back(std::move(focusPoint));
    if (!worker_) {
        // The lambda copies the shared_ptr, so Shared outlives the tracker for as long as the
        // thread runs.
        worker_ = QThread::create([shared = shared_] { run(shared); });
        worker_->setObjectName(QStringLiteral("UsageTracking"));
        worker_->start(QThread::LowestPriority);
    }
    shared_->wake.notify_one();
}

void UIAnalyticsController::send(const std::shared_ptr<URLBuildingStrategy>& strategy, const std::shared_ptr<FocusPoint>& focusPoint) {
    const QString url = strategy->buildURL(focusPoint);
    LOG4CXX_DEBUG(logger, "Usage report " << focusPoint->getName().toStdString());
    HTTPGetMethod().request(url);
}

void UIAnalyticsController::trackSynchronously(const std::shared_ptr<FocusPoint>& focusPoint) {
    std::shared_ptr<URLBuildingStrategy> strategy;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        // Only the strategy copy is taken under the lock; the network call runs unlocked, and any
        // exception from it reaches the caller.
        strategy = shared_->urlBuildingStrategy;
    }
    send(strategy, focusPoint);
}

void UIAnalyticsController::setUrlBuildingStrategy(std::shared_ptr<URLBuildingStrategy> strategy) {
    if (!strategy) return;
    std::lock_guard<std::mutex> lock(shared_->mutex);
    // The worker reads the strategy per report, so a swap affects every report not yet dequeued.
    shared_->urlBuildingStrategy = std::move(strategy);
}

void UIAnalyticsController::run(const std::shared_ptr<Shared>& shared) {
    std::unique_lock<std::mutex> lock(shared->mutex);
    for (;;) {
        shared->wake.wait(lock, [&shared] { return shared->stopping || !shared->queue.empty(); });
        // Stopping is checked before the queue, so reports left at shutdown are dropped rather
        // than sent.
        if (shared->stopping) break;
        std::shared_ptr<FocusPoint> point = shared->queue.front();
        shared->queue.pop_front();
        const std::shared_ptr<URLBuildingStrategy> strategy = shared->urlBuildingStrategy;
        // Marks a report in flight, so waitUntilIdleForTesting does not return true between the
        // pop and the end of the send.
        shared->sending = true;
        lock.unlock();
        try {
            send(strategy, point);
        } catch (const std::exception& e) {
            LOG4CXX_INFO(logger, "jAnalytic:track:error:" << e.what());
        }
        lock.lock();
        shared->sending = false;
        shared->idle.notify_all();
    }
    shared->sending = false;
    shared->idle.notify_all();
}

bool UIAnalyticsController::waitUntilIdleForTesting(int timeoutMs) {
    std::unique_lock<std::mutex> lock(shared_->mutex);
    // Returns true at once if nothing was ever queued; otherwise it waits for the worker's idle
    // notification with the queue empty and sending false.
    return shared_->idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return shared_->queue.empty() && !shared_->sending; });
}

void UIAnalyticsController::resetForTesting() {
    std::unique_ptr<UIAnalyticsController> old;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        // Takes the instance out under the lock and destroys it after releasing the lock, so a
        // destructor waiting up to two seconds never blocks getInstance.
        old = std::move(instance);
    }
    old.reset();
}

} // namespace brelvo
