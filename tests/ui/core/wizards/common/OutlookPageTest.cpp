/*
 * Tests OutlookPage, the wizard page that lists the folders of an Outlook data file as checkable
 * rows and hands the ticked folder back as wizard values. Each test builds the page on an
 * in-memory Outlook reached through OutlookServicePool, feeds it earlier choices with setValues,
 * and waits for the load to finish. It then reads or ticks rows through the fixture helpers rows
 * and tick, which work on the table's model. The index given to the page constructor decides the
 * suffix of the keys the page writes: 2 gives keys ending in ".2", and 0 gives bare keys.
 * ModalRunner and ScopedOptionPaneAnswerer answer the add-folder dialog and the error boxes in
 * place of a user.
 */
#include "ui/core/wizards/common/OutlookPage.h"

#include "core/model/calendar/SyncSource.h"
#include "core/source/outlook/InMemoryOutlook.h"
#include "core/source/outlook/OutlookServicePool.h"
#include "core/util/OutlookAccess.h"
#include "core/util/Platform.h"
#include "support/PageWizard.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"
#include "ui/core/ModalRunner.h"
#include "ui/core/dialogs/AddOutlookCalendarDialog.h"
#include "ui/core/utilities/component/OptionPaneAnswerer.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// An in-memory Outlook whose default data file holds "Calendar", "Team" and "Travel",
// reached through the shared pool on a system that counts as Windows.
class OutlookPageTest : public ::testing::Test {
protected:
    // The OS name is set first so that anything checking the platform sees Windows. Together with
    // the default Calendar folder, the two sub-folders give the three rows every test starts from,
    // listed in name order.
    void SetUp() override {
        Platform::setOsNameForTesting(QStringLiteral("Windows XP"));
        outlook = std::make_shared<InMemoryOutlook>();
        outlook->setCurrentUser({QStringLiteral("Jo Smith"), QStringLiteral("/o=Acme/ou=Admin/cn=Recipients/cn=jsmith")});
        team = outlook->defaultStore()->addSubFolder(QStringLiteral("Team"), ItemType::APPOINTMENT);
        travel = outlook->defaultStore()->addSubFolder(QStringLiteral("Travel"), ItemType::APPOINTMENT);
        connectOutlook(true);
    }
    // Resets the global hooks this fixture sets, so that a later test starts without the dialog
    // hook, the pool factory or the platform override.
    void TearDown() override {
        ModalRunner::resetForTesting();
        OutlookServicePool::resetForTesting();
        OutlookAccess::install(nullptr);
        Platform::resetForTesting();
    }
    // The factory ignores both string arguments and returns either the shared in-memory Outlook or
    // nullptr. Calling it again mid-test, even from inside the dialog hook, cuts Outlook off for
    // whatever the page asks for next.
    void connectOutlook(bool reachable) {
        OutlookServicePool::resetForTesting([this, reachable](const QString&, const QString&) {
            return reachable ? std::static_pointer_cast<Outlook>(outlook) : nullptr;
        });
        OutlookServicePool::install();
    }
    // Builds a connector with a single OUTLOOK source that addresses the folder by its entry id,
    // as another side of the wizard would hand it. The tests use it to make a folder already
    // taken.
    std::shared_ptr<BrCalendar> folderCalendar(const std::shared_ptr<InMemoryOutlookFolder>& folder) {
        auto source = std::make_shared<SyncSource>(folder->getName(), folder->getFolderId().getEntryId());
        source->setCalendarType(CalendarType::OUTLOOK);
        source->setAccessLevel(AccessLevel::OWNER);
        auto calendar = std::make_shared<BrCalendar>(folder->getName());
        calendar->getSyncSources().append(source);
        return calendar;
    }
    // The folders of the first data file as the table lists them, those that can be
    // ticked marked with "+", those ticked with "*".
    QStringList rows(OutlookPage& page) {
        // Returns an empty list when the page has no table, as it does when Outlook is
        // unreachable. In that case rows compares unequal instead of crashing.
        QStringList out;
        OutlookCalendarTable* table = page.calendarTable();
        if (!table) return out;
        // The first data file's list is only read after its row is expanded. Column 1 holds the
        // folder name and column 0 holds the checkbox, so "Travel+*" means checkable and checked,
        // and a bare "Team" means the page refused the folder.
        table->expandRow(0);
        QAbstractItemModel* model = table->calendarList(0)->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            QString row = model->index(r, 1).data().toString();
            if (model->flags(model->index(r, 0)) & Qt::ItemIsUserCheckable) row += QLatin1Char('+');
            if (model->index(r, 0).data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked) row += QLatin1Char('*');
            out << row;
        }
        return out;
    }
    // Ticks through the model's check-state role, as a click on the box would. A name that matches
    // no row ticks nothing. The ASSERT only leaves this helper, not the test.
    void tick(OutlookPage& page, const QString& name) {
        OutlookCalendarTable* table = page.calendarTable();
        ASSERT_NE(table, nullptr);
        table->expandRow(0);
        QAbstractItemModel* model = table->calendarList(0)->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 1).data().toString() == name) model->setData(model->index(r, 0), Qt::Checked, Qt::CheckStateRole);
    }
    // Yields an empty string for a null calendar or one with no sources, so a wrong result fails
    // the comparison instead of dereferencing nothing.
    static QString firstAddress(const std::shared_ptr<BrCalendar>& calendar) {
        return calendar && !calendar->getSyncSources().isEmpty() ? calendar->getSyncSources().first()->getSource() : QString();
    }

    test::StoreFixture store;
    std::shared_ptr<InMemoryOutlook> outlook;
    std::shared_ptr<InMemoryOutlookFolder> team;
    std::shared_ptr<InMemoryOutlookFolder> travel;
    test::RecordingPageListener events;
};

