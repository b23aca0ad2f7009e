/*
 * Tests the program's calls to the MakerWebService endpoint: the upgrade check, the usage report,
 * the credential check and the account lookup. Each runs against a FakeHttpServer on a local port.
 * SetUp points the endpoint at that server, stores version 2.1.3, fixes the calendar counts per
 * source and registers an UpgradeEvents listener; TearDown removes the listener and resets the
 * endpoint. Some tests run one full DuskaneProviderSynchronizer round, which the recorded requests
 * show is an upgrade check followed by a stats post. Others call the services directly. All of
 * them check the stored settings, the captured log and the requests the server recorded.
 */
#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/brelvoEvent/BrelvoEventListener.h"
#include "core/business/BConfiguration.h"
#include "core/exception/HttpException.h"
#include "core/service/AccountService.h"
#include "core/service/CalinfoService.h"
#include "core/service/DuskaneProviderService.h"
#include "core/service/MakerWebService.h"
#include "core/service/UpgradeCheckService.h"
#include "core/synchronize/DuskaneProviderSynchronizer.h"
#include "core/util/Endpoints.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"
#include "support/StoreFixture.h"

#include <QTcpServer>
#include <gtest/gtest.h>
#include <mutex>
#include <vector>

using namespace brelvo;

namespace {

// Builds a canned answer for FakeHttpServer::answer; only status and body are set, so any other
// FakeAnswer field keeps its default.
test::FakeAnswer reply(int status, const QByteArray& body) {
    test::FakeAnswer answer;
    answer.status = status;
    answer.body = body;
    return answer;
}

// The exact target the upgrade check must produce: protocol 1, the product name with its space
// percent-encoded, and the version that SetUp stores.
const char* kUpgradeTarget = "/DuskaneProvider/UpgradeCheck.do?upgradeCheckProtocol=1&lkpName=Brelvo%20Vuzivad&version=2.1.3";

// Records only upgrade outcome events, in arrival order. For each it also records whether the
// failure log line had already been captured, which lets ServerDownLogsThenPostsNoUpgrade check
// that the log line comes before the notification.
class UpgradeEvents : public BrelvoEventListener {
public:
    explicit UpgradeEvents(test::LogCapture& log) : log_(log) {}
    void uiEventOccurred(const BrelvoEvent& event) override {
        if (event.type != UIEventType::UPGRADE_AVAILABLE && event.type != UIEventType::NO_UPGRADE_AVAILABLE) return;
        // Both vectors grow together under one lock, so index i in each describes the same event.
        std::lock_guard<std::mutex> lock(mutex);
        types.push_back(event.type);
        loggedBefore.push_back(log_.contains(QStringLiteral("Unable to check for upgrade")));
    }
    std::mutex mutex;
    std::vector<UIEventType> types;
    std::vector<bool> loggedBefore;

private:
    // The fixture declares log before events, so the capture is built before this listener and
    // destroyed after it.
    test::LogCapture& log_;
};

class MakerWebServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every MakerWebService request goes to the fake server from here on; TearDown resets it
        // so that later suites see the normal endpoints.
        Endpoints::setForTesting(QString::fromLatin1(MakerWebService::ENDPOINT), server.url());
        // This version appears in kUpgradeTarget and as versionNumber in the stats map.
        settings().set(QStringLiteral("version"), QStringLiteral("2.1.3"));
        // The fixed counts GOOGLE 2 and HUB 1 make the stats total 3, as
        // UsageReportCarriesAggregatesOnly checks.
        DuskaneProviderService::setSourceSummary([] { return QMap<QString, int>{{QStringLiteral("GOOGLE"), 2}, {QStringLiteral("HUB"), 1}}; });
        BrelvoEventHandler::getInstance().addBrelvoEventListener(&events);
        // Each round ends with a stats post, so every test has an answer for it ready in advance.
        server.answer("POST", QStringLiteral("/DuskaneProvider/Stats.do"), reply(200, "OK"));
    }
    void TearDown() override {
        // The listener is removed before the fixture's members are destroyed, so the handler is
        // not left holding a pointer to a destroyed listener.
        BrelvoEventHandler::getInstance().removeBrelvoEventListener(&events);
        Endpoints::resetForTesting();
    }
    static BConfiguration& settings() { return BConfiguration::getInstance(); }
    // Returns "<absent>" for an unset key, so a missing setting fails the comparison instead of
    // matching an empty value.
    QString setting(const char* key) { return settings().get(QString::fromLatin1(key)).value_or(QStringLiteral("<absent>")); }

    // Runs one synchronizer round: start it, wait up to 10000 ms, then ask it to stop after the
    // next round. ASSERT_TRUE returns only from this helper, so the calling test keeps running
    // after a timeout.
    void runOneRound() {
        auto service = DuskaneProviderSynchronizer::getInstance();
        service->start();
        ASSERT_TRUE(service->blockUntilFinish(10000));
        service->stopAfterNext();
    }

    test::StoreFixture store;
    test::FakeHttpServer server;
    test::LogCapture log;
    UpgradeEvents events{log};
};

