/*
 * Tests for the calendar table, where each row is a data file that expands into a checkable,
 * sorted list of its calendar folders. Folder is a small in-memory folder tree, and dataFile
 * builds one data file from a list of folder names. Page stands in for the owning page: it stores
 * the check mode the table sets and records each "valid" or "invalid" state it fires. The fixture
 * shows the table over two files, Personal (work, a taken Taken, Calendar) and Archive (Old), and
 * tick changes a box through the calendar list's model with CheckStateRole.
 */
#include "core/model/calendar/BrCalendar.h"
#include "core/util/OutlookFolder.h"
#include "core/util/RvOutlookDataFile.h"
#include "ui/core/utilities/component/OutlookCalendarTable.h"

#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

struct Folder : OutlookFolder {
    Folder(QString name, QString id, std::shared_ptr<OutlookFolder> parent = nullptr)
        : name_(std::move(name)), id_(std::move(id)), parent_(std::move(parent)) {}
    QString getName() const override { return name_; }
    // The store part is "store-" followed by the parent's entry id, or the folder's own id when it
    // has no parent.
    OutlookFolderID getFolderId() const override { return {id_, QStringLiteral("store-") + (parent_ ? parent_->getFolderId().getEntryId() : id_)}; }
    std::shared_ptr<OutlookFolder> getParentFolder() const override { return parent_; }
    std::optional<QString> getStorePath() const override { return std::nullopt; }
    QString name_, id_;
    std::shared_ptr<OutlookFolder> parent_;
};

// One data file with the given calendar folders; a name starting with "-" is a folder
// already taken by another connector.
std::shared_ptr<RvOutlookDataFile> dataFile(const QString& name, const QStringList& folders) {
    auto top = std::make_shared<Folder>(name, name + QStringLiteral("-top"));
    auto file = std::make_shared<RvOutlookDataFile>(top, QStringLiteral("Outlook"));
    QList<RvOutlookFolder> list;
    for (const QString& f : folders) {
        // A leading '-' is stripped from the name and the folder is created disabled.
        const bool taken = f.startsWith(QLatin1Char('-'));
        const QString folderName = taken ? f.mid(1) : f;
        // Folder ids are the file name, '/' and the folder name, so equal folder names in
        // different files stay distinct.
        RvOutlookFolder folder(std::make_shared<Folder>(folderName, name + QLatin1Char('/') + folderName, top),
                               QStringLiteral("Outlook"));
        folder.setEnabled(!taken);
        list.append(folder);
    }
    file->setOutlookFolders(list);
    return file;
}

struct Page : OutlookCalendarTable::Owner {
    OutlookCalendarTable::CheckMode mode = OutlookCalendarTable::CheckMode::MULTIPLE;
    QStringList events;
    OutlookCalendarTable::CheckMode checkMode() const override { return mode; }
    void setCheckMode(OutlookCalendarTable::CheckMode m) override { mode = m; }
    void fireEvent(const QString& state) override { events << state; }
};

QStringList shownNames(QTableView* list) {
    QStringList out;
    // Column 1 holds the folder name; column 0 is the check box that tick writes to.
    for (int r = 0; r < list->model()->rowCount(); ++r) out << list->model()->index(r, 1).data().toString();
    return out;
}

class OutlookCalendarTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        files = {dataFile(QStringLiteral("Personal"), {QStringLiteral("work"), QStringLiteral("-Taken"), QStringLiteral("Calendar")}),
                 dataFile(QStringLiteral("Archive"), {QStringLiteral("Old")})};
        table = std::make_unique<OutlookCalendarTable>(&page, files);
        table->resize(400, 400);
        table->show();
        // Waiting for exposure makes sure layout has run before rowStrip is clicked.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
    }
    void tick(int row, int calendar, bool on = true) {
        table->calendarList(row)->model()->setData(table->calendarList(row)->model()->index(calendar, 0),
                                                   on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    }

    Page page;
    OutlookCalendarTable::DataFiles files;
    std::unique_ptr<OutlookCalendarTable> table;
};

