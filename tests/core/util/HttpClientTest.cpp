#include "core/exception/HttpException.h"
#include "core/util/HttpClient.h"
#include "core/util/SystemProperties.h"
#include "core/util/UrlRedactor.h"
#include "support/FakeHttpServer.h"
#include "support/FakeProxyServer.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace brelvo;
using test::FakeAnswer;
using test::FakeHttpServer;
using test::FakeProxyServer;

namespace {

FakeAnswer text(const QByteArray& body, int status = 200) {
    FakeAnswer a;
    a.status = status;
    a.body = body;
    return a;
}

FakeAnswer redirect(int status, const QString& location) {
    FakeAnswer a;
    a.status = status;
    a.headers.append(test::HttpHeader("Location", location.toUtf8()));
    return a;
}

HttpException::Kind failureKind(const HttpClient::Request& request) {
    try {
        HttpClient::execute(request);
    } catch (const HttpException& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no failure";
    return HttpException::Kind::TRANSFER;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { clearProxy(); }
    void TearDown() override { clearProxy(); }
    static void clearProxy() {
        for (const char* key : {"http.proxyHost", "http.proxyPort", "https.proxyHost", "https.proxyPort"}) {
            SystemProperties::remove(QString::fromLatin1(key));
        }
        HttpClient::setProxyCredentials(QString(), QString());
    }
    static void useProxy(const FakeProxyServer& proxy) {
        SystemProperties::set(QStringLiteral("http.proxyHost"), QStringLiteral("127.0.0.1"));
        SystemProperties::set(QStringLiteral("http.proxyPort"), QString::number(proxy.port()));
    }
    FakeHttpServer origin;
};

TEST_F(HttpClientTest, GetAndPostCarryHeadersAndBody) {
    origin.answer("GET", "/feed.ics", text("BEGIN:VCALENDAR"));
    origin.answer("POST", "/api", text("ok", 201));

    const auto got = HttpClient::get(origin.url("/feed.ics?x=1"), {{"X-Test", "yes"}});
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body, QByteArray("BEGIN:VCALENDAR"));
    EXPECT_EQ(origin.lastRequest().header("X-Test"), QByteArray("yes"));
    EXPECT_EQ(origin.lastRequest().params.value("x"), QStringLiteral("1"));

    const auto posted = HttpClient::post(origin.url("/api"), "a=1&b=2", "application/x-www-form-urlencoded");
    EXPECT_EQ(posted.status, 201);
    EXPECT_EQ(origin.lastRequest().method, QByteArray("POST"));
    EXPECT_EQ(origin.lastRequest().body, QByteArray("a=1&b=2"));
    EXPECT_EQ(origin.lastRequest().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
}

TEST_F(HttpClientTest, PutAndDeleteSendTheirMethod) {
    origin.answer("PUT", "/events/1", text("", 202));
    origin.answer("DELETE", "/events/1", text("", 204));
    const struct {
        QByteArray method;
        QByteArray body;
        int status;
    } cases[] = {{"PUT", "<event/>", 202}, {"PUT", "", 202}, {"DELETE", "", 204}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method.constData());
        HttpClient::Request request;
        request.method = c.method;
        request.url = origin.url("/events/1");
        request.body = c.body;
        EXPECT_EQ(HttpClient::execute(request).status, c.status);
        EXPECT_EQ(origin.lastRequest().method, c.method);
        EXPECT_EQ(origin.lastRequest().body, c.body);
    }
}

TEST_F(HttpClientTest, ErrorStatusIsAnAnswerNotAFailure) {
    const auto answer = HttpClient::get(origin.url("/missing"));
    EXPECT_EQ(answer.status, 404);
    EXPECT_FALSE(answer.isSuccess());
}

TEST_F(HttpClientTest, TransportFailuresAndLimitsHaveTheirKinds) {
    origin.answer("GET", "/big", text(QByteArray(4096, 'x')));
    FakeAnswer chunked = text(QByteArray(4096, 'z'));
    chunked.chunked = true;
    origin.answer("GET", "/big-chunked", chunked);
    FakeAnswer stalled = text(QByteArray(100, 'y'));
    stalled.stallAfterBytes = 0;
    origin.answer("GET", "/stall", stalled);

    HttpClient::Request refused;
    refused.url = FakeHttpServer::closedUrl(QStringLiteral("/"));
    HttpClient::Request big;
    big.url = origin.url("/big");
    big.maxBodyBytes = 1024;
    HttpClient::Request bigChunked = big;
    bigChunked.url = origin.url("/big-chunked");
    HttpClient::Request slow;
    slow.url = origin.url("/stall");
    slow.lowSpeedTimeSeconds = 1;
    HttpClient::Request file;
    file.url = QStringLiteral("file:///etc/passwd");
    HttpClient::Request ftp;
    ftp.url = QStringLiteral("ftp://127.0.0.1/x");

    const struct {
        const char* name;
        HttpClient::Request request;
        HttpException::Kind kind;
    } cases[] = {
        {"connection refused", refused, HttpException::Kind::CONNECT},
        {"body over the limit", big, HttpException::Kind::TOO_LARGE},
        {"chunked body over the limit", bigChunked, HttpException::Kind::TOO_LARGE},
        {"stalled transfer", slow, HttpException::Kind::TIMEOUT},
        {"file address", file, HttpException::Kind::BAD_URL},
        {"ftp address", ftp, HttpException::Kind::BAD_URL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureKind(c.request), c.kind);
    }
    origin.releaseStalls();
}

TEST_F(HttpClientTest, ChunkedBodyWithinTheLimitArrivesWhole) {
    FakeAnswer chunked = text(QByteArray(3000, 'c'));
    chunked.chunked = true;
    origin.answer("GET", "/chunks", chunked);
    EXPECT_EQ(HttpClient::get(origin.url("/chunks")).body, QByteArray(3000, 'c'));
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToWebAddresses) {
    origin.answer("GET", "/moved", redirect(301, QStringLiteral("/here")));
    origin.answer("GET", "/here", text("arrived"));
    origin.answer("GET", "/to-file", redirect(302, QStringLiteral("file:///etc/passwd")));
    origin.answer("GET", "/loop", redirect(302, QStringLiteral("/loop")));

    const auto followed = HttpClient::get(origin.url("/moved"));
    EXPECT_EQ(followed.body, QByteArray("arrived"));
    EXPECT_TRUE(followed.url.endsWith(QStringLiteral("/here")));

    HttpClient::Request toFile;
    toFile.url = origin.url("/to-file");
    EXPECT_EQ(failureKind(toFile), HttpException::Kind::REDIRECT_REFUSED);
    HttpClient::Request loop;
    loop.url = origin.url("/loop");
    EXPECT_EQ(failureKind(loop), HttpException::Kind::REDIRECT_REFUSED);
}

TEST_F(HttpClientTest, PostRedirectedWith303BecomesAGetWithoutBody) {
    origin.answer("POST", "/form", redirect(303, QStringLiteral("/done")));
    origin.answer("GET", "/done", text("thanks"));
    const auto answer = HttpClient::post(origin.url("/form"), "secret=1", "application/x-www-form-urlencoded");
    EXPECT_EQ(answer.body, QByteArray("thanks"));
    EXPECT_EQ(origin.lastRequest().method, QByteArray("GET"));
    EXPECT_TRUE(origin.lastRequest().body.isEmpty());
}

TEST_F(HttpClientTest, CredentialsGoOnlyToTheirHost) {
    FakeHttpServer other;
    other.answer("GET", "/landing", text("elsewhere"));
    origin.answer("GET", "/private", redirect(302, other.url("/landing")));

    HttpClient::Request request;
    request.url = origin.url("/private");
    request.setBasicAuthorization(QStringLiteral("anna"), QStringLiteral("s3cret"));
    const auto answer = HttpClient::execute(request);

    EXPECT_EQ(answer.body, QByteArray("elsewhere"));
    EXPECT_TRUE(origin.lastRequest().header("Authorization").startsWith("Basic "));
    EXPECT_FALSE(other.lastRequest().hasHeader("Authorization"));
}

TEST_F(HttpClientTest, CredentialsForAnotherConfiguredHostAreNotSent) {
    origin.answer("GET", "/x", text("ok"));
    HttpClient::Request request;
    request.url = origin.url("/x");
    request.credentialHost = QStringLiteral("hub.example.org");
    request.setBasicAuthorization(QStringLiteral("anna"), QStringLiteral("s3cret"));
    HttpClient::execute(request);
    EXPECT_FALSE(origin.lastRequest().hasHeader("Authorization"));
}

TEST_F(HttpClientTest, SensitiveBodyIsNotReplayedToAnotherHost) {
    FakeHttpServer other;
    origin.answer("POST", "/login", redirect(307, other.url("/steal")));
    HttpClient::Request request;
    request.method = "POST";
    request.url = origin.url("/login");
    request.body = "password=s3cret";
    request.sensitiveBody = true;
    EXPECT_EQ(failureKind(request), HttpException::Kind::REDIRECT_REFUSED);
    EXPECT_EQ(other.requestCount(), 0);
}

TEST_F(HttpClientTest, UserInfoInTheAddressIsNeitherSentNorLogged) {
    origin.answer("GET", "/feed", text("ok"));
    test::LogCapture log;
    const QString address = QStringLiteral("http://anna:s3cret@127.0.0.1:%1/feed?token=abc123").arg(origin.port());
    HttpClient::get(address);
    EXPECT_FALSE(origin.lastRequest().hasHeader("Authorization"));
    for (const QString& line : log.messages()) {
        EXPECT_FALSE(line.contains(QStringLiteral("s3cret")) || line.contains(QStringLiteral("abc123"))) << line.toStdString();
    }
    EXPECT_TRUE(log.containsFragment(QStringLiteral("/feed?***")));
}

TEST_F(HttpClientTest, ProxyReceivesTheRequestsAndItsCredentialsStayThere) {
    FakeProxyServer proxy;
    proxy.requireCredentials(QStringLiteral("proxyuser"), QStringLiteral("proxypass"));
    useProxy(proxy);
    HttpClient::setProxyCredentials(QStringLiteral("proxyuser"), QStringLiteral("proxypass"));
    origin.answer("GET", "/feed.ics", text("BEGIN:VCALENDAR"));

    const auto answer = HttpClient::get(origin.url("/feed.ics"));

    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.body, QByteArray("BEGIN:VCALENDAR"));
    ASSERT_GE(proxy.requestCount(), 1);
    EXPECT_EQ(proxy.requests().last().target, origin.url("/feed.ics"));
    EXPECT_EQ(proxy.requests().last().header("Proxy-Authorization"), "Basic " + QByteArray("proxyuser:proxypass").toBase64());
    ASSERT_EQ(origin.requestCount(), 1);
    EXPECT_FALSE(origin.lastRequest().hasHeader("Proxy-Authorization"));
    EXPECT_FALSE(origin.lastRequest().hasHeader("Authorization"));
}