TEST_F(MakerWebServicesTest, AvailableUpgradeIsStoredAndPosted) {
    // The body has two lines: the marker, then the download address.
    server.answer("POST", QStringLiteral("/DuskaneProvider/UpgradeCheck.do"), reply(200, "UPGRADE_AVAILABLE\nhttps://download.example.com/BrelvoSetup.exe\n"));

    runOneRound();

    EXPECT_EQ(setting("is_update_available"), QStringLiteral("true"));
    EXPECT_EQ(setting("update_available_url"), QStringLiteral("https://download.example.com/BrelvoSetup.exe"));
    ASSERT_EQ(events.types.size(), 1u);
    EXPECT_EQ(events.types.front(), UIEventType::UPGRADE_AVAILABLE);
    EXPECT_TRUE(log.contains(QStringLiteral("Check for program upgrade")));

    // A round makes exactly two requests: first the upgrade check, with an empty body and its data
    // in the query, then the stats post, sent as binary content.
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, QByteArray("POST"));
    EXPECT_EQ(requests[0].target, QString::fromLatin1(kUpgradeTarget));
    EXPECT_TRUE(requests[0].body.isEmpty());
    EXPECT_EQ(requests[1].target, QStringLiteral("/DuskaneProvider/Stats.do?statsProtocol=1"));
    EXPECT_EQ(requests[1].header("Content-Type"), QByteArray("application/octet-stream"));
}

TEST_F(MakerWebServicesTest, UpgradeAnswersThatAreNotAnUpgrade) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        bool available;
        const char* url; // the stored download address afterwards
    };
    const Case cases[] = {
        {"trimmed first line with more text", 200, "  UPGRADE_AVAILABLE now\r\n  http://download.example.com/x.exe \r\n", true, "http://download.example.com/x.exe"},
        {"no second line", 200, "UPGRADE_AVAILABLE", false, "http://old.example.com"},
        {"empty second line", 200, "UPGRADE_AVAILABLE\n   \n", false, "http://old.example.com"},
        {"no updates", 200, "NO_UPDATES\nhttp://download.example.com", false, "http://old.example.com"},
        {"empty body", 200, "", false, "http://old.example.com"},
        {"not a web address", 200, "UPGRADE_AVAILABLE\nfile:///c:/evil.exe", false, "http://old.example.com"},
        {"server error", 500, "UPGRADE_AVAILABLE\nhttp://download.example.com", false, "http://old.example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings().set(QStringLiteral("update_available_url"), QStringLiteral("http://old.example.com"));
        server.answer("POST", QStringLiteral("/DuskaneProvider/UpgradeCheck.do"), reply(c.status, c.body));
        // A new service is built for each case, inside the loop.
        UpgradeCheckService service;
        EXPECT_EQ(service.isUpgradeAvailable(), c.available);
        EXPECT_EQ(setting("update_available_url"), QString::fromLatin1(c.url));
    }
    // At least one of the failing cases must have logged the failure line.
    EXPECT_TRUE(log.contains(QStringLiteral("Unable to check for upgrade")));
}

