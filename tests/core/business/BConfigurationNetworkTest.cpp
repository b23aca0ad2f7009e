/*
 * Tests how saved proxy settings become process-wide system properties, and how HttpClient and
 * BConfiguration::isOnline route traffic through them. Each test writes settings with setAll and
 * applies them with setProxySettings. It then reads the resulting properties through
 * SystemProperties, or watches real traffic with a local fake origin server and, where needed, a
 * fake proxy. The configuration singleton and the endpoint overrides are shared process state, so
 * TearDown resets both after every test.
 */
#include "core/business/BConfiguration.h"
#include "core/util/Endpoints.h"
#include "core/util/HttpClient.h"
#include "core/util/SystemProperties.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/FakeProxyServer.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;
using test::FakeAnswer;
using test::FakeHttpServer;
using test::FakeProxyServer;

namespace {

class NetworkSettingsTest : public ::testing::Test {
protected:
    test::CipherSettings cipher; // the proxy password is stored enciphered
    void TearDown() override {
        BConfiguration::resetForTesting();
        Endpoints::resetForTesting();
    }
    BConfiguration& config() { return BConfiguration::getInstance(); }
    std::optional<QString> property(const char* key) { return SystemProperties::get(QString::fromLatin1(key)); }
    // Stores the values first and only then applies them. The properties the tests read are the
    // ones setProxySettings writes from what is stored at that moment.
    void saveProxy(const QMap<QString, QString>& values) {
        config().setAll(values);
        config().setProxySettings();
    }

    test::StoreFixture store_;
    FakeHttpServer origin;
};

TEST_F(NetworkSettingsTest, AbsentProxySettingsRemoveTheProxyProperties) {
    // A stale host is planted first. This shows that setProxySettings removes properties left over
    // from before, not merely that none were ever set.
    SystemProperties::set(QStringLiteral("http.proxyHost"), QStringLiteral("stale"));
    config().setProxySettings();
    for (const char* key : {"proxySet", "http.proxyHost", "http.proxyPort", "https.proxyHost", "https.proxyPort"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(property(key).has_value());
    }
}

TEST_F(NetworkSettingsTest, AnyValueButFalseEnablesTheProxyAsStored) {
    // The enabled flag is stored as given and comes back unchanged as "TRUE". Only the https host
    // and port are given, so the http host property is set to empty text rather than left out.
    saveProxy({{"proxy.enabled", "TRUE"}, {"proxy.https_host", "secure.example.org"}, {"proxy.https_port", "3128"}});
    EXPECT_EQ(property("proxySet"), QStringLiteral("TRUE"));
    EXPECT_EQ(property("http.proxyHost"), QStringLiteral(""));
    EXPECT_EQ(property("https.proxyHost"), QStringLiteral("secure.example.org"));
    EXPECT_EQ(property("https.proxyPort"), QStringLiteral("3128"));
    // An empty http host means HttpClient has no proxy for plain http, even though the proxy as a
    // whole is enabled.
    EXPECT_FALSE(HttpClient::proxyFor(QStringLiteral("http")).has_value());

    // Only "false" disables the proxy, and the properties are then removed entirely, not set to
    // empty text.
    saveProxy({{"proxy.enabled", "false"}});
    EXPECT_FALSE(property("proxySet").has_value());
    EXPECT_FALSE(property("https.proxyHost").has_value());
}

TEST_F(NetworkSettingsTest, EnabledProxyCarriesTheProgramsRequestsWithItsCredentials) {
    FakeProxyServer proxy;
    // The fake proxy refuses requests that lack these credentials. The test can only get the
    // calendar body if the stored user and password are sent to it.
    proxy.requireCredentials(QStringLiteral("carla"), QStringLiteral("pr0xy"));
    origin.answer("GET", "/cal.ics", FakeAnswer::of(200, "BEGIN:VCALENDAR", "text/calendar"));
    saveProxy({{"proxy.enabled", "true"},
               {"proxy.http_host", "127.0.0.1"},
               {"proxy.http_port", QString::number(proxy.port())},
               {"proxy.user", "carla"},
               {"proxy.password", "pr0xy"}});

    // The request names the origin URL. The proxy must see that URL as its target and forward it
    // to the origin.
    const auto answer = HttpClient::get(origin.url("/cal.ics"));

    EXPECT_EQ(answer.body, QByteArray("BEGIN:VCALENDAR"));
    ASSERT_GE(proxy.requestCount(), 1);
    EXPECT_EQ(proxy.requests().last().target, origin.url("/cal.ics"));
    ASSERT_EQ(origin.requestCount(), 1);
    // Proxy credentials must be consumed at the proxy. The single request that reaches the origin
    // carries neither a proxy nor a plain authorization header.
    EXPECT_FALSE(origin.lastRequest().hasHeader("Proxy-Authorization"));
    EXPECT_FALSE(origin.lastRequest().hasHeader("Authorization"));
}

TEST_F(NetworkSettingsTest, IsOnlineProbesTheConfiguredAddress) {
    Endpoints::setForTesting(QStringLiteral("online.probe"), origin.url("/"));
    EXPECT_TRUE(BConfiguration::isOnline());
    // closedUrl points at a port nothing listens on, so the probe fails and isOnline turns false.
    Endpoints::setForTesting(QStringLiteral("online.probe"), FakeHttpServer::closedUrl(QStringLiteral("/")));
    EXPECT_FALSE(BConfiguration::isOnline());
}

TEST_F(NetworkSettingsTest, IsOnlineGoesThroughTheProxy) {
    Endpoints::setForTesting(QStringLiteral("online.probe"), origin.url("/"));
    // The origin itself is reachable, but the proxy port is closed. The failure shows that the
    // probe goes through the configured proxy and does not fall back to a direct request.
    saveProxy({{"proxy.enabled", "true"}, {"proxy.http_host", "127.0.0.1"}, {"proxy.http_port", QString::number(FakeHttpServer::closedPort())}});
    EXPECT_FALSE(BConfiguration::isOnline());

    FakeProxyServer proxy;
    saveProxy({{"proxy.enabled", "true"}, {"proxy.http_host", "127.0.0.1"}, {"proxy.http_port", QString::number(proxy.port())}});
    EXPECT_TRUE(BConfiguration::isOnline());
}

} // namespace
