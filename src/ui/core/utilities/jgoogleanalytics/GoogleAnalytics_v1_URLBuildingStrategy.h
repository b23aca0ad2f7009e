#pragma once

#include "ui/core/utilities/jgoogleanalytics/URLBuildingStrategy.h"

#include <QString>
#include <functional>
#include <memory>

namespace brelvo {

// The report address of the analytics service's image request: the action travels as
// the page title and path under the product's root point. Every value is URL-encoded
// and the machine's own name is never sent.
class GoogleAnalytics_v1_URLBuildingStrategy : public URLBuildingStrategy {
public:
    // Sent where the protocol has the host name: never the machine's own name.
    static constexpr const char* HOST_NAME = "localhost";

    GoogleAnalytics_v1_URLBuildingStrategy(const QString& appName, const QString& trackingCode);
    GoogleAnalytics_v1_URLBuildingStrategy(const QString& appName, const QString& appVersion, const QString& trackingCode);

    QString buildURL(const std::shared_ptr<FocusPoint>& focusPoint) override;

    // The image address: the "analytics" endpoint and "/__utm.gif".
    static QString trackingUrlPrefix();
    // Tests: the next numbers of the "utmn" part.
    static void setRandomForTesting(std::function<qint32()> random);

private:
    std::shared_ptr<FocusPoint> appFocusPoint_;
    QString googleAnalyticsTrackingCode_;
};

} // namespace brelvo