// An UPGRADE_AVAILABLE answer without an address also counts as no upgrade in a full round: false
// is stored and NO_UPGRADE_AVAILABLE is posted.
TEST_F(MakerWebServicesTest, MissingSecondLineStoresFalseAndPostsNoUpgrade) {
    server.answer("POST", QStringLiteral("/DuskaneProvider/UpgradeCheck.do"), reply(200, "UPGRADE_AVAILABLE"));
    runOneRound();
    EXPECT_EQ(setting("is_update_available"), QStringLiteral("false"));
    ASSERT_EQ(events.types.size(), 1u);
    EXPECT_EQ(events.types.front(), UIEventType::NO_UPGRADE_AVAILABLE);
}

TEST_F(MakerWebServicesTest, ServerDownLogsThenPostsNoUpgrade) {
    // Binds a local port and then releases it when probe leaves the block, which gives a port that
    // nothing is listening on.
    quint16 deadPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        deadPort = probe.serverPort();
    }
    // Replaces the endpoint that SetUp set; TearDown's reset still clears it.
    Endpoints::setForTesting(QString::fromLatin1(MakerWebService::ENDPOINT), QStringLiteral("http://127.0.0.1:%1").arg(deadPort));

    runOneRound();

    EXPECT_EQ(setting("is_update_available"), QStringLiteral("false"));
    ASSERT_EQ(events.types.size(), 1u);
    EXPECT_EQ(events.types.front(), UIEventType::NO_UPGRADE_AVAILABLE);
    EXPECT_TRUE(events.loggedBefore.front()) << "the log line comes before the notification";
    // The stats post fails against the same closed port and logs its own error.
    EXPECT_TRUE(log.contains(QStringLiteral("Stat service error")));
}

// statsMap holds counts and environment values. The total 3 is the 2 + 1 from SetUp's summary, and
// each source gets its own calendars.<source> key.
TEST_F(MakerWebServicesTest, UsageReportCarriesAggregatesOnly) {
    DuskaneProviderService service;
    const auto map = service.statsMap();
    EXPECT_EQ(map.value(QStringLiteral("calendars")), QStringLiteral("3"));
    EXPECT_EQ(map.value(QStringLiteral("calendars.GOOGLE")), QStringLiteral("2"));
    EXPECT_EQ(map.value(QStringLiteral("productName")), QStringLiteral("Brelvo Vuzivad"));
    EXPECT_EQ(map.value(QStringLiteral("versionNumber")), QStringLiteral("2.1.3"));
    // Only presence is checked, since these values depend on the machine that runs the test.
    for (const char* key : {"os", "runtimeVersion", "screenHeight", "screenWidth", "userCountry"}) {
        EXPECT_TRUE(map.contains(QString::fromLatin1(key))) << key;
    }
    service.sendStats();
    const auto sent = server.lastRequest();
    // The posted body must be exactly encode(map); the calendars=3 line shows its key=value form
    // with one entry per line.
    EXPECT_EQ(sent.body, DuskaneProviderService::encode(map));
    EXPECT_TRUE(sent.body.contains("calendars=3\n"));
}

// For these answers, authenticate returns '1' for a body of "1", returns -1 for an empty body and
// throws HttpException on a 500.
TEST_F(MakerWebServicesTest, CredentialCheckSendsCredentialsInTheBody) {
    server.answer("POST", QStringLiteral("/brelvoCredential.jsp"), reply(200, "1"));
    EXPECT_EQ(CalinfoService::authenticate(QStringLiteral("anna maria"), QStringLiteral("s3cr&t")), '1');
    const auto sent = server.lastRequest();
    EXPECT_EQ(sent.target, QStringLiteral("/brelvoCredential.jsp"));
    // The credentials come back as form parameters with the space and the ampersand intact, and
    // the target has no query.
    EXPECT_EQ(sent.params.value(QStringLiteral("username")), QStringLiteral("anna maria"));
    EXPECT_EQ(sent.params.value(QStringLiteral("password")), QStringLiteral("s3cr&t"));
    // No log line may contain any part of the password.
    for (const QString& line : log.messages()) EXPECT_FALSE(line.contains(QStringLiteral("s3cr"))) << line.toStdString();
    // verifyBrelvoCredentials posts to the same path, so it receives the "1" answer that is still
    // set up and accepts.
    EXPECT_TRUE(BConfiguration::verifyBrelvoCredentials(QStringLiteral("anna"), QStringLiteral("pw")));

    server.answer("POST", QStringLiteral("/brelvoCredential.jsp"), reply(200, ""));
    EXPECT_EQ(CalinfoService::authenticate(QStringLiteral("a"), QStringLiteral("b")), -1);
    EXPECT_FALSE(BConfiguration::verifyBrelvoCredentials(QStringLiteral("a"), QStringLiteral("b")));
    server.answer("POST", QStringLiteral("/brelvoCredential.jsp"), reply(500, "x"));
    EXPECT_THROW(CalinfoService::authenticate(QStringLiteral("a"), QStringLiteral("b")), HttpException);
}

