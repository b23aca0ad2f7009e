#include "core/util/EncryptionUtils.h"

#include "core/exception/EncryptionException.h"
#include "core/util/InstallationProperties.h"
#include "core/util/Platform.h"
#include "support/CipherSettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace brelvo;

namespace {

// Golden values computed outside this code (MD5 key derivation in Python, DES-CBC by
// the openssl command line) with the shipped pass phrase and salt.
struct Golden {
    const char* plain;
    const char* cipher;
};
const Golden GOLDEN[] = {
    {"", "vbALkvDr0qk="},
    {"secret", "yQ0hXXzq4f0="},
    {"P\u00e4ssw\u00f6rd\u20ac", "QmKdBC1DkXWwpnHL8AEfjA=="},
    {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
     "3qeLc8bF3pWIwqinV82UwKpTSIQTRYX4CMPBDAxZLDAX02EaIibNvwZq9yaSYEoDbSEMda2SZesw\nFvWzwL60Rw=="},
};

class EncryptionUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { Platform::setOsNameForTesting(QStringLiteral("Linux")); }
    test::CipherSettings settings;
};

} // namespace

TEST_F(EncryptionUtilsTest, MatchesGoldenCipherTexts) {
    for (const auto& g : GOLDEN) {
        SCOPED_TRACE(g.plain);
        const QString plain = QString::fromUtf8(g.plain);
        EXPECT_EQ(EncryptionUtils::encrypt(plain), QString::fromLatin1(g.cipher));
        EXPECT_EQ(EncryptionUtils::decrypt(QString::fromLatin1(g.cipher)), plain);
    }
}

TEST_F(EncryptionUtilsTest, EmptyTextIsOnePaddedBlock) {
    const QString cipher = EncryptionUtils::encrypt(QString(""));
    EXPECT_EQ(cipher.size(), 12);
    const QString plain = EncryptionUtils::decrypt(cipher);
    EXPECT_FALSE(plain.isNull());
    EXPECT_TRUE(plain.isEmpty());
}

TEST_F(EncryptionUtilsTest, AbsentTextGivesNone) {
    EXPECT_TRUE(EncryptionUtils::encrypt(QString()).isNull());
    EXPECT_TRUE(EncryptionUtils::decrypt(QString()).isNull());
    EXPECT_TRUE(EncryptionUtils::encrypt(QString(), QStringLiteral("phrase")).isNull());
    EXPECT_TRUE(EncryptionUtils::decrypt(QString(), QStringLiteral("phrase")).isNull());
}

TEST_F(EncryptionUtilsTest, IsDeterministic) {
    EXPECT_EQ(EncryptionUtils::encrypt(QStringLiteral("hunter2")), EncryptionUtils::encrypt(QStringLiteral("hunter2")));
    EXPECT_NE(EncryptionUtils::encrypt(QStringLiteral("hunter2")), EncryptionUtils::encrypt(QStringLiteral("hunter3")));
}

TEST_F(EncryptionUtilsTest, CipherLengthFollowsPadding) {
    struct Case {
        int bytes;
        int base64Chars;
    };
    // 7 bytes -> 8 cipher bytes, 8 -> 16, 55 -> 56 (one line), 56 -> 64 (separator after 76).
    const Case cases[] = {{7, 12}, {8, 24}, {15, 24}, {55, 76}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const QString cipher = EncryptionUtils::encrypt(QString(c.bytes, QLatin1Char('a')));
        EXPECT_EQ(cipher.size(), c.base64Chars);
        EXPECT_FALSE(cipher.contains(QLatin1Char('\n')));
    }
}

TEST_F(EncryptionUtilsTest, FiftySixBytesBreakTheLineAfter76Characters) {
    const QString plain(56, QLatin1Char('z'));
    const QString cipher = EncryptionUtils::encrypt(plain);
    EXPECT_EQ(cipher.indexOf(QLatin1Char('\n')), 76);
    EXPECT_EQ(cipher.size(), 76 + 1 + 12);
    EXPECT_EQ(EncryptionUtils::decrypt(cipher), plain);
}

