/*
 * Drives the iCal page, which takes a file path or web address, checks it in the background and
 * moves the wizard on once the check passes. Most tests use a bare page with a
 * RecordingPageListener, calling getValues(1) to start the check, waitForCheckForTesting to wait
 * for it and shownMessage to read the outcome; ICalWizard puts the page into a two-page
 * RvWizardController to test the NEXT button itself. Calendar files are written into a temporary
 * directory, stored sources come from WorkCalendar, and the file chooser can be replaced by a
 * lambda.
 */
#include "ui/core/wizards/common/ICalPage.h"

#include "core/source/ical/ICalTransformation.h"
#include "core/util/Endpoints.h"
#include "support/PageWizard.h"
#include "support/StoreFixture.h"
#include "support/WorkCalendar.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/RvWizardController.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// A page that is always valid and hands on nothing, giving ICalWizard a page to move to.
class AfterPage : public RvWizardPanel {
public:
    WizardValues getValues() override { return {}; }
    bool isPageValid() override { return true; }
    void setValues(const WizardValues&) override {}
};

class ICalWizard : public RvWizardController {
public:
    // Marks the iCal page first, links it forward to AfterPage, gives it the controller's values
    // and shows it as the content before making the wizard visible.
    ICalWizard() {
        page->setIsFirstPage(true);
        addNavigationProperty(PageNavigationProperty(page, after));
        page->setValues(values_);
        setContentPanel(page);
        setPageList({page, after});
        setVisible(true);
    }
    ICalPage* page = new ICalPage;
    AfterPage* after = new AfterPage;
};

class ICalPageTest : public ::testing::Test {
public:
    void SetUp() override {
        ICalTransformation::installAddressCheck();
        // The web and webcal cases below expect NOT_ONLINE with the probe aimed at this local
        // address.
        Endpoints::setForTesting(QStringLiteral("online.probe"), QStringLiteral("http://127.0.0.1:1/"));
        page.addPageListener(&events);
        page.setValues({});
        // The events sent while entering the page are dropped, so each test sees only the ones it
        // causes.
        events.commands.clear();
    }
    void TearDown() override {
        // Waits out any check still running before the page member is destroyed, then undoes the
        // chooser and endpoint overrides.
        page.waitForCheckForTesting();
        ICalPage::setFileChooserForTesting(nullptr);
        Endpoints::resetForTesting();
    }
    // Writes content to a file in the temporary directory and returns its path.
    QString writeFile(const QString& name, const QByteArray& content) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return path;
    }
    // The smallest calendar the tests need: an empty VCALENDAR with CRLF line ends.
    QString calendarFile(const QString& name) {
        return writeFile(name, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nEND:VCALENDAR\r\n");
    }
    void type(const QString& text) {
        page.urlField()->clear();
        QTest::keyClicks(page.urlField(), text);
    }

    test::StoreFixture store;
    QTemporaryDir dir;
    ICalPage page;
    test::RecordingPageListener events;
};

TEST_F(ICalPageTest, TypingEnablesNextUnlessOnlyBlanksRemain) {
    // Worked example: two blanks give PAGE_INVALID and no message; " a b " has letters, so it is
    // valid despite its blanks.
    type(QStringLiteral("  "));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_INVALID"));
    EXPECT_EQ(page.shownMessage(), ICalPage::CLEAR);
    type(QStringLiteral(" a b "));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_VALID"));
}

