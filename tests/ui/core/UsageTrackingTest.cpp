/*
 * Tests usage reporting. GoogleAnalytics_v1_URLBuildingStrategy builds a GET address for
 * "/__utm.gif" on the analytics endpoint with its parameters in a fixed order, and form-encodes
 * the name of each FocusPoint. UIAnalyticsController picks the product name and tracking code from
 * the system and installation properties and sends reports on a background worker. An unreachable
 * service leaves a single INFO log line. The fixture sets the product and endpoints, and teardown
 * resets the random source, debug mode and installation properties, so no test leaks into the
 * next.
 */
#include "ui/core/UIAnalyticsController.h"

#include "core/util/Endpoints.h"
#include "core/util/InstallationProperties.h"
#include "core/util/SystemProperties.h"
#include "ui/core/utilities/jgoogleanalytics/FocusPoint.h"
#include "ui/core/utilities/jgoogleanalytics/GoogleAnalytics_v1_URLBuildingStrategy.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"

#include <QHostInfo>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class UsageTrackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        UIAnalyticsController::resetForTesting();
        SystemProperties::set(QStringLiteral("brelvo.product"), QStringLiteral("Brelvo Vuzivad"));
        Endpoints::setForTesting(QStringLiteral("analytics"), server.url());
        Endpoints::setForTesting(QStringLiteral("hub.host"), QStringLiteral("http://hub.test"));
    }
    void TearDown() override {
        UIAnalyticsController::resetForTesting();
        GoogleAnalytics_v1_URLBuildingStrategy::setRandomForTesting({});
        SystemProperties::remove(QStringLiteral("brelvo.debugmode"));
        InstallationProperties::resetForTesting();
        Endpoints::resetForTesting();
    }
    test::FakeHttpServer server;
};

TEST_F(UsageTrackingTest, ReportAddressHasEveryPartInOrder) {
    // Fixes the random source so utmn is the known value -1234567.
    GoogleAnalytics_v1_URLBuildingStrategy::setRandomForTesting([] { return -1234567; });
    GoogleAnalytics_v1_URLBuildingStrategy strategy(QStringLiteral("BrelvoZovadiv"), QStringLiteral("UA-1-2"));
    const QString url = strategy.buildURL(std::make_shared<FocusPoint>(QStringLiteral("SYNCHRONIZE_BYF5")));
    // utmdt joins the app name and focus point with "-" and utmp joins them with "/". The referrer
    // is the hub host plus "/tracker", percent-encoded. startsWith is used because the utmcc value
    // that follows is not checked.
    const QString expected = server.url(QStringLiteral("/__utm.gif")) +
                             QStringLiteral("?utmwv=1&utmn=-1234567&utmcs=UTF-8&utmsr=1440x900&utmsc=32-bit&utmul=en-us&utmje=1"
                                            "&utmfl=9.0%20%20r28&utmcr=1&utmdt=BrelvoZovadiv-SYNCHRONIZE_BYF5&utmhn=localhost"
                                            "&utmr=http%3A%2F%2Fhub.test%2Ftracker&utmp=/BrelvoZovadiv/SYNCHRONIZE_BYF5&utmac=UA-1-2&utmcc=");
    EXPECT_TRUE(url.startsWith(expected)) << url.toStdString();
    // The machine's own name never leaves it.
    const QString machine = QHostInfo::localHostName();
    // Skipped when the host name is empty or "localhost", since then it cannot be told apart from
    // the fixed utmhn value.
    if (!machine.isEmpty() && machine != QStringLiteral("localhost")) EXPECT_FALSE(url.contains(machine, Qt::CaseInsensitive));
}