TEST_F(EncryptionUtilsTest, WindowsWritesCarriageReturnLineFeed) {
    Platform::setOsNameForTesting(QStringLiteral("Windows 10"));
    const QString plain(56, QLatin1Char('z'));
    const QString cipher = EncryptionUtils::encrypt(plain);
    EXPECT_EQ(cipher.mid(76, 2), QStringLiteral("\r\n"));
    EXPECT_EQ(EncryptionUtils::decrypt(cipher), plain);
    // Either separator reads back on any platform.
    Platform::setOsNameForTesting(QStringLiteral("Linux"));
    EXPECT_EQ(EncryptionUtils::decrypt(cipher), plain);
}

TEST_F(EncryptionUtilsTest, ExactMultipleOf57BytesEndsWithSeparator) {
    // 448 plain bytes pad to 456 = 8 x 57 cipher bytes.
    const QString plain(448, QLatin1Char('q'));
    const QString cipher = EncryptionUtils::encrypt(plain);
    EXPECT_EQ(cipher.count(QLatin1Char('\n')), 8);
    EXPECT_TRUE(cipher.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(EncryptionUtils::decrypt(cipher), plain);
}

TEST_F(EncryptionUtilsTest, DamagedTextRaises) {
    const QString valid = EncryptionUtils::encrypt(QStringLiteral("secret"));
    const QString otherKey = EncryptionUtils::encrypt(QStringLiteral("secret"), QStringLiteral("other"));
    for (const QString& bad : {QStringLiteral("garbage"), QString(""), QStringLiteral("!!!!!!!!!!!!"),
                               valid.left(8) + QStringLiteral("AAA="), otherKey}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_THROW(EncryptionUtils::decrypt(bad), EncryptionException);
    }
}

TEST_F(EncryptionUtilsTest, TwoStageFormRoundTrips) {
    const QString phrase = QStringLiteral("2026-12-14 08:00:00");
    // Golden value from the same outside computation as above.
    EXPECT_EQ(EncryptionUtils::encrypt(QStringLiteral("secret"), phrase), QStringLiteral("j7Sp4PX1EUCz/ErsG0U9Mw=="));
    for (const QString& plain : {QStringLiteral("secret"), QString(""), QString(70, QLatin1Char('w'))}) {
        SCOPED_TRACE(plain.toStdString());
        const QString twice = EncryptionUtils::encrypt(plain, phrase);
        EXPECT_NE(twice, EncryptionUtils::encrypt(plain));
        EXPECT_EQ(EncryptionUtils::decrypt(twice, phrase), plain);
    }
}

TEST_F(EncryptionUtilsTest, TwoStageNeedsTheSamePhrase) {
    const QString twice = EncryptionUtils::encrypt(QStringLiteral("secret"), QStringLiteral("one"));
    EXPECT_THROW(EncryptionUtils::decrypt(twice, QStringLiteral("two")), EncryptionException);
}

TEST(EncryptionUtilsSetupTest, MissingSettingsMakeEveryUseFail) {
    InstallationProperties::setForTesting(QLatin1String(EncryptionUtils::PASSPHRASE_KEY), QString());
    InstallationProperties::setForTesting(QLatin1String(EncryptionUtils::SALT_KEY), QString());
    EncryptionUtils::resetForTesting();
    EXPECT_THROW(EncryptionUtils::encrypt(QStringLiteral("x")), EncryptionException);
    EXPECT_THROW(EncryptionUtils::decrypt(QStringLiteral("vbALkvDr0qk=")), EncryptionException);
    InstallationProperties::resetForTesting();
    EncryptionUtils::resetForTesting();
}

TEST_F(EncryptionUtilsTest, RunsOnManyThreadsAtOnce) {
    const QString expected = EncryptionUtils::encrypt(QStringLiteral("secret"));
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (EncryptionUtils::encrypt(QStringLiteral("secret")) != expected ||
                    EncryptionUtils::decrypt(expected) != QStringLiteral("secret")) {
                    ++mismatches;
                }
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(mismatches.load(), 0);
}