TEST_F(OutlookPageTest, FoldersOfStoredConnectorsAndOfTheOtherSideCannotBeTicked) {
    // Team is stored as an existing connector and Travel is handed over as the first side's
    // folder, so only Calendar stays checkable on this second side.
    test::WorkCalendar::save(store, QStringLiteral("Team"), team->getFolderId().getEntryId(), CalendarType::OUTLOOK, AccessLevel::OWNER);
    OutlookPage page(nullptr, 2);
    page.addPageListener(&events);
    page.setValues({{"nav.calendar_type", QStringLiteral("multisync")},
                    {"calendar.multisync.first_source", QVariant::fromValue(folderCalendar(travel))}});
    // The status is read before waiting, which shows that setValues starts the load in the
    // background.
    EXPECT_EQ(page.statusLabel()->text(), QStringLiteral("Loading your Outlook calendar information..."));
    ASSERT_TRUE(page.waitForLoadForTesting());
    EXPECT_EQ(rows(page), (QStringList{"Calendar+", "Team", "Travel"}));
    EXPECT_EQ(page.profileLabel()->text(), QStringLiteral("jsmith [Acme]"));
    EXPECT_TRUE(page.statusLabel()->text().isEmpty());
    EXPECT_FALSE(page.isPageValid()) << "nothing is ticked yet";

    // Cleared so that the only command recorded is the one caused by the tick.
    events.commands.clear();
    tick(page, QStringLiteral("Calendar"));
    EXPECT_TRUE(page.isPageValid());
    EXPECT_EQ(events.commands, QStringList{"PAGE_VALID"});
    const WizardValues values = page.getValues();
    // A page built with index 2 writes every key with the suffix ".2", and the multisync calendar
    // type maps to the properties type "outlook_multisync".
    EXPECT_EQ(values.value("nav.properties_type.2").toString(), QStringLiteral("outlook_multisync"));
    EXPECT_TRUE(values.value("nav.outlook.in_sync.2").toBool());
    EXPECT_EQ(values.value("outlook.profile.2").toString(), QStringLiteral("jsmith [Acme]"));
    EXPECT_EQ(values.value("outlook.access_type.2").value<AccessLevel>(), AccessLevel::OWNER);
    const auto folder = values.value("outlook.calendar.folder.2").value<std::shared_ptr<BrCalendar>>();
    EXPECT_EQ(firstAddress(folder), outlook->getDefaultFolder(FolderType::CALENDAR)->getFolderId().getEntryId());
    EXPECT_FALSE(values.contains("outlook.calendar_list.2")) << "a two-way side hands one folder";

    // getValues(-1) lists every key the page owns. This includes calendar_list and the colour
    // keys, even though the two-way values above carry only the single folder.
    QStringList owned = page.getValues(-1).keys();
    owned.sort();
    EXPECT_EQ(owned, (QStringList{"nav.outlook.in_sync.2", "nav.properties_type.2", "outlook.access_type.2", "outlook.calendar.folder.2",
                                  "outlook.calendar_list.2", "outlook.color.2", "outlook.colors.2", "outlook.ismultiple.2", "outlook.profile.2"}));
}