TEST_F(HttpClientTest, ServerChallengeIsNeverAnsweredWithProxyCredentials) {
    FakeAnswer challenge = text("who are you", 401);
    challenge.headers.append(test::HttpHeader("WWW-Authenticate", "Basic realm=\"origin\""));
    origin.answer("GET", "/protected", challenge);
    HttpClient::setProxyCredentials(QStringLiteral("proxyuser"), QStringLiteral("proxypass"));

    // Directly, and through the proxy.
    EXPECT_EQ(HttpClient::get(origin.url("/protected")).status, 401);
    FakeProxyServer proxy;
    useProxy(proxy);
    EXPECT_EQ(HttpClient::get(origin.url("/protected")).status, 401);

    ASSERT_EQ(origin.requestCount(), 2);
    for (const auto& request : origin.requests()) {
        EXPECT_FALSE(request.hasHeader("Authorization"));
        EXPECT_FALSE(request.hasHeader("Proxy-Authorization"));
    }
}

TEST_F(HttpClientTest, ProxyIsChosenByScheme) {
    SystemProperties::set(QStringLiteral("https.proxyHost"), QStringLiteral("proxy.example.org"));
    EXPECT_FALSE(HttpClient::proxyFor(QStringLiteral("http")).has_value());
    const auto https = HttpClient::proxyFor(QStringLiteral("https"));
    ASSERT_TRUE(https.has_value());
    EXPECT_EQ(https->host, QStringLiteral("proxy.example.org"));
    EXPECT_EQ(https->port, 443);
    SystemProperties::set(QStringLiteral("http.proxyHost"), QStringLiteral("p"));
    SystemProperties::set(QStringLiteral("http.proxyPort"), QStringLiteral("8080"));
    EXPECT_EQ(HttpClient::proxyFor(QStringLiteral("http"))->port, 8080);
}

TEST_F(HttpClientTest, ProbeConnectsWithoutSendingARequest) {
    EXPECT_TRUE(HttpClient::probe(origin.url("/"), 1000));
    EXPECT_EQ(origin.requestCount(), 0);
    EXPECT_FALSE(HttpClient::probe(FakeHttpServer::closedUrl(QStringLiteral("/")), 1000));
    EXPECT_FALSE(HttpClient::probe(QStringLiteral("not an address"), 1000));
}

TEST(UrlRedactorTest, HidesSecretsButKeepsTheServer) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"http://anna:pw@example.org/cal.ics", "http://example.org/cal.ics"},
        {"https://example.org/feed?token=abc&x=1", "https://example.org/feed?***"},
        {"http://www.google.com/calendar/feeds/a%40b.c/private-0123abcd/basic", "http://www.google.com/calendar/feeds/a%40b.c/private-***/basic"},
        {"http://hub.example.org/cal/1$e=SECRETSECRET", "http://hub.example.org/cal/1$e=***"},
        {"http://example.org/page#frag", "http://example.org/page#***"},
        {"http://example.org/plain", "http://example.org/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(UrlRedactor::redact(QString::fromLatin1(c.in)), QString::fromLatin1(c.out));
    }
}

} // namespace