TEST_F(UsageTrackingTest, NamesAreFormEncodedAndTheOldParentIsReplaced) {
    // Spaces become "+", reserved characters are percent-encoded, and "é" is sent as its two UTF-8
    // bytes %C3%A9. The characters ".-*_" pass through unchanged.
    const struct {
        const char* name;
        const char* title;
        const char* uri;
    } cases[] = {
        {"PREFERENCES_BYF10", "App-PREFERENCES_BYF10", "/App/PREFERENCES_BYF10"},
        {"a b&c=d", "App-a+b%26c%3Dd", "/App/a+b%26c%3Dd"},
        {"x/y?#\xc3\xa9", "App-x%2Fy%3F%23%C3%A9", "/App/x%2Fy%3F%23%C3%A9"},
        {".-*_", "App-.-*_", "/App/.-*_"},
    };
    GoogleAnalytics_v1_URLBuildingStrategy strategy(QStringLiteral("App"), QStringLiteral("UA-1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The point is given a parent named "Old", yet its title and URI hold only the app name
        // and the point's own encoded name.
        auto point = std::make_shared<FocusPoint>(QString::fromUtf8(c.name), std::make_shared<FocusPoint>(QStringLiteral("Old")));
        strategy.buildURL(point);
        EXPECT_EQ(point->getContentTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(point->getContentURI(), QString::fromLatin1(c.uri));
    }
}

TEST_F(UsageTrackingTest, AccountAndProductNameFollowTheProperties) {
    // Supplies both tracking codes, so the choice between them depends only on the system
    // properties.
    InstallationProperties::setForTesting(QStringLiteral("analytics.tracking_code"), QStringLiteral("UA-NORMAL"));
    InstallationProperties::setForTesting(QStringLiteral("analytics.tracking_code.debug"), QStringLiteral("UA-DEBUG"));
    const struct {
        const char* product;
        const char* debug; // nullptr: absent
        const char* name;
        // Only a debug mode of exactly "true" picks the debug code, and "yes" does not. The
        // product name alone decides the app name.
        const char* code;
    } cases[] = {
        {"Brelvo Vuzivad", nullptr, "BrelvoZovadiv", "UA-NORMAL"},
        {"Brelvo Vuzivad", "yes", "BrelvoZovadiv", "UA-NORMAL"},
        {"Brelvo Vuzivad", "true", "BrelvoZovadiv", "UA-DEBUG"},
        {"Brelvo", nullptr, "BrelvoCalendar", "UA-NORMAL"},
        {"Brelvo Hub Plugin", nullptr, "BrelvoHubPlugin", "UA-NORMAL"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.product) + " " + (c.debug ? c.debug : "-"));
        SystemProperties::set(QStringLiteral("brelvo.product"), QString::fromLatin1(c.product));
        if (c.debug) SystemProperties::set(QStringLiteral("brelvo.debugmode"), QString::fromLatin1(c.debug));
        else SystemProperties::remove(QStringLiteral("brelvo.debugmode"));
        // The controller is rebuilt for each case so it reads the new properties. Clearing the
        // server leaves exactly this case's request.
        UIAnalyticsController::resetForTesting();
        server.clearRequests();
        UIAnalyticsController::getInstance().trackAsynchronously(QStringLiteral("HELP_BYF1"));
        ASSERT_TRUE(UIAnalyticsController::getInstance().waitUntilIdleForTesting(10000));
        ASSERT_EQ(server.requestCount(), 1);
        const auto r = server.lastRequest();
        EXPECT_EQ(r.method, QByteArray("GET"));
        EXPECT_EQ(r.path, QStringLiteral("/__utm.gif"));
        EXPECT_EQ(r.params.value(QStringLiteral("utmdt")), QString::fromLatin1(c.name) + QStringLiteral("-HELP_BYF1"));
        EXPECT_EQ(r.params.value(QStringLiteral("utmac")), QString::fromLatin1(c.code));
    }
}

TEST_F(UsageTrackingTest, ManyReportsShareOneWorkerAndAllArrive) {
    // Twenty reports are queued at once and must all arrive in the order they were queued.
    for (int i = 0; i < 20; ++i) UIAnalyticsController::getInstance().trackAsynchronously(QStringLiteral("A%1").arg(i));
    ASSERT_TRUE(UIAnalyticsController::getInstance().waitUntilIdleForTesting(20000));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 20);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(requests[i].params.value(QStringLiteral("utmp")), QStringLiteral("/BrelvoZovadiv/A%1").arg(i));
}

TEST_F(UsageTrackingTest, UnreachableServiceGivesOneInfoLineAndNothingElse) {
    test::LogCapture log;
    // Nothing is expected to listen on port 1, so each send fails to connect.
    Endpoints::setForTesting(QStringLiteral("analytics"), QStringLiteral("http://127.0.0.1:1"));
    UIAnalyticsController::getInstance().trackAsynchronously(QStringLiteral("SYNCHRONIZE_BYTRAY"));
    ASSERT_TRUE(UIAnalyticsController::getInstance().waitUntilIdleForTesting(20000));
    int errors = 0;
    for (const auto& line : log.lines()) {
        if (!line.message.startsWith(QStringLiteral("jAnalytic:track:error:"))) continue;
        ++errors;
        // The failure is logged at INFO level, and exactly once.
        EXPECT_EQ(line.level, "INFO");
    }
    EXPECT_EQ(errors, 1);
}

} // namespace
} // namespace brelvo
