/*
 * Checks the dark look that BlackLookAndFeel installs. Widgets are rendered with grab() and single
 * pixels sampled, and palettes, fonts and CustomPainter's colours are read directly. The fixture
 * saves the application's palette and style name before installing and puts them back after,
 * clearing the style sheet and the look's own record, so each test starts from the platform look.
 * Sample builds one shown window with menus, a toolbar, a white content panel, a table, buttons
 * and a dock. Colour checks allow a tolerance because gradients and anti-aliasing move pixels a
 * few steps. The screenshot test writes files only when asked, and the start-up test sets the
 * platform name through Platform.
 */
#include "UI/theme/BlackLookAndFeel.h"
#include "UI/theme/CustomPainter.h"
#include "core/util/Platform.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/ContentPanel.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/TextFieldCharacterLimits.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvDialog.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/RvWizardController.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace brelvo {
namespace {

// Installs the program's look for one test and gives the platform's back afterwards.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedPalette_ = QApplication::palette();
        savedStyle_ = QApplication::style()->name();
        // ASSERT in SetUp stops the test before its body if installing fails.
        ASSERT_TRUE(BlackLookAndFeel().install(*qApp));
    }
    void TearDown() override {
        // Undoes the install step by step: style sheet, then the saved style by name, then the
        // palette, then the look's own record.
        qApp->setStyleSheet(QString());
        QApplication::setStyle(savedStyle_);
        QApplication::setPalette(savedPalette_);
        LookAndFeel::resetForTesting();
    }

    // Each channel is compared on its own, so a colour off by 5 in red and 5 in blue still passes
    // the default tolerance of 6; the failure message shows the actual colour.
    static void expectNear(const QColor& actual, const QColor& expected, int tolerance = 6) {
        EXPECT_NEAR(actual.red(), expected.red(), tolerance) << actual.name().toStdString();
        EXPECT_NEAR(actual.green(), expected.green(), tolerance) << actual.name().toStdString();
        EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << actual.name().toStdString();
    }

    // Scans the rectangle with inclusive bounds and returns true at the first pixel the predicate
    // accepts; an empty rectangle gives false.
    static bool hasColour(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& test) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (test(image.pixelColor(x, y))) return true;
        return false;
    }

private:
    QPalette savedPalette_;
    QString savedStyle_;
};

// A sample of the program's widgets in one window, as the windows use them.
struct Sample {
    // The window owns every widget below through parenting, so the raw pointers stay valid as long
    // as the Sample lives.
    QMainWindow window;
    QToolBar* toolbar = nullptr;
    QDockWidget* dock = nullptr;
    QWidget* panel = nullptr;
    QPushButton* button = nullptr;
    QPushButton* plain = nullptr;
    RvTextField* field = nullptr;
    LinkLabel* link = nullptr;
    QLabel* chromeLabel = nullptr;

