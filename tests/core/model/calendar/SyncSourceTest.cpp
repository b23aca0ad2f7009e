#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"

#include "core/business/BConfiguration.h"
#include "support/CipherSettings.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {
class SyncSourceTest : public ::testing::Test {
protected:
    void SetUp() override { BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES)); }
    void TearDown() override { BConfiguration::setMessagesForTesting(std::nullopt); }
    test::CipherSettings cipher;
};

std::shared_ptr<Account> account(const QString& login, const QString& password = QStringLiteral("pw")) {
    return std::make_shared<Account>(login, password);
}
} // namespace

TEST_F(SyncSourceTest, NewSourceIsAnActiveGoogleSource) {
    const SyncSource s(QStringLiteral("n"), QStringLiteral("s"));
    EXPECT_EQ(s.getCalendarType(), CalendarType::GOOGLE);
    EXPECT_EQ(s.getSyncType(), SyncType::SYNC);
    EXPECT_EQ(s.getCalSyncState(), CalSyncState::ACTIVE);
    EXPECT_EQ(s.getAccessLevel(), AccessLevel::NONE);
    EXPECT_EQ(s.getType(), RvObjectType::SYNCSOURCE);
    EXPECT_EQ(s.getHashValue(), 0);
    EXPECT_FALSE(s.isShared());
    EXPECT_FALSE(s.isGoogleDefaultCalendar());
    EXPECT_EQ(SyncSource().getSource(), QString(""));
    EXPECT_EQ(s.getUserName(), QString(""));
    EXPECT_EQ(s.getPassword(), QString(""));
}

TEST_F(SyncSourceTest, CopyResetsHashAndSharedButKeepsAccountAndCalendar) {
    auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Home"));
    auto original = std::make_shared<SyncSource>(QStringLiteral("n"), QStringLiteral("s"));
    original->setCalendar(calendar);
    original->setAccount(account(QStringLiteral("alice@example.com")));
    original->setHashValue(123456789012345LL);
    original->setShared(true);
    original->setPrimaryKey(9);
    original->setDateAdded(QDateTime::fromMSecsSinceEpoch(1000, Qt::UTC));
    original->setDescription(QStringLiteral("<d>"));
    original->setOutlookEntry(QStringLiteral("entry"));
    original->setCalSyncState(CalSyncState::ERROR);
    original->setSyncType(SyncType::IMPORT);

    const auto copy = std::static_pointer_cast<SyncSource>(original->clone());
    EXPECT_EQ(copy->getHashValue(), 0);
    EXPECT_FALSE(copy->isShared());
    EXPECT_EQ(copy->getAccount(), original->getAccount()) << "the same account object";
    EXPECT_EQ(copy->getCalendar(), calendar);
    EXPECT_EQ(copy->getPrimaryKey(), 9);
    EXPECT_EQ(copy->getDateAdded(), original->getDateAdded());
    EXPECT_EQ(copy->getDescription(), QStringLiteral("&lt;d&gt;"));
    EXPECT_EQ(copy->getOutlookEntry(), QStringLiteral("entry"));
    EXPECT_EQ(copy->getCalSyncState(), CalSyncState::ERROR);
    EXPECT_EQ(copy->getSyncType(), SyncType::IMPORT);
    EXPECT_TRUE(copy->equals(*original));
}

TEST_F(SyncSourceTest, SourceDoesNotKeepItsCalendarAlive) {
    auto source = std::make_shared<SyncSource>(QStringLiteral("n"), QStringLiteral("s"));
    {
        auto calendar = std::make_shared<BrCalendar>(QStringLiteral("Home"));
        calendar->getSyncSources().append(source);
        source->setCalendar(calendar);
        EXPECT_EQ(source->getCalendar(), calendar);
    }
    EXPECT_EQ(source->getCalendar(), nullptr);
    EXPECT_EQ(source.use_count(), 1);
}

