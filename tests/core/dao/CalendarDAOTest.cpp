/*
 * Tests CalendarDAO and SyncSourceDAO on a single store. Saving a calendar writes its tags, its
 * sources and their accounts. Loading rebuilds the sources with a link back to the loaded
 * calendar. A source dropped from the list is deleted on the next save, and deleted calendars and
 * their sources drop out of list loads. Sources are also selected by type, access, address, id and
 * credentials, with equal credentials sharing one Account row.
 */
#include "core/dao/CalendarDAO.h"
#include "core/dao/SyncSourceDAO.h"

#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class CalendarDAOTest : public ::testing::Test {
protected:
    test::CipherSettings cipher;
    test::StoreFixture store;
    // Both DAOs come from the same context, after the cipher and store members are built.
    std::shared_ptr<CalendarDAO> calendars = store.context().getBean<CalendarDAO>("calendarDAOTarget");
    std::shared_ptr<SyncSourceDAO> sources = store.context().getBean<SyncSourceDAO>("syncSourceDAOTarget");

    long long scalar(const std::string& sql) { return store.scalar(sql); }
    void exec(const std::string& sql) { store.exec(sql); }

    std::shared_ptr<SyncSource> source(const QString& name, CalendarType kind, AccessLevel level) {
        auto s = std::make_shared<SyncSource>(name, QStringLiteral("http://example.com/") + name);
        s->setCalendarType(kind);
        s->setAccessLevel(level);
        return s;
    }

    // Copies the list into the calendar's own SourceList type before attaching it.
    std::shared_ptr<BrCalendar> connector(const QString& name, const QList<std::shared_ptr<SyncSource>>& list) {
        auto calendar = std::make_shared<BrCalendar>(name);
        AbstractCalendar::SourceList all;
        for (const auto& s : list) all.append(s);
        calendar->setSyncSources(all);
        return calendar;
    }
};

} // namespace

TEST_F(CalendarDAOTest, SavesAndLoadsAConnectorWithTagsSourcesAndAccount) {
    auto google = source(QStringLiteral("work"), CalendarType::GOOGLE, AccessLevel::OWNER);
    google->setAccount(std::make_shared<Account>(QStringLiteral("jo@example.com"), QStringLiteral("pw")));
    google->setSyncType(SyncType::EXPORT_OVERRIDE);
    google->setDescription(QStringLiteral("a <b> c"));
    auto calendar = connector(QStringLiteral("Work"), {source(QStringLiteral("local"), CalendarType::LOCAL, AccessLevel::OWNER), google});
    calendar->setTags({Tag(QStringLiteral("office"))});
    calendar->setColorValue(0x00336699);
    calendar->setDefault(true);
    calendars->save(calendar);
    ASSERT_GT(calendar->getPrimaryKey(), 0);
    // Saving the calendar also saved its sources and gave them keys.
    EXPECT_GT(google->getPrimaryKey(), 0);
    EXPECT_EQ(scalar("SELECT sync_type FROM SyncSource WHERE name = 'work'"), 3) << "EXPORT_OVERRIDE is stored as 3";

    const auto loaded = calendars->load(calendar->getPrimaryKey());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getName(), QStringLiteral("Work"));
    EXPECT_TRUE(loaded->isDefault());
    // The color is stored as 0x00336699 but loads as 0xFF336699, with the top byte set to FF.
    EXPECT_EQ(loaded->getColorValue(), std::optional<qint32>(static_cast<qint32>(0xFF336699)));
    ASSERT_EQ(loaded->getTags().size(), 1);
    EXPECT_EQ(loaded->getTags()[0].getName(), QStringLiteral("office"));
    ASSERT_EQ(loaded->getSyncSources().size(), 2);
    // Index 1 is the Google source because sources load in the order they were saved.
    const auto& work = loaded->getSyncSources()[1];
    EXPECT_EQ(work->getCalendar(), loaded);
    EXPECT_EQ(work->getSyncType(), SyncType::EXPORT_OVERRIDE);
    // The description comes back escaped, with "<b>" read as "&lt;b&gt;".
    EXPECT_EQ(work->getDescription(), QStringLiteral("a &lt;b&gt; c"));
    ASSERT_TRUE(work->getAccount());
    EXPECT_EQ(work->getPassword(), QStringLiteral("pw"));
    // An unknown key gives an empty pointer rather than throwing.
    EXPECT_FALSE(calendars->load(9999));
}

TEST_F(CalendarDAOTest, ASourceDroppedFromTheListIsDeletedAndDeletedCalendarsAreNotListed) {
    auto calendar = connector(QStringLiteral("Home"), {source(QStringLiteral("a"), CalendarType::ICAL, AccessLevel::READ),
                                                       source(QStringLiteral("b"), CalendarType::ICAL, AccessLevel::READ)});
    calendars->save(calendar);
    calendar->getSyncSources().removeLast();
    // Saving again after removeLast deletes the dropped source's row, leaving 1.
    calendars->save(calendar);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SyncSource"), 1);

    calendar->setDeleted(true);
    calendars->save(calendar);
    EXPECT_TRUE(calendars->load().isEmpty());
    EXPECT_TRUE(sources->load().isEmpty()) << "sources of deleted calendars are left out";
    // Unlike the full list, a look-up by name still returns a source whose calendar is deleted.
    EXPECT_TRUE(sources->loadOnName(QStringLiteral("a"))) << "single look-ups still find them";

    // Removing the calendar also deletes its remaining source, so both tables end up empty.
    calendars->remove(calendar);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar"), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM SyncSource"), 0);
}