    // The window is shown at the end so that layouts and the style are applied before a test grabs
    // it.
    Sample() {
        window.setWindowTitle(QStringLiteral("Brelvo Vuzivad"));
        QMenu* file = window.menuBar()->addMenu(QStringLiteral("File"));
        file->addAction(IconFactory(IconFactory::MENU_SYNCHRONIZE).getIcon(), QStringLiteral("Synchronize"));
        window.menuBar()->addMenu(QStringLiteral("Help"));
        toolbar = window.addToolBar(QStringLiteral("Main"));
        toolbar->setIconSize(QSize(32, 32));
        toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        toolbar->addAction(IconFactory(IconFactory::TOOLBAR_SYNC_32).getIcon(), QStringLiteral("Synchronize"));
        toolbar->addAction(IconFactory(IconFactory::TOOLBAR_NEW_ZOVADIVOR).getIcon(), QStringLiteral("New"));
        toolbar->addAction(IconFactory(IconFactory::TOOLBAR_PREFS_32).getIcon(), QStringLiteral("Preferences"));
        toolbar->addAction(IconFactory(IconFactory::TOOLBAR_HELP_32).getIcon(), QStringLiteral("Help"));

        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        chromeLabel = new QLabel(QStringLiteral("Connectors"));
        chromeLabel->setFont(RvFont(RvFont::H2).font());
        layout->addWidget(chromeLabel);
        panel = new QWidget;
        // The same ContentPanel call is applied to the dock's log label further down.
        ContentPanel::apply(panel);
        auto* grid = new QGridLayout(panel);
        auto* name = new QLabel(QStringLiteral("Name:"));
        name->setFont(RvFont(RvFont::Default).font());
        grid->addWidget(name, 0, 0);
        field = new RvTextField(20);
        field->setCharLimit(TextFieldCharacterLimits::CALENDAR_ALIAS);
        field->setText(QStringLiteral("Work calendar"));
        grid->addWidget(field, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Address:")), 1, 0);
        auto* address = new RvTextField(20);
        address->setText(QStringLiteral("https://hub.example/cal/work.ics"));
        grid->addWidget(address, 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("Notes:")), 2, 0);
        auto* notes = new RvTextArea(3, 20);
        notes->setText(QStringLiteral("Shared with the team.\nSynchronised every 30 minutes."));
        grid->addWidget(notes, 2, 1);
        grid->addWidget(new QCheckBox(QStringLiteral("Publish to Facebook")), 3, 1);
        link = new LinkLabel(QStringLiteral("How do I remove duplicates?"), IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), true);
        grid->addWidget(link, 4, 1);
        auto* sources = new QTableWidget(2, 2);
        sources->setHorizontalHeaderLabels({QStringLiteral("Source"), QStringLiteral("State")});
        sources->setItem(0, 0, new QTableWidgetItem(IconFactory(IconFactory::CALENDAR_GOOGLE_16).getIcon(), QStringLiteral("Google")));
        sources->setItem(0, 1, new QTableWidgetItem(QStringLiteral("Active")));
        sources->setItem(1, 0, new QTableWidgetItem(IconFactory(IconFactory::CALENDAR_OUTLOOK_16).getIcon(), QStringLiteral("Outlook")));
        sources->setItem(1, 1, new QTableWidgetItem(QStringLiteral("Active")));
        sources->horizontalHeader()->setStretchLastSection(true);
        sources->verticalHeader()->hide();
        // Capping the table at 90 pixels keeps the layout small enough for the window size set
        // below.
        sources->setMaximumHeight(90);
        grid->addWidget(sources, 5, 0, 1, 2);
        layout->addWidget(panel);
        auto* buttons = new QHBoxLayout;
        plain = new QPushButton(QStringLiteral("Today"));
        // The object name is what PlainButtonsTakeTheirStyleByComponentName expects to see copied
        // into the rvStyle property.
        plain->setObjectName(QStringLiteral("plainbutton"));
        buttons->addWidget(plain);
        buttons->addStretch(1);
        button = new QPushButton(QStringLiteral("Save"));
        buttons->addWidget(button);
        buttons->addWidget(new QPushButton(QStringLiteral("Cancel")));
        layout->addLayout(buttons);
        window.setCentralWidget(central);

        dock = new QDockWidget(QStringLiteral("Message Log"));
        auto* log = new QLabel(QStringLiteral("10:42 Synchronization finished"));
        log->setMargin(6);
        ContentPanel::apply(log);
        dock->setWidget(log);
        // With no dock features the title bar has no float or close buttons.
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        window.addDockWidget(Qt::BottomDockWidgetArea, dock);
        window.resize(520, 560);
        window.show();
    }
};

TEST_F(ThemeTest, ChromeIsDarkWithLightTextAndPanelsAreWhite) {
    Sample s;
    const QImage shot = s.window.grab().toImage();
    // A point 2 pixels in from the label's right edge on its top row shows the background behind
    // it, the window colour, not the text.
    const QPoint chrome = s.chromeLabel->mapTo(&s.window, QPoint(s.chromeLabel->width() - 2, 1));
    expectNear(shot.pixelColor(chrome), BlackLookAndFeel::windowColor(), 2);
    // 0xec is a lightness of 236, which is why the panel label check below rejects pixels from 200
    // to 250: text in this chrome colour would show up there.
    EXPECT_EQ(s.chromeLabel->palette().color(QPalette::WindowText), QColor(0xec, 0xec, 0xec));
    const QPoint panel = s.panel->mapTo(&s.window, QPoint(2, 2));
    expectNear(shot.pixelColor(panel), RvColors(RvColors::PANEL_BACKGROUND).color(), 1);
    auto* panelLabel = s.panel->findChild<QLabel*>();
    const QImage text = panelLabel->grab().toImage();
    EXPECT_TRUE(hasColour(text, text.rect(), [](const QColor& c) { return c.lightness() < 40; }))
        << "labels on a content panel are drawn in black";
    EXPECT_FALSE(hasColour(text, text.rect(), [](const QColor& c) { return c.lightness() > 200 && c.lightness() < 250; }));
    const QImage link = s.link->grab().toImage();
    // A pixel with red within 12 of 102 and red equal to blue marks the link's own grey, which the
    // panel's black text colour must not replace.
    EXPECT_TRUE(hasColour(link, link.rect(), [](const QColor& c) { return qAbs(c.red() - 102) < 12 && c.red() == c.blue(); }))
        << "a link keeps its own grey";
}