TEST_F(OutlookPageTest, OneWayKindHandsAListAndAReturnFindsTheFolderTickedAgain) {
    // Index 0 gives unsuffixed keys. For this one-way kind all three folders are free to tick.
    OutlookPage page(nullptr, 0);
    page.setValues({{"nav.calendar_type", QStringLiteral("outlook_thirtyboxes")}});
    ASSERT_TRUE(page.waitForLoadForTesting());
    EXPECT_EQ(rows(page), (QStringList{"Calendar+", "Team+", "Travel+"}));
    tick(page, QStringLiteral("Team"));
    tick(page, QStringLiteral("Travel"));
    // Ticking Travel after Team moves the single tick, so the list handed back holds only Travel.
    EXPECT_EQ(rows(page), (QStringList{"Calendar+", "Team+", "Travel+*"})) << "one folder per page in this program";
    const WizardValues values = page.getValues();
    EXPECT_EQ(values.value("nav.properties_type").toString(), QStringLiteral("outlook"));
    EXPECT_EQ(values.value("outlook.ismultiple").toString(), QStringLiteral("false"));
    EXPECT_FALSE(values.contains("nav.outlook.in_sync"));
    const auto list = values.value("outlook.calendar_list").value<WizardCalendarList>();
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(firstAddress(list.first()), travel->getFolderId().getEntryId());

    // Back and forth again: the wizard hands the earlier choice back.
    page.setValues({{"nav.calendar_type", QStringLiteral("outlook_thirtyboxes")}, {"outlook.calendar_list", values.value("outlook.calendar_list")}});
    EXPECT_FALSE(page.isPageValid()) << "invalid while loading";
    ASSERT_TRUE(page.waitForLoadForTesting());
    EXPECT_EQ(rows(page), (QStringList{"Calendar+", "Team+", "Travel+*"}));
    EXPECT_TRUE(page.isPageValid());
}

TEST_F(OutlookPageTest, WithoutOutlookThePageSaysSoAndStaysInvalid) {
    // Replaces the pool factory before the page exists, so the load finds no Outlook.
    connectOutlook(false);
    OutlookPage page(nullptr, 0);
    page.addPageListener(&events);
    page.setValues({});
    ASSERT_TRUE(page.waitForLoadForTesting());
    EXPECT_EQ(page.statusLabel()->text(), QStringLiteral("No Outlook calendars have been found."));
    EXPECT_EQ(page.calendarTable(), nullptr);
    EXPECT_FALSE(page.isPageValid());
    EXPECT_FALSE(events.commands.contains("PAGE_VALID"));
    // With no Outlook there is nothing to add a folder to, so the action opens no dialog.
    page.actionPerformed(QStringLiteral("NEW_OUTLOOK_CALENDAR"));
    EXPECT_EQ(page.addCalendarDialog(), nullptr) << "no folder can be made without Outlook";
}

TEST_F(OutlookPageTest, NewFolderIsCreatedAndTickedAndARefusalKeepsTheDialogOpen) {
    OutlookPage page(nullptr, 0);
    page.setValues({{"nav.calendar_type", QStringLiteral("outlook_google")}});
    ASSERT_TRUE(page.waitForLoadForTesting());
    tick(page, QStringLiteral("Team"));

    bool refuse = false;
    bool openAfterSave = false;
    // Every box is answered with button 0, and the answerer counts them, so a count of zero proves
    // no error box appeared.
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    // The hook runs the dialog synchronously inside actionPerformed. It types a padded name and
    // saves; the "Holidays" row shows the padding is trimmed. openAfterSave records whether the
    // page still holds the visible dialog after the save.
    ModalRunner::setForTesting([&](QDialog* d) {
        auto* dialog = qobject_cast<AddOutlookCalendarDialog*>(d);
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return 0;
        dialog->show();
        EXPECT_EQ(dialog->dataFileBox()->currentText(), QStringLiteral("Personal Folders (Default)"));
        QTest::keyClicks(dialog->nameField(), QStringLiteral(" Holidays "));
        // On the second round Outlook is cut off just before saving, so the create fails with an
        // "Outlook Error" box and the dialog stays open for another name.
        if (refuse) connectOutlook(false);
        QTest::mouseClick(dialog->saveButton(), Qt::LeftButton);
        openAfterSave = page.addCalendarDialog() == dialog && dialog->isVisible();
        return 0;
    });
    page.actionPerformed(QStringLiteral("NEW_OUTLOOK_CALENDAR"));
    ASSERT_TRUE(page.waitForLoadForTesting());
    // The new folder is listed in name order and takes the tick away from Team.
    EXPECT_EQ(rows(page), (QStringList{"Calendar+", "Holidays+*", "Team+", "Travel+"})) << "the new folder replaces the earlier tick";
    EXPECT_FALSE(openAfterSave);
    EXPECT_EQ(answers.count(), 0);

    refuse = true;
    page.actionPerformed(QStringLiteral("NEW_OUTLOOK_CALENDAR"));
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.last().title, QStringLiteral("Outlook Error"));
    EXPECT_TRUE(openAfterSave) << "the dialog stays for another name";
    EXPECT_EQ(rows(page), (QStringList{"Calendar+", "Holidays+*", "Team+", "Travel+"}));
}

} // namespace
} // namespace brelvo