// Only a whole number above 0 on the answer's first line accepts the credentials.
TEST_F(MakerWebServicesTest, CredentialCheckAcceptsOnlyANumberAboveZero) {
    // The cases show that the first line is trimmed and read as a whole number and that later
    // lines are ignored: "12\nmore" passes, while "ok" and "" fail.
    const struct {
        const char* body;
        bool accepted;
    } cases[] = {{"1", true}, {"12\nmore", true}, {" 3 \n", true}, {"0", false}, {"-1", false}, {"ok", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server.answer("POST", QStringLiteral("/brelvoCredential.jsp"), reply(200, c.body));
        EXPECT_EQ(BConfiguration::verifyBrelvoCredentials(QStringLiteral("anna"), QStringLiteral("pw")), c.accepted);
    }
}

// getAccountInformation posts identifier and password as parameters and builds an Account from the
// XML answer. parseAccount throws std::runtime_error unless it finds an account element with a
// known accountType and a login.
TEST_F(MakerWebServicesTest, AccountLookUpReadsOnlyAValidAccountDocument) {
    server.answer("POST", QStringLiteral("/DuskaneProvider/GetAccount.do"),
                  reply(200, "<?xml version=\"1.0\"?><account><accountType>BRELVO</accountType><login>anna@example.com</login>"
                        "<userName>Anna</userName><password>QUJD</password></account>"));
    const Account account = AccountService::getAccountInformation(QStringLiteral("anna@example.com"), QStringLiteral("pw 1"));
    EXPECT_EQ(account.getAccountType(), AccountType::BRELVO);
    EXPECT_EQ(account.getLogin(), QStringLiteral("anna@example.com"));
    EXPECT_EQ(account.getUserName(), QStringLiteral("Anna"));
    EXPECT_EQ(account.getEncryptedPassword(), QStringLiteral("QUJD"));
    const auto sent = server.lastRequest();
    EXPECT_EQ(sent.target, QStringLiteral("/DuskaneProvider/GetAccount.do"));
    EXPECT_EQ(sent.params.value(QStringLiteral("identifier")), QStringLiteral("anna@example.com"));
    EXPECT_EQ(sent.params.value(QStringLiteral("password")), QStringLiteral("pw 1"));

    // Each refused body breaks one requirement: it is empty, is not XML, has the wrong root
    // element, has an unknown type, lacks a login, or is binary data.
    const char* refused[] = {
        "",
        "not xml",
        "<user><login>x</login></user>",
        "<account><accountType>NOPE</accountType><login>x</login></account>",
        "<account><accountType>BRELVO</accountType></account>",
        "\xAC\xED\x00\x05sr\x00\x1A" "brelvo.core.model.Account", // a serialised object is not a document
    };
    for (const char* body : refused) {
        SCOPED_TRACE(body);
        EXPECT_THROW(AccountService::parseAccount(QByteArray(body)), std::runtime_error);
    }
    // An HTTP error status surfaces as HttpException, not as a parse failure.
    server.answer("POST", QStringLiteral("/DuskaneProvider/GetAccount.do"), reply(404, ""));
    EXPECT_THROW(AccountService::getAccountInformation(QStringLiteral("a"), QStringLiteral("b")), HttpException);
}

} // namespace
