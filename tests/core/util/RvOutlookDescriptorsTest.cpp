/*
 * Tests RvOutlookFolder and RvOutlookDataFile over a stub tree of one store, S-1: a top folder
 * holding the store path, a Calendar under it, and a folder under that whose name holds angle
 * brackets. Each test starts and ends with a reset configuration, and it loads the message bundle
 * that supplies the default-calendar texts. A data file wraps the top folder, and each folder
 * added to it brings one calendar connector holding one Outlook sync source.
 */
#include "core/business/BConfiguration.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/RvOutlookDataFile.h"
#include "core/util/RvOutlookFolder.h"

#include <gtest/gtest.h>

using namespace brelvo;

namespace {

// A folder tree of a store, as the Outlook layer would report it.
class StubFolder : public OutlookFolder {
public:
    // Returns only the values it was given. A null parent marks the top of a store, and only a top
    // folder is given a store path here.
    StubFolder(QString name, QString entry, QString store, std::shared_ptr<StubFolder> parent = {},
               std::optional<QString> path = std::nullopt)
        : name_(std::move(name)), entry_(std::move(entry)), store_(std::move(store)),
          parent_(std::move(parent)), path_(std::move(path)) {}
    QString getName() const override { return name_; }
    OutlookFolderID getFolderId() const override { return OutlookFolderID(entry_, store_); }
    std::shared_ptr<OutlookFolder> getParentFolder() const override { return parent_; }
    std::optional<QString> getStorePath() const override { return path_; }

private:
    QString name_, entry_, store_;
    std::shared_ptr<StubFolder> parent_;
    std::optional<QString> path_;
};

class RvOutlookDescriptorsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Resetting both here and in TearDown keeps bundle and configuration state from passing
        // between tests.
        BConfiguration::resetForTesting();
        ASSERT_TRUE(BConfiguration::loadMessageBundle(QStringLiteral(BV_RESOURCES)));
        top = std::make_shared<StubFolder>("Personal Folders", "E-top", "S-1", nullptr,
                                           QStringLiteral("C:\\Users\\me\\Mail\\Outlook.pst"));
        calendar = std::make_shared<StubFolder>("Calendar", "E-cal", "S-1", top);
        nested = std::make_shared<StubFolder>("Work <team>", "E-work", "S-1", calendar);
    }
    void TearDown() override { BConfiguration::resetForTesting(); }

    std::shared_ptr<StubFolder> top, calendar, nested;
};

// The data file is the top folder both for top itself and for nested, two levels below it. Only
// top reports itself as a data file.
TEST_F(RvOutlookDescriptorsTest, FolderFindsItsDataFileAtTheTopOfTheStore) {
    const RvOutlookFolder topFolder(top, "me");
    EXPECT_TRUE(topFolder.isOutlookDataFile());
    EXPECT_EQ(topFolder.getDataFile(), top);

    const RvOutlookFolder deep(nested, "me");
    EXPECT_FALSE(deep.isOutlookDataFile());
    EXPECT_EQ(deep.getDataFile(), top);
    EXPECT_EQ(deep.getEntryID(), "E-work");
    EXPECT_EQ(deep.getStoreID(), "S-1");
    EXPECT_TRUE(deep.isEnabled());
    EXPECT_EQ(deep.toOutlookFolderID(), OutlookFolderID("E-work", "S-1"));
}

TEST_F(RvOutlookDescriptorsTest, DefaultFolderPrintsTheDefaultCalendarText) {
    EXPECT_EQ(RvOutlookFolder(calendar, true, "me").toString(), "Calendar (your default calendar)");
    EXPECT_EQ(RvOutlookFolder(calendar, false, "me").toString(), "Calendar");
}

// Equality looks at the entry id alone, case-sensitively; the store id and the default flag are
// ignored. A folder made from ids only has a null name and no data file.
TEST_F(RvOutlookDescriptorsTest, FoldersAreEqualByExactEntryIdOnly) {
    const RvOutlookFolder a("E-1", "S-1", false);
    EXPECT_TRUE(a.equals(RvOutlookFolder("E-1", "S-other", true)));
    EXPECT_FALSE(a.equals(RvOutlookFolder("e-1", "S-1", false)));
    const RvOutlookFolder fromIds("E-cal", "S-1", false);
    EXPECT_TRUE(fromIds.getName().isNull());
    EXPECT_FALSE(fromIds.getDataFile());
}

