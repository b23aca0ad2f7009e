/*
 * Checks that launching the Hub first fetches the server time from the pages endpoint, then opens
 * a hub.do address carrying the user name, a key, the selected calendar and showAcTable. The key
 * decrypts back to the password when the time text is used as the key. The fixture points the
 * hub.pages endpoint at a fake HTTP server in SetUp and resets it in TearDown. A scoped opener
 * records each URL instead of opening it. A second test shows that no URL is opened when the time
 * cannot be fetched or is empty.
 */
#include "core/source/hub/BrelvoHubLauncher.h"

#include "core/util/EncryptionUtils.h"
#include "core/util/Endpoints.h"
#include "support/CipherSettings.h"
#include "support/FakeHttpServer.h"
#include "support/LogCapture.h"
#include "support/RecordingUrlOpener.h"

#include <QUrl>
#include <gtest/gtest.h>

using namespace brelvo;
using test::FakeAnswer;
using test::formDecoded;

namespace {

class BrelvoHubLauncherTest : public ::testing::Test {
protected:
    // SetUp runs before each test, so every launch in a test asks the fake server for the time.
    void SetUp() override {
        Endpoints::setForTesting(QStringLiteral("hub.pages"), server.url());
    }
    void TearDown() override { Endpoints::resetForTesting(); }

    test::CipherSettings cipher;
    // Members are built in declaration order before SetUp runs, so server.url() is ready when
    // SetUp reads it.
    test::FakeHttpServer server;
    test::ScopedRecordingUrlOpener launcher;
};

TEST_F(BrelvoHubLauncherTest, OpensTheAdministrationPageWithAKeyTiedToTheServerTime) {
    test::LogCapture log;
    const QString password = QStringLiteral("pässword 1");
    // Two answers in order: the first ends in CR LF and has a second line, the second ends in a
    // bare LF. The decrypt checks below show that only the first line, without its line ending, is
    // used as the key.
    server.answerSequence("GET", "/pages/server/ServerTime.jsp",
                          {FakeAnswer::of(200, "Mon Dec 14 10:00:00 UTC 2026\r\nsecond line"), FakeAnswer::of(200, "Mon Dec 14 10:00:01 UTC 2026\n")});
    BrelvoHubLauncher::launchHub(QStringLiteral("ann smith@example.org"), password, QStringLiteral("/cal/ann/team"));
    BrelvoHubLauncher::launchHub(QStringLiteral("ann smith@example.org"), password, QStringLiteral("/cal/ann/team"));
    ASSERT_EQ(launcher.urls().size(), 2);

    const QUrl first = launcher.urls()[0];
    EXPECT_EQ(first.path(), QStringLiteral("/hub/hub.do"));
    EXPECT_TRUE(first.query(QUrl::FullyEncoded).startsWith(QStringLiteral("userName=ann+smith%40example.org&key=")));
    EXPECT_TRUE(first.query(QUrl::FullyEncoded).endsWith(QStringLiteral("&selectedCalendarUri=%2Fcal%2Fann%2Fteam&showAcTable=true")));
    const QString firstKey = formDecoded(first, QStringLiteral("key"));
    EXPECT_EQ(EncryptionUtils::decrypt(firstKey, QStringLiteral("Mon Dec 14 10:00:00 UTC 2026")), password);

    const QString secondKey = formDecoded(launcher.urls()[1], QStringLiteral("key"));
    // The same password with a different time text must give a different key.
    EXPECT_NE(firstKey, secondKey);
    EXPECT_EQ(EncryptionUtils::decrypt(secondKey, QStringLiteral("Mon Dec 14 10:00:01 UTC 2026")), password);

    // Checks the password, the key and the key's percent-encoded form. Only the first 20
    // characters are searched, so a log that holds just the start of a value is caught too.
    for (const QString& secret : QStringList{password, firstKey, QString::fromLatin1(QUrl::toPercentEncoding(firstKey))}) {
        EXPECT_FALSE(log.containsFragment(secret.left(20))) << secret.toStdString();
    }
}

TEST_F(BrelvoHubLauncherTest, NothingOpensWithoutServerTime) {
    // Covers an error status that has a body and a success status whose body is empty.
    const FakeAnswer answers[] = {FakeAnswer::of(500, "Mon Dec 14"), FakeAnswer::of(200, QByteArray())};
    for (const FakeAnswer& answer : answers) {
        SCOPED_TRACE(answer.status);
        server.answer("GET", "/pages/server/ServerTime.jsp", answer);
        BrelvoHubLauncher::launchHub(QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("/cal/ann/team"));
    }
    // Nothing listens on port 1 of the loopback address, so the time request is expected to fail
    // to connect.
    Endpoints::setForTesting(QStringLiteral("hub.pages"), QStringLiteral("http://127.0.0.1:1"));
    BrelvoHubLauncher::launchHub(QStringLiteral("ann"), QStringLiteral("pw"), QStringLiteral("/cal/ann/team"));
    // None of the three launches may open anything.
    EXPECT_TRUE(launcher.urls().isEmpty());
}

} // namespace
