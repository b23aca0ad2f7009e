/*
 * Tests OutlookServicePool against an InMemoryOutlook that a factory installed by resetForTesting
 * hands out, on a platform name that counts as Windows. The factory increments made on each call,
 * so a test can check that a connection is built once and then kept. The tests cover how open uses
 * and the writing mark are counted, behaviour off Windows and when the factory throws, and the
 * current-user answer. They also cover listing data files and calendar folders, creating a folder,
 * and saving and removing items. TearDown restores the pool and the platform so no test sees
 * another's state.
 */
#include "core/business/BConfiguration.h"
#include "core/source/outlook/ComponentObjectModelException.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/util/Platform.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// A pool over an in-memory Outlook, on a system that counts as Windows.
class OutlookServicePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::setOsNameForTesting(QStringLiteral("Windows XP"));
        outlook = std::make_shared<InMemoryOutlook>();
        outlook->setCurrentUser({"Jo Smith", "jo@example.org"});
        // Both string arguments are ignored, and every call returns the same instance.
        OutlookServicePool::resetForTesting([this](const QString&, const QString&) {
            ++made;
            return outlook;
        });
        pool = OutlookServicePool::getInstance();
    }
    void TearDown() override {
        OutlookServicePool::resetForTesting();
        Platform::resetForTesting();
    }

    std::shared_ptr<InMemoryOutlook> outlook;
    std::shared_ptr<OutlookServicePool> pool;
    int made = 0;
};

TEST_F(OutlookServicePoolTest, ReadersAndWritersAreCounted) {
    auto o = pool->getZovadivion(DataAccessAction::LOAD);
    ASSERT_TRUE(o);
    EXPECT_EQ(pool->connectionsOpen(), 1);
    EXPECT_FALSE(pool->isWritingData());
    // A writer that arrives while a reader is open does not set the writing mark.
    pool->getZovadivion(DataAccessAction::UPDATE);
    EXPECT_FALSE(pool->isWritingData());
    pool->closeZovadivion(o, DataAccessAction::UPDATE);
    pool->closeZovadivion(o, DataAccessAction::LOAD);
    EXPECT_EQ(pool->connectionsOpen(), 0);
    EXPECT_TRUE(pool->readyForWrite());

    // With no reader open, a writer sets the mark, and readyForWrite stays false until that writer
    // is closed.
    pool->getZovadivion(DataAccessAction::UPDATE);
    EXPECT_TRUE(pool->isWritingData());
    EXPECT_FALSE(pool->readyForWrite());
    // Closes with the handle from the first call, since the same connection is returned each time.
    pool->closeZovadivion(o, DataAccessAction::UPDATE);
    EXPECT_TRUE(pool->readyForWrite());
    // The connection is made once and kept.
    EXPECT_EQ(made, 1);
}

TEST_F(OutlookServicePoolTest, OffWindowsThereIsNoConnectionAndNothingIsCounted) {
    // The platform is switched after the pool already exists, and the check still applies on the
    // next request.
    Platform::setOsNameForTesting(QStringLiteral("Linux"));
    EXPECT_FALSE(pool->getZovadivion(DataAccessAction::LOAD));
    EXPECT_EQ(pool->connectionsOpen(), 0);
    EXPECT_TRUE(pool->loadOutlookDataFiles(FolderType::CALENDAR).isEmpty());
}

TEST_F(OutlookServicePoolTest, UnreachableOutlookGivesNoConnectionButCountsTheUse) {
    OutlookServicePool::resetForTesting([](const QString&, const QString&) -> std::shared_ptr<Outlook> {
        throw ComponentObjectModelException("no Outlook", 0x80004005u);
    });
    auto failing = OutlookServicePool::getInstance();
    EXPECT_FALSE(failing->getZovadivion(DataAccessAction::LOAD));
    // The failed attempt still counts as an open use, unlike the off-Windows case above.
    EXPECT_EQ(failing->connectionsOpen(), 1);
    EXPECT_FALSE(failing->testZovadivion());
}

TEST_F(OutlookServicePoolTest, TestConnectionAnswersTheCurrentUserAndGivesTheUseBack) {
    // The answer has the form "name (address)", and the use is closed again before returning.
    EXPECT_EQ(pool->testZovadivion(), QStringLiteral("Jo Smith (jo@example.org)"));
    EXPECT_EQ(pool->connectionsOpen(), 0);
}

TEST_F(OutlookServicePoolTest, DisplayFormOfTheUser) {
    EXPECT_EQ(OutlookServicePool::displayUser("jo@example.org"), "jo@example.org");
    // An address of the path form becomes its last cn value followed by its o value in brackets.
    // For example, "/o=Org/.../cn=jdoe" gives "jdoe [Org]". A plain address is returned unchanged.
    EXPECT_EQ(OutlookServicePool::displayUser("/o=Org/ou=Site/cn=Recipients/cn=jdoe"), "jdoe [Org]");
}