TEST_F(ICalPageTest, LocalCalendarFileIsCheckedAndMovesTheWizardOn) {
    const QString path = calendarFile(QStringLiteral("team.ics"));
    type(path);
    // Asking for the values going forward starts the check, which shows VALIDATING and locks the
    // field until it ends.
    page.getValues(1);
    EXPECT_EQ(page.shownMessage(), ICalPage::VALIDATING);
    EXPECT_FALSE(page.urlField()->isEnabled());
    ASSERT_TRUE(page.waitForCheckForTesting());
    EXPECT_TRUE(page.isPageValid());
    // A passing check sends NEXT_PAGE itself.
    EXPECT_EQ(events.commands.last(), QStringLiteral("NEXT_PAGE"));
    const auto values = page.getValues(1);
    EXPECT_EQ(values.value("ical.url").toString(), path);
    EXPECT_EQ(values.value("nav.properties_type").toString(), QStringLiteral("ical"));
    // ical.source holds the checked form of the path as validateURL gives it, while ical.url keeps
    // the path as typed.
    EXPECT_EQ(values.value("ical.source").toString(), ICalTransformation::validateURL(path).value_or(QString()));
    // A kept address starts no second check.
    EXPECT_TRUE(page.urlField()->isEnabled() == false);
    EXPECT_TRUE(page.waitForCheckForTesting(0));
}

