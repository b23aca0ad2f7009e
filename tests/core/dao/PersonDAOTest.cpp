/*
 * Checks PersonDAO's save, load and remove on a fresh store: persons are built in memory, saved,
 * then inspected with raw counts and the DAO's own loaders. One test follows a single contact
 * through an edit that drops a phone number; the other saves a batch with differing buddy-list
 * settings, then ties one contact to events to see its deletion refused.
 */
#include "core/dao/PersonDAO.h"

#include "core/dao/Database.h"
#include "core/dao/util/ApplicationContext.h"
#include "support/StoreFixture.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

class PersonDAOTest : public ::testing::Test {
protected:
    test::StoreFixture store;
    std::shared_ptr<PersonDAO> dao = store.context().getBean<PersonDAO>("personDAOTarget");

    long long scalar(const std::string& sql) { return store.scalar(sql); }
    void exec(const std::string& sql) { store.exec(sql); }
};

PhoneNumber phone(const QString& number) {
    PhoneNumber n;
    n.setPhoneNumber(number);
    return n;
}

} // namespace

TEST_F(PersonDAOTest, SaveKeepsEqualDetailsDeletesTheRestAndMatchesTagsByName) {
    exec("INSERT INTO Tags (tag_term) VALUES ('friends')");
    RvPerson jo(QStringLiteral("Jo Smith"), QStringLiteral("jo@example.com"));
    jo.setPhoneNumbers({phone(QStringLiteral("111")), phone(QStringLiteral("222"))});
    Address home;
    home.setCity(QStringLiteral("Springfield"));
    jo.addAddress(home);
    jo.setTags({Tag(QStringLiteral("friends")), Tag(QStringLiteral("new"))});
    jo.setShowInBuddyList(AppearInBuddyList::ALWAYS);
    dao->save(jo);
    ASSERT_GT(jo.getPrimaryKey(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tags"), 2) << "the stored tag is reused, the new one inserted";
    const auto firstEmailKey = scalar("SELECT email_id FROM Email");

    auto edited = dao->loadOnEmail(QStringLiteral("jo@example.com"));
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->getPhoneNumbers().size(), 2);
    EXPECT_EQ(edited->getTags().size(), 2);
    RvPerson copy(*edited);
    // With the stored key set, save updates the existing person; load() still returns one contact
    // afterwards.
    copy.setPrimaryKey(edited->getPrimaryKey());
    for (auto& e : copy.getEmails()) e.setPrimaryKey(0); // an equal address takes the stored row again
    copy.setPhoneNumbers({phone(QStringLiteral("222"))});
    dao->save(copy);

    // The stored email row survives with its key, the dropped number '111' is deleted, and the
    // unchanged address stays a single row.
    EXPECT_EQ(scalar("SELECT email_id FROM Email"), firstEmailKey);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Phone_Number"), 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM address"), 1);
    EXPECT_EQ(dao->load().size(), 1);
    EXPECT_EQ(dao->loadOnName(QStringLiteral("Jo Smith"))->getPrimaryKey(), jo.getPrimaryKey());
    EXPECT_FALSE(dao->loadOnEmail(QStringLiteral("nobody@example.com")));
}

TEST_F(PersonDAOTest, ListsLeaveOutHiddenAndDeletedContacts) {
    PersonDAO::PersonList batch;
    for (auto [name, show] : {std::pair{"shown", AppearInBuddyList::AUTO}, std::pair{"never", AppearInBuddyList::NEVER},
                              std::pair{"deleted", AppearInBuddyList::DELETED}}) {
        auto p = std::make_shared<RvPerson>(QString::fromLatin1(name));
        p->setShowInBuddyList(show);
        p->setTags({Tag(QStringLiteral("same"))});
        batch.append(p);
    }
    dao->save(batch);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Tags"), 1) << "one tag row for the whole batch";
    // Only 'shown' (AUTO) is in load(); loadAll() adds 'never' but still leaves out 'deleted',
    // whose row remains with buddy_list 3, the ordinal of DELETED.
    EXPECT_EQ(dao->load().size(), 1);
    EXPECT_EQ(dao->loadAll().size(), 2);
    EXPECT_EQ(scalar("SELECT buddy_list FROM Person WHERE common_name = 'deleted'"), 3);

    exec("INSERT INTO BrelvoCalendar (name) VALUES ('c')");
    exec("INSERT INTO Event (event_id, calendar_id) VALUES (1, 1), (2, 1)");
    // save(batch) wrote the new key into the shared object, so batch[0] now carries the key of
    // 'shown'.
    const auto key = std::to_string(batch[0]->getPrimaryKey());
    exec("INSERT INTO Event_Attendee (event_id, person_id) VALUES (1, " + key + "), (2, " + key + ")");
    EXPECT_EQ(dao->personAsAttendee(*batch[0]), 2);
    EXPECT_THROW(dao->remove(*batch[0]), std::exception) << "an attendee cannot be deleted";
    dao->remove(*batch[1]);
    // Removing 'never' worked; 'shown' and the 'deleted' row remain.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM Person"), 2);
}