TEST_F(ThemeTest, CommandBarRunsFromWhiteToLightGreyAndDockTitlesFromDarkGrey) {
    Sample s;
    const QImage shot = s.window.grab().toImage();
    // The toolbar is a child of the window, so its geometry is already in the window's coordinates
    // and can index the screenshot directly.
    const QRect bar = s.toolbar->geometry();
    // Top row near white and bottom row near 210, each within 8, check that the bar's gradient
    // runs downward.
    expectNear(shot.pixelColor(bar.right() - 3, bar.top() + 1), QColor(255, 255, 255), 8);
    expectNear(shot.pixelColor(bar.right() - 3, bar.bottom() - 1), QColor(210, 210, 210), 8);
    const QPoint dockTop = s.dock->mapTo(&s.window, QPoint(s.dock->width() - 4, 1));
    expectNear(shot.pixelColor(dockTop), QColor(100, 100, 100), 8);
    const QPoint titleRow = s.dock->mapTo(&s.window, QPoint(0, 0));
    // A 60 by 14 area from 2 pixels inside the dock's top-left corner covers the start of the
    // title text.
    const QRect titleArea(titleRow.x() + 2, titleRow.y() + 2, 60, 14);
    EXPECT_TRUE(hasColour(shot, titleArea, [](const QColor& c) { return c.lightness() > 200; }))
        << "the dock title is drawn in white";
}