TEST_F(ICalPageTest, FailedChecksLeaveThePageInvalidWithTheirMessage) {
    struct Case {
        const char* name;
        std::function<QString(ICalPageTest&)> address;
        ICalPage::Message message;
    };
    const Case cases[] = {
        {"not a calendar", [](ICalPageTest& t) { return t.writeFile("notes.ics", "hello\r\n"); }, ICalPage::ERROR_CAL_NOT_FOUND},
        {"missing file", [](ICalPageTest& t) { return t.dir.filePath("absent.ics"); }, ICalPage::ERROR_CAL_NOT_FOUND},
        {"web address offline", [](ICalPageTest&) { return QStringLiteral("http://calendar.example/feed.ics"); }, ICalPage::NOT_ONLINE},
        {"webcal address offline", [](ICalPageTest&) { return QStringLiteral("webcal://calendar.example/feed.ics"); }, ICalPage::NOT_ONLINE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset before each case, so a failure left by the previous case cannot change the next.
        page.setValues({});
        events.commands.clear();
        type(c.address(*this));
        page.getValues(1);
        ASSERT_TRUE(page.waitForCheckForTesting());
        EXPECT_FALSE(page.isPageValid());
        EXPECT_EQ(page.shownMessage(), c.message);
        // After a failure the field is editable again and NEXT_PAGE is never sent.
        EXPECT_TRUE(page.urlField()->isEnabled());
        EXPECT_FALSE(events.commands.contains(QStringLiteral("NEXT_PAGE")));
    }
}

TEST_F(ICalPageTest, AddressOfAStoredSourceIsReportedAsDuplicate) {
    const QString path = calendarFile(QStringLiteral("stored.ics"));
    const auto address = ICalTransformation::validateURL(path);
    ASSERT_TRUE(address);
    // The source is stored under the checked form of the path, the same form ical.source takes.
    test::WorkCalendar::save(store, QStringLiteral("Stored"), *address, CalendarType::ICAL, AccessLevel::READ);
    type(path);
    page.getValues(1);
    ASSERT_TRUE(page.waitForCheckForTesting());
    EXPECT_FALSE(page.isPageValid());
    EXPECT_EQ(page.shownMessage(), ICalPage::ERROR_CAL_EXIST);
    EXPECT_EQ(page.statusLabel()->text(), QStringLiteral("A sync source in Brelvo exists with this URL."));
    // A duplicate hands on no source.
    EXPECT_FALSE(page.getValues(1).contains("ical.source"));
}

TEST_F(ICalPageTest, BackRemovesTheThreeKeysAndSidePagesSuffixThem) {
    // The default page reports its three keys bare with an empty url; the page built with 2
    // reports them with a ".2" suffix.
    const auto owned = page.getValues(0);
    EXPECT_EQ(owned.value("ical.url").toString(), QString());
    for (const char* key : {"ical.url", "nav.properties_type", "ical.is_local"}) EXPECT_TRUE(owned.contains(key)) << key;
    ICalPage side(2);
    const auto sideOwned = side.getValues(-1);
    for (const char* key : {"ical.url.2", "nav.properties_type.2", "ical.is_local.2"}) EXPECT_TRUE(sideOwned.contains(key)) << key;
}

TEST_F(ICalPageTest, EnteringThePageRefillsTheFieldAndResetsTheCheck) {
    // Entering with a url refills the field and sends PAGE_VALID; entering with none sends
    // PAGE_INVALID and leaves the page invalid.
    page.setValues({{"ical.url", QStringLiteral("/tmp/x.ics")}});
    EXPECT_EQ(page.urlField()->text(), QStringLiteral("/tmp/x.ics"));
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_VALID"));
    page.setValues({});
    EXPECT_EQ(events.commands.last(), QStringLiteral("PAGE_INVALID"));
    EXPECT_FALSE(page.isPageValid());
}

TEST_F(ICalPageTest, FileBrowserPicksTheFileAndChecksIt) {
    const QString path = calendarFile(QStringLiteral("picked.ics"));
    // The chooser is replaced by a lambda returning the file, so the click fills the field and
    // starts the check without a dialog.
    ICalPage::setFileChooserForTesting([path] { return path; });
    QTest::mouseClick(page.browseButton(), Qt::LeftButton);
    EXPECT_EQ(page.urlField()->text(), path);
    ASSERT_TRUE(page.waitForCheckForTesting());
    EXPECT_TRUE(page.isPageValid());
    // A picked file is recorded as local, with the string "TRUE".
    EXPECT_EQ(page.getValues(1).value("ical.is_local").toString(), QStringLiteral("TRUE"));

    page.setValues({});
    // An empty pick leaves the field as setValues left it, empty.
    ICalPage::setFileChooserForTesting([] { return QString(); });
    QTest::mouseClick(page.browseButton(), Qt::LeftButton);
    EXPECT_TRUE(page.urlField()->text().isEmpty());
}

TEST(ICalFilterTest, AcceptsFoldersAndIcsFilesInAnyCase) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        bool accepted;
    };
    // Worked examples: a.ics, A.ICS and b.Ics pass; a bare "ics", a name that is only ".ics", a
    // trailing dot and another extension fail; a folder passes.
    const Case cases[] = {{"a.ics", true}, {"A.ICS", true}, {"b.Ics", true}, {"ics", false},
                          {".ics", false}, {"c.ics.", false}, {"d.txt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each name is created as an empty file first, so accept is given a file that exists.
        QFile f(dir.filePath(QString::fromLatin1(c.name)));
        f.open(QIODevice::WriteOnly);
        f.close();
        EXPECT_EQ(ICalPage::ICalFilter::accept(QFileInfo(f.fileName())), c.accepted);
    }
    EXPECT_TRUE(ICalPage::ICalFilter::accept(QFileInfo(dir.path())));
    EXPECT_EQ(ICalPage::ICalFilter::getDescription(), QStringLiteral("iCal Files Only"));
}

TEST_F(ICalPageTest, InAWizardNextWaitsForTheCheckAndThenMovesOn) {
    ICalWizard wizard;
    const QString path = calendarFile(QStringLiteral("wizard.ics"));
    QTest::keyClicks(wizard.page->urlField(), path);
    // Typing enables NEXT before any check has run.
    EXPECT_TRUE(wizard.nextButton()->isEnabled());
    // Clicking NEXT keeps the wizard on the page and disables NEXT until the check ends, then the
    // wizard moves to AfterPage.
    QTest::mouseClick(wizard.nextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.getCurrentPage(), wizard.page);
    EXPECT_FALSE(wizard.nextButton()->isEnabled());
    ASSERT_TRUE(wizard.page->waitForCheckForTesting());
    EXPECT_EQ(wizard.getCurrentPage(), wizard.after);
    EXPECT_EQ(wizard.getValues().value("ical.url").toString(), path);
    wizard.setVisible(false);
}

} // namespace
} // namespace brelvo