TEST_F(OutlookServicePoolTest, ListsCalendarFoldersByDataFileWithTheDefaultFirst) {
    auto store = outlook->defaultStore();
    auto work = store->addSubFolder("Work", ItemType::APPOINTMENT);
    work->addSubFolder("Projects", ItemType::APPOINTMENT);
    // Hidden is an appointment folder, but it sits under a NOTE folder.
    work->addSubFolder("Notes", ItemType::NOTE)->addSubFolder("Hidden", ItemType::APPOINTMENT);
    auto archive = outlook->addStoreFolder("Archive", std::nullopt);
    archive->addSubFolder("Old calendar", ItemType::APPOINTMENT);

    const QList<RvOutlookDataFile> files = pool->loadOutlookDataFiles(FolderType::CALENDAR);
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[0].toString(), "Personal Folders (Default)");
    QStringList names;
    for (const auto& f : files[0].getOutlookFolders()) names << f.getName();
    // Listed depth-first, with Calendar first. Hidden is excluded because its parent is not a
    // calendar folder.
    EXPECT_EQ(names, QStringList({"Calendar", "Work", "Projects"}));
    EXPECT_EQ(files[1].toString(), "Archive");
    EXPECT_EQ(files[0].getOutlookCalendars().size(), 3);
    // Counting across both data files gives 4: the three default-store folders plus the archive's
    // calendar.
    EXPECT_EQ(pool->loadOutlookFolders(FolderType::CALENDAR).size(), 4);
    EXPECT_EQ(pool->connectionsOpen(), 0);
}

TEST_F(OutlookServicePoolTest, AdditionalDataFilesBesideTheDefaultStoreAreListedThenClosed) {
    QTemporaryDir dir;
    // Three files: the default store's own file, a lower-case .pst and an upper-case .PST.
    for (const char* name : {"Outlook.pst", "extra.pst", "upper.PST"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The default store's file lies in that folder.
    auto local = std::make_shared<InMemoryOutlook>(dir.filePath("Outlook.pst"));
    OutlookServicePool::resetForTesting([local](const QString&, const QString&) { return local; });
    local->offerDataFile(dir.filePath("extra.pst"), "Extra")->addSubFolder("Extra calendar", ItemType::APPOINTMENT);
    local->offerDataFile(dir.filePath("upper.PST"), "Upper");

    const auto files = OutlookServicePool::getInstance()->loadOutlookDataFiles(FolderType::CALENDAR);
    // Only extra.pst is added as a store. The default store's file is not added again, and
    // upper.PST is not added either.
    EXPECT_EQ(local->addedStorePaths(), QList<QString>{dir.filePath("extra.pst")});
    ASSERT_EQ(files.size(), 2);
    EXPECT_EQ(files[1].getName(), "Extra");
    ASSERT_EQ(files[1].getOutlookFolders().size(), 1);
    EXPECT_EQ(files[1].getOutlookFolders()[0].getName(), "Extra calendar");
    // The store opened for the listing is closed again.
    EXPECT_EQ(local->getFolders().size(), 1);
}

TEST_F(OutlookServicePoolTest, NewCalendarFolderIsCreatedInTheDataFile) {
    const auto files = pool->loadOutlookDataFiles(FolderType::CALENDAR);
    ASSERT_FALSE(files.isEmpty());
    // The new folder is created in the first listed data file, the default one.
    pool->saveNewCalendar(files[0], "Holidays");
    const auto names = [&] {
        QStringList n;
        for (const auto& f : pool->loadOutlookFolders(FolderType::CALENDAR)) n << f.getName();
        return n;
    }();
    EXPECT_TRUE(names.contains("Holidays"));
}

TEST_F(OutlookServicePoolTest, ItemsAreSavedFoundAndRemovedThroughTheirFolder) {
    auto folder = outlook->getDefaultFolder(FolderType::CALENDAR);
    auto appointment = folder->createAppointment();
    appointment->setSubject("Lunch");
    appointment->getRecurrencePattern().setRecurrenceType(RecurrenceType::RECURS_DAILY);
    appointment->setUserProperty("X-BRELVO-UID", "u-1");
    appointment->save();
    // Saving gives the item an id, which is how it is found again through the session.
    ASSERT_FALSE(appointment->getItemId().isEmpty());
    auto found = std::dynamic_pointer_cast<OutlookAppointment>(outlook->getItem(appointment->getItemId()));
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->isRecurring());
    EXPECT_EQ(found->getUserProperty("X-BRELVO-UID"), QStringLiteral("u-1"));
    EXPECT_EQ(outlook->getFolder(folder->getFolderId())->getItems().size(), 1);
    found->remove();
    EXPECT_TRUE(folder->getItems().isEmpty());
    // After removal, looking the id up throws instead of returning null.
    EXPECT_THROW(outlook->getItem(appointment->getItemId()), ComponentObjectModelException);
}

} // namespace