TEST_F(CalendarDAOTest, DeletingACalendarWithEventsIsRefused) {
    auto calendar = connector(QStringLiteral("Home"), {});
    calendars->save(calendar);
    exec("INSERT INTO Event (summary, calendar_id) VALUES ('x', " + std::to_string(calendar->getPrimaryKey()) + ")");
    // The event row references the calendar, so removal throws and the calendar row stays.
    EXPECT_THROW(calendars->remove(calendar), std::exception);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM BrelvoCalendar"), 1);
}

TEST_F(CalendarDAOTest, SourceQueriesSelectByKindAccessAndAddress) {
    calendars->save(connector(QStringLiteral("One"), {source(QStringLiteral("g-read"), CalendarType::GOOGLE, AccessLevel::READ),
                                                      source(QStringLiteral("g-edit"), CalendarType::GOOGLE, AccessLevel::EDITOR),
                                                      source(QStringLiteral("hub"), CalendarType::HUB, AccessLevel::CONTRIBUTOR)}));
    auto names = [](const SyncSourceDAO::SourceList& list) {
        QStringList n;
        for (const auto& s : list) n << s->getName();
        return n;
    };
    EXPECT_EQ(names(sources->load()).size(), 3);
    EXPECT_EQ(names(sources->load(CalendarType::GOOGLE)), (QStringList{QStringLiteral("g-read"), QStringLiteral("g-edit")}));
    // The test expects READ-level "g-read" to be left out and EDITOR and CONTRIBUTOR sources to be
    // kept.
    EXPECT_EQ(names(sources->load(true)), (QStringList{QStringLiteral("g-edit"), QStringLiteral("hub")}));
    EXPECT_EQ(names(sources->load(false)), (QStringList{QStringLiteral("g-edit"), QStringLiteral("hub")})) << "the flag changes nothing";
    EXPECT_EQ(names(sources->load(CalendarType::GOOGLE, true)), QStringList{QStringLiteral("g-edit")});
    // With a type, false keeps both Google sources, while true keeps only the editor.
    EXPECT_EQ(names(sources->load(CalendarType::GOOGLE, false)).size(), 2);
    const auto byAddress = sources->loadOnSource(QStringLiteral("http://example.com/hub"));
    ASSERT_TRUE(byAddress);
    EXPECT_EQ(byAddress->getName(), QStringLiteral("hub"));
    ASSERT_TRUE(byAddress->getCalendar()) << "a loaded source keeps its connector";
    // The source's calendar is loaded with all 3 of its sources, not just the one looked up.
    EXPECT_EQ(byAddress->getCalendar()->getSyncSources().size(), 3);
    EXPECT_FALSE(sources->loadOnId(424242));
    EXPECT_EQ(sources->loadOnId(byAddress->getPrimaryKey())->getName(), QStringLiteral("hub"));
}

TEST_F(CalendarDAOTest, SourcesWithEqualCredentialsShareOneAccountRow) {
    auto calendar = connector(QStringLiteral("One"), {});
    calendars->save(calendar);
    // Both sources get separate Account objects with the same login and password.
    for (const char* name : {"first", "second"}) {
        auto s = source(QString::fromLatin1(name), CalendarType::GOOGLE, AccessLevel::OWNER);
        s->setAccount(std::make_shared<Account>(QStringLiteral("jo@example.com"), QStringLiteral("secret")));
        s->setCalendar(calendar);
        sources->save(s);
    }
    auto outlook = source(QStringLiteral("outlook"), CalendarType::OUTLOOK, AccessLevel::OWNER);
    outlook->setAccount(std::make_shared<Account>(QStringLiteral("jo@example.com"), QStringLiteral("other")));
    outlook->setCalendar(calendar);
    sources->save(outlook);
    // Saving an Outlook source clears its account, so no Account row is written for it.
    EXPECT_FALSE(outlook->getAccount()) << "Outlook sources carry no account";

    // The two equal credential pairs were stored as a single row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Account"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(DISTINCT account_id) FROM SyncSource WHERE account_id IS NOT NULL"), 1);
    EXPECT_EQ(sources->loadOnCredentials(QStringLiteral("jo@example.com"), QStringLiteral("secret")).size(), 2);
    EXPECT_TRUE(sources->loadOnCredentials(QStringLiteral("jo@example.com"), QStringLiteral("wrong")).isEmpty());
    const auto loaded = sources->load(CalendarType::GOOGLE);
    ASSERT_EQ(loaded.size(), 2);
    // Sources loaded together share one Account object, not just equal values.
    EXPECT_EQ(loaded[0]->getAccount(), loaded[1]->getAccount()) << "one account object per load";
    EXPECT_EQ(sources->loadOnAccount(*loaded[0]->getAccount()).size(), 2);
}

TEST_F(CalendarDAOTest, UnknownStoredOrdinalsReadAsEmptyWithoutError) {
    auto calendar = connector(QStringLiteral("One"), {source(QStringLiteral("s"), CalendarType::HUB, AccessLevel::OWNER)});
    calendars->save(calendar);
    // 99 and -3 fall outside both enumerations.
    exec("UPDATE SyncSource SET calendar_type = 99, access_level = -3");
    const auto loaded = sources->loadOnName(QStringLiteral("s"));
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->getCalendarType().has_value());
    // An unknown calendar type loads as an empty optional, while an unknown access level loads as
    // NONE.
    EXPECT_EQ(loaded->getAccessLevel(), AccessLevel::NONE);
    EXPECT_EQ(scalar("SELECT calendar_type FROM SyncSource"), 99) << "reading does not rewrite the row";
}