TEST_F(ThemeTest, MenusAreLightWithBlackText) {
    QMenu menu;
    menu.addAction(QStringLiteral("Synchronize"));
    QAction* off = menu.addAction(QStringLiteral("Disabled"));
    off->setEnabled(false);
    // The menu is never shown, so ensurePolished is what applies the style before the grab.
    menu.ensurePolished();
    const QImage shot = menu.grab().toImage();
    // A pixel 4 in from the right edge, halfway down, lies past the item text, so it shows the
    // menu's background.
    expectNear(shot.pixelColor(shot.width() - 4, shot.height() / 2), QColor(0xf4, 0xf4, 0xf4), 3);
    EXPECT_TRUE(hasColour(shot, QRect(20, 3, 60, 16), [](const QColor& c) { return c.lightness() < 60; }));
    EXPECT_EQ(menu.contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST_F(ThemeTest, PlainButtonsTakeTheirStyleByComponentName) {
    Sample s;
    EXPECT_EQ(s.plain->property("rvStyle").toString(), QStringLiteral("plainbutton"));
    EXPECT_EQ(s.plain->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(s.plain->font().pointSize(), 10);
    EXPECT_FALSE(s.plain->font().bold());
    // Without the object name the button gets no rvStyle property at all.
    EXPECT_FALSE(s.button->property("rvStyle").isValid());
}

TEST_F(ThemeTest, DockTitleColoursFollowTheInstalledLook) {
    CustomPainter& painter = CustomPainter::getInstance();
    // These are the values while the dark look is installed.
    EXPECT_EQ(painter.dockableTitleBg(), QColor(100, 100, 100));
    EXPECT_EQ(painter.getDockableTitleBackgroundLt(), QColor(130, 130, 130));
    EXPECT_EQ(painter.dockableTitleFg(), QColor(255, 255, 255));
    EXPECT_EQ(painter.getBackgroundDk(), QColor(230, 230, 230));
    // The same singleton answers with other colours after the reset, so it reads them from the
    // installed look at each call rather than fixing them on first use.
    LookAndFeel::resetForTesting();
    EXPECT_EQ(CustomPainter::getInstance().dockableTitleBg(), QColor(0, 133, 235));
    EXPECT_EQ(CustomPainter::getInstance().getDockableTitleBackgroundLt(), QColor(30, 163, 255));
}

TEST(CustomPainterTest, VerticalCommandBarRunsLeftToRightWithAnEdgeLine) {
    QImage image(40, 20, QImage::Format_ARGB32);
    // Black fill makes any pixel the painter leaves alone easy to tell from the light gradient.
    image.fill(Qt::black);
    QPainter p(&image);
    CustomPainter::getInstance().paintCommandBarBackground(p, QRect(0, 0, 40, 20), Qt::Vertical);
    p.end();
    // A vertical bar runs left to right: x = 0 is above 245 and x = 38 is near 211.
    EXPECT_GT(image.pixelColor(0, 10).red(), 245);
    EXPECT_NEAR(image.pixelColor(38, 10).red(), 211, 3);
    EXPECT_EQ(image.pixelColor(39, 10), QColor(100, 100, 100));
    // The edge line is at x = 39 on row 10 but not on row 1, so it stops short of the top.
    EXPECT_NE(image.pixelColor(39, 1), QColor(100, 100, 100));
}

// Writes a screenshot of the sample under the program's look when BV_SCREENSHOT_DIR
// names a folder, for a person to look at.
// A page of a wizard on the dark dialog: its own labels are dark on white, and a label
// that colours itself (an error note) keeps its colour.
class SamplePage : public RvWizardPanel {
public:
    SamplePage() {
        auto* layout = new QVBoxLayout(this);
        plain = new QLabel(QStringLiteral("This wizard will help you"), this);
        rich = new QLabel(QStringLiteral("<html>Click <b>Next</b> to begin.</html>"), this);
        box = new QCheckBox(QStringLiteral("Synchronize now"), this);
        // The note stays out of the first grab; the test shows it explicitly before checking its
        // red.
        note = createOfflineNote(QStringLiteral("You are offline"));
        for (QWidget* w : {static_cast<QWidget*>(plain), static_cast<QWidget*>(rich), static_cast<QWidget*>(box), static_cast<QWidget*>(note)})
            layout->addWidget(w);
    }
    // The page holds no values and is always valid, so the wizard has nothing to check before
    // showing it.
    WizardValues getValues() override { return {}; }
    bool isPageValid() override { return true; }
    void setValues(const WizardValues&) override {}
    QLabel* plain = nullptr;
    QLabel* rich = nullptr;
    QCheckBox* box = nullptr;
    QLabel* note = nullptr;
};

class SampleWizard : public RvWizardController {
public:
    // A single page serves as both the page list and the content panel.
    explicit SampleWizard(RvWizardPanel* page) {
        setPageList({page});
        setContentPanel(page);
    }
};

TEST_F(ThemeTest, WizardPageTextIsDarkOnWhiteAndAColouredNoteKeepsItsColour) {
    auto* page = new SamplePage;
    SampleWizard wizard(page);
    wizard.setVisible(true);
    QApplication::processEvents();
    const auto dark = [](const QColor& c) { return c.lightness() < 60; };
    // Red over 180 with green and blue under 90 marks the error colour; dark means lightness under
    // 60.
    const auto red = [](const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; };
    // Read from the page's own picture: a widget grabbed alone has no white behind it.
    const QImage shot = page->grab().toImage();
    for (QWidget* w : {static_cast<QWidget*>(page->plain), static_cast<QWidget*>(page->rich), static_cast<QWidget*>(page->box)}) {
        const QRect area(w->mapTo(page, QPoint(0, 0)), w->size());
        // Each widget's area is mapped into the page's coordinates to index the page's picture.
        EXPECT_TRUE(hasColour(shot, area, dark)) << w->metaObject()->className();
    }
    page->note->show();
    const QImage withNote = page->grab().toImage();
    EXPECT_TRUE(hasColour(withNote, QRect(page->note->mapTo(page, QPoint(0, 0)), page->note->size()), red));
    // Hides the wizard before it is destroyed at the end of the test.
    wizard.setVisible(false);
}

// A content panel of its own class (as the pages are) straight on a dark dialog is painted
// white: the style sheet turns its palette fill off.
TEST_F(ThemeTest, ContentPanelOfItsOwnClassIsWhiteOnTheDarkDialog) {
    RvDialog dialog(nullptr, QStringLiteral("Preferences"), false);
    auto* page = new SamplePage;
    page->setFixedSize(220, 120);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addWidget(page);
    dialog.show();
    QApplication::processEvents();
    const QImage shot = dialog.grab().toImage();
    // The page is 220 by 120 inside 20-pixel margins; 3 pixels in from its bottom-right corner
    // lies inside the page, and (5, 5) lies in the dialog's margin.
    expectNear(shot.pixelColor(page->geometry().bottomRight() - QPoint(3, 3)), RvColors(RvColors::PANEL_BACKGROUND).color(), 1);
    expectNear(shot.pixelColor(5, 5), BlackLookAndFeel::windowColor(), 2);
}

TEST_F(ThemeTest, WritesSampleScreenshotOnRequest) {
    const QString dir = qEnvironmentVariable("BV_SCREENSHOT_DIR");
    // Without the variable the test is skipped, so ordinary runs write nothing.
    if (dir.isEmpty()) GTEST_SKIP() << "BV_SCREENSHOT_DIR not set";
    Sample s;
    ASSERT_TRUE(s.window.grab().save(dir + QStringLiteral("/theme-sample.png")));
    RvDialog dialog(&s.window, QStringLiteral("Delete connector"), false);
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(QStringLiteral("Delete the connector \"Work\"?"));
    heading->setFont(RvFont(RvFont::H1).font());
    layout->addWidget(heading);
    auto* body = new QLabel(QStringLiteral("Its events stay in the outside calendars."));
    body->setFont(RvFont(RvFont::DefaultSmaller).font());
    layout->addWidget(body);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(new QPushButton(QStringLiteral("Delete")));
    row->addWidget(new QPushButton(QStringLiteral("Cancel")));
    layout->addLayout(row);
    dialog.show();
    ASSERT_TRUE(dialog.grab().save(dir + QStringLiteral("/theme-dialog.png")));
    QMenu menu;
    menu.addAction(IconFactory(IconFactory::MENU_SYNCHRONIZE).getIcon(), QStringLiteral("Synchronize"));
    menu.addAction(IconFactory(IconFactory::MENU_PREFERENCES).getIcon(), QStringLiteral("Preferences"));
    menu.addSeparator();
    menu.addAction(QStringLiteral("Exit"))->setEnabled(false);
    menu.ensurePolished();
    // adjustSize gives the unshown menu a size fitted to its actions before it is grabbed.
    menu.adjustSize();
    ASSERT_TRUE(menu.grab().save(dir + QStringLiteral("/theme-menu.png")));
}

// The start-up step installs the dark look except on Mac OS, and the font catalogue
// keeps the size of the plain look, not one the style sheet would give.
TEST(BlackLookAndFeelStartUpTest, InstallsTheDarkLookExceptOnMacAndKeepsThePlainFontBase) {
    struct Case {
        const char* os;
        bool installed;
    } cases[] = {{"Windows XP", true}, {"Linux", true}, {"Mac OS X", false}};
    const QPalette savedPalette = QApplication::palette();
    const QString savedStyle = QApplication::style()->name();
    const QFont savedFont = QApplication::font();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.os);
        Platform::setOsNameForTesting(QString::fromLatin1(c.os));
        // Fonts and the look are reset before each case so the plain size is measured under no
        // installed look.
        RvFont::resetForTesting();
        LookAndFeel::resetForTesting();
        // A fresh label's point size under the plain look is the base the font catalogue must keep
        // after installing.
        const int plainSize = QLabel().font().pointSize();
        EXPECT_EQ(BlackLookAndFeel::installAtStartUp(*qApp), c.installed);
        EXPECT_EQ(LookAndFeel::installedID(), c.installed ? QString::fromLatin1(BlackLookAndFeel::ID) : QString());
        EXPECT_EQ(RvFont(RvFont::Default).standardFont().pointSize(), plainSize);
        if (c.installed) EXPECT_EQ(QApplication::palette().color(QPalette::Window), BlackLookAndFeel::windowColor());
        // Put back inside the loop so that the next case measures its plain size from the platform
        // look again.
        qApp->setStyleSheet(QString());
        QApplication::setStyle(savedStyle);
        QApplication::setPalette(savedPalette);
        QApplication::setFont(savedFont);
    }
    // Platform, fonts and the look are reset after the loop because this test has no fixture to do
    // it.
    Platform::resetForTesting();
    RvFont::resetForTesting();
    LookAndFeel::resetForTesting();
}

} // namespace
} // namespace brelvo
