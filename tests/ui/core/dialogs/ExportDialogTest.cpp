/*
 * Tests the export dialog against two stored calendars, "Work/Home" and "Family", each holding one
 * Dinner event. The list lets only one calendar be checked at a time, and Export is enabled only
 * while one is checked. Export runs a file chooser, which the tests replace through
 * setChooserRunForTesting so it returns a chosen path. The file is then written on a worker thread
 * named EXPORTER_THREAD, and the result is reported through a message box that a scripted answerer
 * records. A success closes the dialog; a failure leaves it open for another try, and a declined
 * chooser starts no worker. The file-name encoding and the chooser's file filter are tested
 * directly.
 */
#include "ui/core/dialogs/ExportDialog.h"

#include "core/business/BCalendar.h"
#include "core/business/BEvent.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/event/Event.h"
#include "support/CipherSettings.h"
#include "support/StoreFixture.h"
#include "support/TimedEvent.h"
#include "ui/core/dialogs/FileChooserDialog.h"
#include "ui/core/utilities/component/OptionPaneAnswerer.h"

#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

class ExportDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The slash in "Work/Home" is there so the proposed file name has to be encoded.
        for (const char* name : {"Work/Home", "Family"}) {
            auto calendar = std::make_shared<BrCalendar>(QString::fromLatin1(name));
            BCalendar::getInstance().saveCalendar(calendar);
            BEvent::getInstance().saveEvent(test::timedEvent(QStringLiteral("Dinner"), QDateTime(QDate(2026, 3, 12), QTime(19, 0), QTimeZone::utc()),
                                                             QDateTime(QDate(2026, 3, 12), QTime(21, 0), QTimeZone::utc()), calendar));
        }
    }
    // Clears the chooser hook so later tests run the real chooser again.
    void TearDown() override { ExportDialog::setChooserRunForTesting({}); }

    // Checks the row of that name.
    static void check(ExportDialog& dialog, const QString& name, bool on = true) {
        const auto rows = dialog.calendarList()->findItems(name, Qt::MatchExactly);
        // A void helper, so ASSERT can stop the test when the row is missing or duplicated.
        ASSERT_EQ(rows.size(), 1);
        rows.first()->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    static QStringList checkedRows(ExportDialog& dialog) {
        QStringList names;
        for (int i = 0; i < dialog.calendarList()->count(); ++i)
            if (dialog.calendarList()->item(i)->checkState() == Qt::Checked) names << dialog.calendarList()->item(i)->text();
        return names;
    }
    // Approves the chooser with `path` and remembers what it proposed.
    void approve(const QString& path) {
        // Instead of showing the chooser, the hook records the first file it proposes and reports
        // approval with the given path.
        ExportDialog::setChooserRunForTesting([this, path](FileChooserDialog& chooser) {
            proposed = chooser.selectedFiles().value(0);
            return std::make_pair(true, path);
        });
    }
    // The QPointer becomes null if the thread object is deleted, so a deleted worker also counts
    // as finished. The wait is capped at 10 seconds.
    static void waitForWorker(ExportDialog& dialog) {
        QPointer<QThread> worker = dialog.worker();
        ASSERT_NE(worker, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !worker || worker->isFinished(); }, 10000));
        // The short wait lets the event loop handle the dialog's follow-up, such as the message
        // box checked next.
        QTest::qWait(50);
    }

    test::CipherSettings cipher;
    test::StoreFixture store;
    QTemporaryDir dir;
    QString proposed;
};

TEST_F(ExportDialogTest, FileNamesAndTheChoosersFilter) {
    // Both forward and back slashes become dashes.
    EXPECT_EQ(ExportDialog::encode(QStringLiteral("Work/Home")), QStringLiteral("Work-Home"));
    EXPECT_EQ(ExportDialog::encode(QStringLiteral("A\\B/C")), QStringLiteral("A-B-C"));
    struct Case {
        const char* name;
        bool listed;
    } cases[] = {{"x.ics", true}, {"X.ICS", true}, {".ics", false}, {"x.", false}, {"x.ics.bak", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ExportDialog::CalendarFileFilter::accept(QFileInfo(dir.filePath(QString::fromLatin1(c.name)))), c.listed);
    }
    // Folders are always accepted, so the chooser can move through them.
    EXPECT_TRUE(ExportDialog::CalendarFileFilter::accept(QFileInfo(dir.path())));
}

TEST_F(ExportDialogTest, OneCalendarAtATimeEnablesExport) {
    ExportDialog dialog;
    EXPECT_EQ(dialog.calendarList()->count(), 2);
    EXPECT_FALSE(dialog.exportButton()->isEnabled());
    check(dialog, QStringLiteral("Family"));
    EXPECT_TRUE(dialog.exportButton()->isEnabled());
    // Checking a second row unchecks the first, so only one calendar is ever checked.
    check(dialog, QStringLiteral("Work/Home"));
    EXPECT_EQ(checkedRows(dialog), QStringList({"Work/Home"}));
    ASSERT_TRUE(dialog.getSelectedCalendar());
    EXPECT_EQ(dialog.getSelectedCalendar()->getName(), QStringLiteral("Work/Home"));
    check(dialog, QStringLiteral("Work/Home"), false);
    EXPECT_FALSE(dialog.exportButton()->isEnabled());
    // With nothing checked, no calendar is selected.
    EXPECT_FALSE(dialog.getSelectedCalendar());
}

TEST_F(ExportDialogTest, ApprovedFileIsWrittenOnTheWorkerAndTheDialogCloses) {
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    ExportDialog dialog;
    dialog.show();
    check(dialog, QStringLiteral("Work/Home"));
    const QString path = dir.filePath(QStringLiteral("work.ics"));
    approve(path);
    QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
    // The proposed name is the encoded calendar name, with no extension added.
    EXPECT_EQ(QFileInfo(proposed).fileName(), QStringLiteral("Work-Home"));
    EXPECT_EQ(dialog.worker()->objectName(), QStringLiteral("EXPORTER_THREAD"));
    waitForWorker(dialog);

    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("SUMMARY:Dinner")));
    ASSERT_EQ(answers.count(), 1);
    // The success message names the calendar in its original form, with the slash.
    EXPECT_TRUE(answers.last().message.contains(QStringLiteral("Work/Home")));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ExportDialogTest, FailedWriteIsReportedAndTheDialogStaysForAnotherTry) {
    ScopedOptionPaneAnswerer answers([](const OptionBoxRequest&) { return OptionBoxAnswer::button(0); });
    ExportDialog dialog;
    dialog.show();
    check(dialog, QStringLiteral("Family"));
    // The folder does not exist, so the write fails on the worker.
    approve(dir.filePath(QStringLiteral("no/such/folder/family.ics")));
    QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
    waitForWorker(dialog);
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.last().messageType, 2);
    EXPECT_TRUE(answers.last().message.contains(QStringLiteral("Family")));
    EXPECT_TRUE(dialog.isVisible());
    // Export is enabled again after the failure, so the user can retry.
    EXPECT_TRUE(dialog.exportButton()->isEnabled());

    // Declining the chooser starts nothing.
    ExportDialog::setChooserRunForTesting([](FileChooserDialog&) { return std::make_pair(false, QString()); });
    // Compared by pointer to show that no new worker thread was created.
    QThread* before = dialog.worker();
    QTest::mouseClick(dialog.exportButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.worker(), before);
    QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace brelvo