TEST_F(OutlookCalendarTableTest, ClickingADataFileOpensItsSortedCalendarsWithTakenFoldersStruckThrough) {
    EXPECT_EQ(table->rowCount(), 2);
    // Clicking a row's strip toggles it open, and opening also enables its data file. The sort
    // ignores case, so "work" comes after "Taken".
    QTest::mouseClick(table->rowStrip(0), Qt::LeftButton);
    ASSERT_TRUE(table->isExpanded(0));
    EXPECT_TRUE(files[0]->isEnabled());
    QTableView* list = table->calendarList(0);
    EXPECT_EQ(shownNames(list), (QStringList{QStringLiteral("Calendar"), QStringLiteral("Taken"), QStringLiteral("work")}));
    const QModelIndex takenBox = list->model()->index(1, 0);
    // The taken row, index 1 after sorting, has no user-checkable box and its name is struck out.
    EXPECT_FALSE(list->model()->flags(takenBox) & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(list->model()->index(1, 1).data(Qt::FontRole).value<QFont>().strikeOut());
    EXPECT_FALSE(list->model()->index(0, 1).data(Qt::FontRole).value<QFont>().strikeOut());
    // Ticking the taken row must leave its calendar disabled.
    tick(0, 1);
    EXPECT_FALSE(files[0]->getOutlookCalendars()[1]->isEnabled());
    QTest::mouseClick(table->rowStrip(0), Qt::LeftButton);
    EXPECT_FALSE(table->isExpanded(0));
}

TEST_F(OutlookCalendarTableTest, SingleModeKeepsOneTickAndTheLastUntickMakesThePageInvalid) {
    // setCheckBoxMode hands the mode to the owner through setCheckMode. In SINGLE mode, ticking
    // Old clears Calendar, so one calendar stays selected. Each tick fires "valid", and unticking
    // the last one fires "invalid".
    table->setCheckBoxMode(OutlookCalendarTable::CheckMode::SINGLE);
    EXPECT_EQ(page.mode, OutlookCalendarTable::CheckMode::SINGLE);
    table->expandCollapseAllRows(true);
    tick(0, 0);
    tick(1, 0);
    EXPECT_EQ(table->getSelectedCalendars().size(), 1);
    EXPECT_EQ(table->getSelectedCalendars().first()->getName(), QStringLiteral("Old"));
    tick(1, 0, false);
    EXPECT_FALSE(table->anyCalendarsSelected());
    EXPECT_EQ(page.events, (QStringList{QStringLiteral("valid"), QStringLiteral("valid"), QStringLiteral("invalid")}));
}

TEST_F(OutlookCalendarTableTest, SelectAllTicksOnlyFreeFoldersAndClearingCollapsesEverything) {
    // Selecting all opens every row and ticks only free folders, so Taken is skipped. The result
    // follows row order, then each list's sorted order.
    table->selectAllCalendars(true);
    EXPECT_TRUE(table->isExpanded(0));
    EXPECT_TRUE(table->isExpanded(1));
    QStringList ticked;
    for (const auto& c : table->getSelectedCalendars()) ticked << c->getName();
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("Calendar"), QStringLiteral("work"), QStringLiteral("Old")}));
    table->selectAllCalendars(false);
    EXPECT_FALSE(table->isExpanded(0));
    EXPECT_FALSE(table->isExpanded(1));
    EXPECT_FALSE(table->anyCalendarsSelected());
}

TEST_F(OutlookCalendarTableTest, SelectedDataFilesOnlyWhileARowIsOpen) {
    // A row marked selected is not reported while no row is open. After row 0 is expanded, the
    // result holds only the marked row 1, not the expanded row.
    table->setRowSelected(1, true);
    EXPECT_TRUE(table->getSelectedDataFiles().isEmpty());
    table->expandRow(0);
    EXPECT_EQ(table->getSelectedDataFiles(), OutlookCalendarTable::DataFiles{files[1]});
}

TEST_F(OutlookCalendarTableTest, RowsOfChosenCalendarsOpenAndTheFirstWhenNoneIsChosen) {
    // No calendar is chosen yet, so only the first row opens.
    table->expandRowsOfSelectedCalendars();
    EXPECT_TRUE(table->isExpanded(0));
    EXPECT_FALSE(table->isExpanded(1));

    table->expandCollapseAllRows(false);
    // Once Old is enabled through its data file, only that file's row opens and the first stays
    // shut.
    files[1]->getOutlookCalendars()[0]->setEnabled(true);
    table->expandRowsOfSelectedCalendars();
    EXPECT_FALSE(table->isExpanded(0));
    EXPECT_TRUE(table->isExpanded(1));
}

TEST(OutlookCalendarTableSortTest, NamesDifferingInCaseSortTogetherAndUnnamedFoldersLast) {
    // "beta" and "BETA" sort next to each other in their input order, and the unnamed folder sorts
    // last. The check at the end shows that this order is written back to the data file's own
    // folder list, where the empty name started second.
    auto file = dataFile(QStringLiteral("P"), {QStringLiteral("beta"), QString(), QStringLiteral("Alpha"), QStringLiteral("BETA")});
    Page page;
    OutlookCalendarTable table(&page, {file});
    table.expandRow(0);
    EXPECT_EQ(shownNames(table.calendarList(0)),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("BETA"), QString()}));
    QStringList folders;
    for (const auto& f : file->getOutlookFolders()) folders << f.getName();
    EXPECT_EQ(folders.last(), QString());
}

} // namespace
} // namespace brelvo