TEST_F(SyncSourceTest, TextFormForLogs) {
    SyncSource s(QStringLiteral("n"), QStringLiteral("s"));
    s.setAccessLevel(AccessLevel::OWNER);
    EXPECT_EQ(s.toString(), QStringLiteral("SYNCSOURCE: 'n', Source='s', Access=Read/write, Type=SYNC"));

    s.setSource(QStringLiteral("https://bob:secret@example.com/cal.ics?token=abc"));
    const QString text = s.toString();
    EXPECT_FALSE(text.contains(QStringLiteral("secret"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("abc"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("example.com"))) << text.toStdString();
}

TEST_F(SyncSourceTest, GoogleDefaultCalendar) {
    struct Case {
        CalendarType type;
        const char* login;
        const char* source;
        bool expected;
    };
    const Case cases[] = {
        {CalendarType::GOOGLE, "alice@example.com", "https://www.google.com/calendar/feeds/alice%40example.com/private/full", true},
        {CalendarType::GOOGLE, "alice@example.com", "https://www.google.com/calendar/feeds/alice@example.com/private/full", false},
        {CalendarType::ICAL, "alice@example.com", "https://www.google.com/calendar/feeds/alice%40example.com/private/full", false},
        {CalendarType::GOOGLE, "  ", "anything", false},
        {CalendarType::GOOGLE, "alice@example.com", " \t", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        SyncSource s(QStringLiteral("n"), QString::fromUtf8(c.source));
        s.setAccount(account(QString::fromUtf8(c.login)));
        s.setCalendarType(c.type);
        EXPECT_EQ(s.isGoogleDefaultCalendar(), c.expected);
    }
    SyncSource s(QStringLiteral("n"), QStringLiteral("feeds/alice%40example.com/private"));
    EXPECT_FALSE(s.isGoogleDefaultCalendar()) << "no account";
    s.setAccount(account(QStringLiteral("alice@example.com")));
    EXPECT_TRUE(s.isGoogleDefaultCalendar());
    s.setSource(QStringLiteral("feeds/other/private"));
    EXPECT_FALSE(s.isGoogleDefaultCalendar()) << "re-evaluated when the address changes";
}

TEST_F(SyncSourceTest, EqualityByKindAccountAddressAndName) {
    const auto shared = account(QStringLiteral("alice"));
    auto make = [&](const QString& name, const QString& address) {
        SyncSource s(name, address);
        s.setAccount(shared);
        return s;
    };
    SyncSource a = make(QStringLiteral("Work"), QStringLiteral("http://example.com/Cal"));
    SyncSource b = make(QStringLiteral("WORK"), QStringLiteral("http://EXAMPLE.com/cal"));
    EXPECT_EQ(a.compareTo(b), 0);
    EXPECT_TRUE(a.equals(b));
    EXPECT_EQ(a.hashCode(), b.hashCode());

    // An equal (not the same) account object still matches.
    b.setAccount(account(QStringLiteral("alice")));
    EXPECT_TRUE(a.equals(b));
    b.setAccount(account(QStringLiteral("alice"), QStringLiteral("other")));
    EXPECT_EQ(a.compareTo(b), -1);
    EXPECT_EQ(b.compareTo(a), -1) << "not an order";
    b.setAccount(nullptr);
    EXPECT_EQ(a.compareTo(b), -1);
    EXPECT_EQ(b.compareTo(a), -1);
    b.setAccount(shared);

    b.setCalendarType(CalendarType::ICAL);
    EXPECT_EQ(a.compareTo(b), -1);
    EXPECT_EQ(b.compareTo(a), -1);
    b.setCalendarType(CalendarType::GOOGLE);

    b.setSource(QStringLiteral("http://example.com/other"));
    EXPECT_NE(a.compareTo(b), 0);
    EXPECT_EQ(a.compareTo(b), -b.compareTo(a));

    const BrCalendar calendar(QStringLiteral("Work"));
    EXPECT_EQ(a.compareTo(calendar), -1);
    EXPECT_FALSE(a.equals(calendar));
}

TEST_F(SyncSourceTest, SetterRules) {
    SyncSource s;
    s.setDescription(QStringLiteral("a <b> c"));
    EXPECT_EQ(s.getDescription(), QStringLiteral("a &lt;b&gt; c"));
    s.setDescription(s.getDescription());
    EXPECT_EQ(s.getDescription(), QStringLiteral("a &lt;b&gt; c"));
    s.setDescription(QString());
    EXPECT_TRUE(s.getDescription().isNull());

    const QDateTime when = QDateTime::fromMSecsSinceEpoch(5000, Qt::UTC);
    s.setLastSynchronizedDate(when);
    s.setLastSynchronizedDate(QDateTime());
    EXPECT_EQ(s.getLastSynchronizedDate(), when);
}

TEST_F(SyncSourceTest, AccountCredentialsComeThroughTheSource) {
    SyncSource s(QStringLiteral("n"), QStringLiteral("s"));
    s.setAccount(account(QStringLiteral("alice"), QStringLiteral("p\u00e4ss")));
    EXPECT_EQ(s.getUserName(), QStringLiteral("alice"));
    EXPECT_EQ(s.getPassword(), QStringLiteral("p\u00e4ss"));
}
