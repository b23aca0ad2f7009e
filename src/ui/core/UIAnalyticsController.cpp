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

std::mutex instanceMutex;
std::unique_ptr<UIAnalyticsController> instance;
} // namespace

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
    QString name = product;
    name.remove(QLatin1Char(' '));
    return name;
}

QString UIAnalyticsController::trackingCode() {
    const bool debug = SystemProperties::get(QStringLiteral("brelvo.debugmode"), QString()) == QStringLiteral("true");
    return InstallationProperties::get(debug ? QStringLiteral("analytics.tracking_code.debug") : QStringLiteral("analytics.tracking_code"));
}

UIAnalyticsController::UIAnalyticsController()
    : httpRequest_(std::make_unique<HTTPGetMethod>()),
      urlBuildingStrategy_(std::make_shared<GoogleAnalytics_v1_URLBuildingStrategy>(productName(), trackingCode())) {}

UIAnalyticsController::~UIAnalyticsController() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_) {
        worker_->wait();
        delete worker_;
    }
}

void UIAnalyticsController::trackAsynchronously(const QString& actionName) {
    trackAsynchronously(std::make_shared<FocusPoint>(actionName));
}

void UIAnalyticsController::trackAsynchronously(std::shared_ptr<FocusPoint> focusPoint) {
    if (!focusPoint) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    queue_.push_back(std::move(focusPoint));
    if (!worker_) {
        worker_ = QThread::create([this] { run(); });
        worker_->setObjectName(QStringLiteral("UsageTracking"));
        worker_->start(QThread::LowestPriority);
    }
    wake_.notify_one();
}

void UIAnalyticsController::trackSynchronously(const std::shared_ptr<FocusPoint>& focusPoint) {
    std::shared_ptr<URLBuildingStrategy> strategy;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        strategy = urlBuildingStrategy_;
    }
    const QString url = strategy->buildURL(focusPoint);
    LOG4CXX_DEBUG(logger, "Usage report " << focusPoint->getName().toStdString());
    HTTPGetMethod().request(url);
}

void UIAnalyticsController::setUrlBuildingStrategy(std::shared_ptr<URLBuildingStrategy> strategy) {
    if (!strategy) return;
    std::lock_guard<std::mutex> lock(mutex_);
    urlBuildingStrategy_ = std::move(strategy);
}

void UIAnalyticsController::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) break;
        std::shared_ptr<FocusPoint> point = queue_.front();
        queue_.pop_front();
        sending_ = true;
        lock.unlock();
        try {
            trackSynchronously(point);
        } catch (const std::exception& e) {
            LOG4CXX_INFO(logger, "jAnalytic:track:error:" << e.what());
        }
        lock.lock();
        sending_ = false;
        idle_.notify_all();
    }
    sending_ = false;
    idle_.notify_all();
}

bool UIAnalyticsController::waitUntilIdleForTesting(int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return queue_.empty() && !sending_; });
}

void UIAnalyticsController::resetForTesting() {
    std::unique_ptr<UIAnalyticsController> old;
    {
        std::lock_guard<std::mutex> lock(instanceMutex);
        old = std::move(instance);
    }
    old.reset();
}

} // namespace brelvo
