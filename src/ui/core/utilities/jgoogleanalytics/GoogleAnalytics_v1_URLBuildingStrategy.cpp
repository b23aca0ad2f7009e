/*
 * Builds the analytics image request for a focus point. buildURL hangs the point under the
 * product's root point, which is the name alone or the version under the name. It then appends
 * fixed protocol fields, a random request number, the point's encoded title and path, the encoded
 * host name, referrer and tracking code, and the fixed cookie string. The random number comes from
 * a shared generator under a mutex, and tests can replace it.
 */
#include "ui/core/utilities/jgoogleanalytics/GoogleAnalytics_v1_URLBuildingStrategy.h"

#include "core/util/Endpoints.h"
#include "ui/core/utilities/jgoogleanalytics/FocusPoint.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

namespace brelvo {
namespace {

// The analytics service's visitor and campaign cookies, already URL-encoded.
const char* const COOKIE =
    "__utma%3D155417661.474867265.1174592822.1174592822.1174592822.1%3B%2B"
    "__utmb%3D155417661%3B%2B__utmc%3D155417661%3B%2B__utmz%3D155417661.1174592822.1.1."
    "utmccn%3D(direct)%7Cutmcsr%3D(direct)%7Cutmcmd%3D(none)%3B";

// One mutex guards both setting and calling the test function, so a replacement never races a
// buildURL on another thread.
QMutex randomMutex;
std::function<qint32()> testRandom;

qint32 nextRandom() {
    QMutexLocker lock(&randomMutex);
    // While a test function is set, it supplies every number instead of the global generator.
    if (testRandom) return testRandom();
    return static_cast<qint32>(QRandomGenerator::global()->generate());
}

} // namespace

GoogleAnalytics_v1_URLBuildingStrategy::GoogleAnalytics_v1_URLBuildingStrategy(const QString& appName, const QString& trackingCode)
    : appFocusPoint_(std::make_shared<FocusPoint>(appName)), googleAnalyticsTrackingCode_(trackingCode) {}

// The root point is the version, with the name as its parent, so titles read name-version-point.
GoogleAnalytics_v1_URLBuildingStrategy::GoogleAnalytics_v1_URLBuildingStrategy(const QString& appName, const QString& appVersion,
                                                                               const QString& trackingCode)
    : appFocusPoint_(std::make_shared<FocusPoint>(appVersion, std::make_shared<FocusPoint>(appName))),
      googleAnalyticsTrackingCode_(trackingCode) {}

QString GoogleAnalytics_v1_URLBuildingStrategy::trackingUrlPrefix() {
    QString base = Endpoints::get(QStringLiteral("analytics"));
    while (base.endsWith(QLatin1Char('/'))) base.chop(1);
    return base + QStringLiteral("/__utm.gif");
}

void GoogleAnalytics_v1_URLBuildingStrategy::setRandomForTesting(std::function<qint32()> random) {
    QMutexLocker lock(&randomMutex);
    testRandom = std::move(random);
}

QString GoogleAnalytics_v1_URLBuildingStrategy::buildURL(const std::shared_ptr<FocusPoint>& focusPoint) {
    // Changes the caller's point: its parent is replaced on each call, so a point reused with
    // another strategy takes that strategy's root.
    focusPoint->setParentTrackPoint(appFocusPoint_);
    QString referrer = Endpoints::get(QStringLiteral("hub.host"));
    while (referrer.endsWith(QLatin1Char('/'))) referrer.chop(1);
    // The referrer is the hub host without trailing slashes plus "/tracker"; it is encoded when
    // appended below.
    referrer += QStringLiteral("/tracker");
    QString url = trackingUrlPrefix();
    url += QStringLiteral("?utmwv=1");
    url += QStringLiteral("&utmn=") + QString::number(nextRandom());
    url += QStringLiteral("&utmcs=UTF-8");
    url += QStringLiteral("&utmsr=1440x900");
    url += QStringLiteral("&utmsc=32-bit");
    url += QStringLiteral("&utmul=en-us");
    url += QStringLiteral("&utmje=1");
    url += QStringLiteral("&utmfl=9.0%20%20r28");
    url += QStringLiteral("&utmcr=1");
    // Title and path come already encoded by FocusPoint and are not encoded again; the cookie
    // string is appended as it stands for the same reason.
    url += QStringLiteral("&utmdt=") + focusPoint->getContentTitle();
    url += QStringLiteral("&utmhn=") + FocusPoint::encode(QString::fromLatin1(HOST_NAME));
    url += QStringLiteral("&utmr=") + FocusPoint::encode(referrer);
    url += QStringLiteral("&utmp=") + focusPoint->getContentURI();
    url += QStringLiteral("&utmac=") + FocusPoint::encode(googleAnalyticsTrackingCode_);
    url += QStringLiteral("&utmcc=") + QString::fromLatin1(COOKIE);
    return url;
}

} // namespace brelvo