// The "(Default)" suffix appears only once a folder is added with the default flag set. The
// absolute path is the store path without its file name.
TEST_F(RvOutlookDescriptorsTest, DataFilePrintsDefaultWhenItHoldsTheDefaultFolder) {
    RvOutlookDataFile dataFile(top, "me");
    EXPECT_EQ(dataFile.toString(), "Personal Folders");
    dataFile.addOutlookFolder(RvOutlookFolder(nested, false, "me"));
    EXPECT_EQ(dataFile.toString(), "Personal Folders");
    dataFile.addOutlookFolder(RvOutlookFolder(calendar, true, "me"));
    EXPECT_EQ(dataFile.toString(), "Personal Folders (Default)");
    EXPECT_EQ(dataFile.getAbsolutePath(), QStringLiteral("C:\\Users\\me\\Mail"));
    EXPECT_FALSE(dataFile.isEnabled());
}

// Equal to its own top folder, to another data file with entry id E-top despite a different name
// and store, and to nested, which lies under top. Not equal to a folder built from ids only, or to
// the Calendar stub.
TEST_F(RvOutlookDescriptorsTest, DataFileEquality) {
    const RvOutlookDataFile dataFile(top, "me");
    EXPECT_TRUE(dataFile.equals(*top));
    EXPECT_TRUE(dataFile.equals(RvOutlookDataFile(std::make_shared<StubFolder>("x", "E-top", "S-9"), "o")));
    EXPECT_TRUE(dataFile.equals(RvOutlookFolder(nested, "me")));
    EXPECT_FALSE(dataFile.equals(RvOutlookFolder("E-cal", "S-1", false)));
    EXPECT_FALSE(dataFile.equals(*calendar));
    // A top folder without a store path leaves the path unset.
    EXPECT_FALSE(RvOutlookDataFile(std::make_shared<StubFolder>("x", "E", "S"), "o").getAbsolutePath());
}

// Each connector starts disabled and carries the folder name with its angle brackets escaped. It
// holds one OUTLOOK source with OWNER access, whose source equals the entry id. The second
// folder's profile gives way to the data file's own, while the first and third keep theirs.
TEST_F(RvOutlookDescriptorsTest, EachAddedFolderGetsADisabledConnectorWithOneOutlookSource) {
    RvOutlookDataFile dataFile(top, "Data file profile");
    dataFile.addOutlookFolder(RvOutlookFolder(calendar, true, "me (me@example.org)"));
    dataFile.addOutlookFolder(RvOutlookFolder(nested, false, "/o=Org/ou=Site/cn=Recipients/cn=me"));
    dataFile.addOutlookFolder(RvOutlookFolder(nested, false, "/O=Org/CN=me"));

    const auto& calendars = dataFile.getOutlookCalendars();
    ASSERT_EQ(calendars.size(), 3);
    const QStringList names{"Calendar", "Work &lt;team&gt;", "Work &lt;team&gt;"};
    const QStringList profiles{"me (me@example.org)", "Data file profile", "/O=Org/CN=me"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& c = calendars[i];
        EXPECT_FALSE(c->isEnabled());
        EXPECT_EQ(c->getName(), names[i]);
        ASSERT_EQ(c->getSyncSources().size(), 1);
        const auto& s = c->getSyncSources().first();
        EXPECT_EQ(s->getCalendarType(), CalendarType::OUTLOOK);
        EXPECT_EQ(s->getAccessLevel(), AccessLevel::OWNER);
        EXPECT_EQ(s->getName(), names[i]);
        // The entry matches the folder at the same index, so connectors follow the order in which
        // folders were added.
        EXPECT_EQ(s->getOutlookEntry(), dataFile.getOutlookFolders()[i].getEntryID());
        EXPECT_EQ(s->getSource(), s->getOutlookEntry());
        EXPECT_EQ(s->getOutlookStore(), "S-1");
        EXPECT_EQ(s->getProfile(), profiles[i]);
        EXPECT_FALSE(s->isGoogleDefaultCalendar());
    }
}

TEST_F(RvOutlookDescriptorsTest, SettingFoldersTwiceKeepsTheEarlierConnectors) {
    RvOutlookDataFile dataFile(top, "me");
    const QList<RvOutlookFolder> folders{RvOutlookFolder(calendar, "me"), RvOutlookFolder(nested, "me")};
    dataFile.setOutlookFolders(folders);
    dataFile.setOutlookFolders(folders);
    // The folder list is replaced, leaving 2 after both calls, while connectors pile up: 2 + 2 =
    // 4.
    EXPECT_EQ(dataFile.getOutlookFolders().size(), 2);
    EXPECT_EQ(dataFile.getOutlookCalendars().size(), 4);
}

} // namespace
