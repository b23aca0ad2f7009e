/*
 * Builds the program's main window: a fixed header strip with a clickable logo and a sharing link,
 * two titled frames stacked in a vertical splitter, a toolbar of plain and split buttons, and a
 * status bar. Every button, menu item and window key becomes a commandTriggered signal that
 * carries a command name and its source; the view acts on none of these commands itself. Callers
 * fill the two frames later through setCalendarView and setMessageView, which replace whatever the
 * frame held. Closing the window is refused here and reported as windowClosing, so whoever listens
 * decides what a close means.
 */
#include "UI/ZovadivUIView.h"

#include "UI/theme/CustomPainter.h"

#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "core/business/BConfiguration.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/UrlOpener.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvBalloonTip.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace brelvo {

namespace {

// Looks up the user-visible text for a Latin-1 key in the locale strings of BConfiguration; every
// label, tooltip and mnemonic below goes through it.
QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// The header logo: a hand over it, and a click opens the product's home page.
class LogoLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Opens the page on any mouse release inside the label, whatever the button and with no check
    // for a matching press.
    void mouseReleaseEvent(QMouseEvent*) override { UrlOpener::open(URLFactory(URLFactory::APP_HOME).getURL()); }
};

// A frame's title bar, painted as the installed look paints docking title bars.
class FrameTitle : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Only the title bar background is painted here; the icon and title labels of frame() are
    // drawn on top of it as child widgets.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        CustomPainter::getInstance().paintDockableFrameTitlePane(painter, rect(), Qt::Horizontal);
    }
};

} // namespace

// The busy and idle icons must be loaded before buildStatusBar runs, because it calls
// setStatusBusy(false), which reads idleIcon_.
ZovadivUIView::ZovadivUIView() {
    busyIcon_ = IconFactory(IconFactory::LOADING_ICON).getIcon();
    idleIcon_ = IconFactory(IconFactory::LOADING_IDLE_ICON).getIcon();
    setObjectName(QStringLiteral("ZovadivUIView"));
    setWindowTitle(text("application.title"));
    setWindowIcon(IconFactory(IconFactory::ZOVADIV_APP).getIcon());
    // In Qt style sheets a namespaced class is written with "--" for "::", so this selector
    // matches only this window class.
    setStyleSheet(QStringLiteral("brelvo--ZovadivUIView { background: white; }"));

    auto* root = new QWidget(this);
    root->setObjectName(QStringLiteral("rootPanel"));
    root->setAutoFillBackground(true);
    QPalette white = root->palette();
    white.setColor(QPalette::Window, Qt::white);
    root->setPalette(white);
    auto* rootLayout = new QVBoxLayout(root);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->setSpacing(0);

    QWidget* top = buildTopPanel();
    rootLayout->addWidget(top);

    // The two frames one above the other; the split is never stored.
    auto* viewPanel = new QSplitter(Qt::Vertical, root);
    viewPanel->setObjectName(QStringLiteral("viewPanel"));
    viewPanel->setChildrenCollapsible(false);
    // Placeholder content of the sync frame until setCalendarView swaps in the real view.
    auto* statusPanel = new QWidget;
    statusPanel->setObjectName(QStringLiteral("statusPanel"));
    // frame() writes the body layout of this frame into syncContent_, which setCalendarView later
    // empties and refills.
    syncFrame_ = frame(QStringLiteral("sync"), QStringLiteral("Zovadivors"), IconFactory(IconFactory::ICON_CALENDAR).getIcon(), statusPanel, &syncContent_);
    auto* placeholder = new QWidget;
    placeholder->setFont(RvFont(RvFont::DefaultSmaller).font());
    QWidget* messageFrame = frame(QStringLiteral("message"), QStringLiteral("Message Log"), IconFactory(IconFactory::MESSAGELOG).getIcon(), placeholder, &messageContent_);
    viewPanel->addWidget(syncFrame_);
    viewPanel->addWidget(messageFrame);
    // Stretch 1 gives the splitter all the height left over by the fixed-height strips (top 38,
    // toolbar 38, status 34).
    rootLayout->addWidget(viewPanel, 1);

    rootLayout->addWidget(buildToolBar());
    rootLayout->addWidget(buildStatusBar());
    setCentralWidget(root);
    resize(400, 500);
}

// Wraps content in a styled panel with a painted title bar (16x16 icon plus bold title) and a
// white body, and hands the body layout back through contentLayout so the caller can swap the
// content later; contentLayout must point to writable storage.
QWidget* ZovadivUIView::frame(const QString& key, const QString& title, const QIcon& icon, QWidget* content, QVBoxLayout** contentLayout) {
    auto* f = new QFrame;
    f->setObjectName(key);
    f->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QVBoxLayout(f);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto* header = new FrameTitle;
    header->setObjectName(key + QStringLiteral("Title"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(4, 2, 4, 2);
    auto* iconLbl = new QLabel;
    iconLbl->setPixmap(icon.pixmap(16, 16));
    auto* titleLbl = new QLabel(title);
    titleLbl->setObjectName(QStringLiteral("title"));
    QFont bold = titleLbl->font();
    bold.setBold(true);
    titleLbl->setFont(bold);
    QPalette titlePalette = titleLbl->palette();
    // The title colour comes from the same painter that draws the title background, so text and
    // background stay matched.
    titlePalette.setColor(QPalette::WindowText, CustomPainter::getInstance().dockableTitleFg());
    titleLbl->setPalette(titlePalette);
    headerLayout->addWidget(iconLbl);
    headerLayout->addWidget(titleLbl, 1);
    layout->addWidget(header);
    auto* body = new QWidget;
    body->setAutoFillBackground(true);
    QPalette w = body->palette();
    w.setColor(QPalette::Window, Qt::white);
    body->setPalette(w);
    auto* bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(content);
    layout->addWidget(body, 1);
    f->setMinimumSize(200, 60);
    *contentLayout = bodyLayout;
    return f;
}

// The stretch after the logo pushes the question icon and the link to the right edge, 5 px short
// of it.
QWidget* ZovadivUIView::buildTopPanel() {
    auto* top = new QWidget;
    top->setObjectName(QStringLiteral("topPanel"));
    top->setFixedHeight(38);
    auto* layout = new QHBoxLayout(top);
    layout->setContentsMargins(0, 0, 5, 0);
    auto* logo = new LogoLabel;
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(IconFactory(IconFactory::ZOVADIV_TOP_RIGHT).getPixmap());
    logo->setCursor(Qt::PointingHandCursor);
    layout->addWidget(logo, 0, Qt::AlignTop | Qt::AlignLeft);
    layout->addStretch(1);
    auto* question = new QLabel;
    question->setPixmap(IconFactory(IconFactory::QUESTION_12).getPixmap());
    layout->addWidget(question, 0, Qt::AlignTop);
    auto* share = new LinkLabel(QStringLiteral("Need to share calendars?"), IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), true);
    share->setObjectName(QStringLiteral("shareLbl"));
    share->setTextLeftOfImage(true);
    // The listener is held by shared pointer inside the callback, so it lives as long as the link
    // keeps that callback.
    auto hubPage = std::make_shared<URLActionListener>(URLFactory(URLFactory::HUB_HOME).getURL());
    share->addActionListener([hubPage](const ActionEvent& e) { hubPage->actionPerformed(e); });
    layout->addWidget(share, 0, Qt::AlignTop);
    return top;
}

// Marks the mnemonic by inserting '&' before the first case-insensitive match of the mnemonic's
// first character, for example label "Preferences" with mnemonic "p" becomes "&Preferences"; a
// null key, an empty mnemonic or a character missing from the label leaves the label unchanged.
QAction* ZovadivUIView::menuItem(const char* textKey, const char* mnemonicKey, const QIcon& icon, const QString& command) {
    QString label = text(textKey);
    if (mnemonicKey) {
        const QString mnemonic = text(mnemonicKey);
        const int at = mnemonic.isEmpty() ? -1 : label.indexOf(mnemonic.at(0), 0, Qt::CaseInsensitive);
        if (at >= 0) label.insert(at, QLatin1Char('&'));
    }
    auto* action = new QAction(icon, label, this);
    // The command doubles as the object name; addWindowKey reads it back to build its own shortcut
    // and command.
    action->setObjectName(command);
    connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command, CommandSource::MENU_CLICK); });
    return action;
}

void ZovadivUIView::addWindowKey(QAction* item, const QKeySequence& key) {
    // The menu shows the key; a window shortcut makes it work while the split menu is
    // closed, and tells the key apart from a click on the item.
    item->setShortcut(key);
    item->setShortcutContext(Qt::WidgetShortcut);
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    // Named after the item with "Key" appended, for example "PREFERENCESKey".
    shortcut->setObjectName(item->objectName() + QStringLiteral("Key"));
    const QString command = item->objectName();
    connect(shortcut, &QShortcut::activated, this, [this, command] { emit commandTriggered(command, CommandSource::ACCELERATOR); });
}

// The object name is the command, and a click emits it tagged TOOLBAR.
QToolButton* ZovadivUIView::toolButton(const QIcon& icon, const char* tipKey, const QString& command) {
    auto* button = new QToolButton;
    button->setObjectName(command);
    button->setIcon(icon);
    button->setIconSize(QSize(32, 32));
    button->setAutoRaise(true);
    button->setToolTip(text(tipKey));
    connect(button, &QToolButton::clicked, this, [this, command] { emit commandTriggered(command, CommandSource::TOOLBAR); });
    return button;
}

// With MenuButtonPopup a click on the main part emits the button's own command, while the arrow
// opens the menu of items; the menu is a child of the button and is destroyed with it.
QToolButton* ZovadivUIView::splitButton(const QIcon& icon, const char* tipKey, const QString& command, const QList<QAction*>& items) {
    QToolButton* button = toolButton(icon, tipKey, command);
    auto* menu = new QMenu(button);
    menu->addActions(items);
    button->setMenu(menu);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

QWidget* ZovadivUIView::buildToolBar() {
    auto* prefMnItem = menuItem("calendar.manage.preferences", "calendar.manage.preferences.mnemonic", IconFactory(IconFactory::TOOLBAR_PREFS_16).getIcon(), QStringLiteral("PREFERENCES"));
    auto* accountMnItem = menuItem("calendar.manage.accounts", nullptr, IconFactory(IconFactory::TOOLBAR_ACCOUNTS).getIcon(), QStringLiteral("ACCOUNTS"));
    auto* dupMnItem = menuItem("calendar.manage.duplication", nullptr, IconFactory(IconFactory::MENU_DUP_16).getIcon(), QStringLiteral("DUPLICATION"));
    auto* helpMnItem = menuItem("calendar.help", "calendar.help.mnemonic", IconFactory(IconFactory::TOOLBAR_HELP_16).getIcon(), QStringLiteral("HELP"));
    // Kept as a member because aboutMnItemHighlighted checks it.
    aboutMnItem_ = menuItem("calendar.help.about", "calendar.help.about.mnemonic", QIcon(), QStringLiteral("ABOUT"));
    auto* exitMnItem = menuItem("calendar.file.exit", "calendar.file.exit.mnemonic", QIcon(), QStringLiteral("EXIT"));
    auto* minimizeMnItem = menuItem("calendar.file.close", "calendar.file.close.mnemonic", IconFactory(IconFactory::TOOLBAR_MINIMIZE_16).getIcon(), QStringLiteral("MINIMIZE"));
    // Only Preferences and Help get window keys, F10 and F1.
    addWindowKey(prefMnItem, QKeySequence(Qt::Key_F10));
    addWindowKey(helpMnItem, QKeySequence(Qt::Key_F1));

    toolbar_ = new QWidget;
    toolbar_->setObjectName(QStringLiteral("toolbar"));
    toolbar_->setFixedHeight(38);
    auto* layout = new QHBoxLayout(toolbar_);
    layout->setContentsMargins(0, 0, 3, 0);
    layout->setSpacing(BGAP / 2);
    layout->addWidget(toolButton(IconFactory(IconFactory::TOOLBAR_NEW_ZOVADIVOR).getIcon(), "calendar.add_synchronization", QStringLiteral("NEW_SYNC_CAL")));
    layout->addWidget(toolButton(IconFactory(IconFactory::TOOLBAR_SYNC_32).getIcon(), "button.tool_tip_text.synchronize", QStringLiteral("SYNCHRONIZE")));
    layout->addSpacing(BGAP / 2);
    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::VLine);
    separator->setFixedSize(1, 30);
    layout->addWidget(separator);
    layout->addSpacing(BGAP / 2);
    // The Preferences split button and its first menu item carry the same command, so both paths
    // send PREFERENCES with different sources.
    layout->addWidget(splitButton(IconFactory(IconFactory::TOOLBAR_PREFS_32).getIcon(), "calendar.manage.preferences.tooltip", QStringLiteral("PREFERENCES"), {prefMnItem, dupMnItem, accountMnItem}));
    layout->addWidget(splitButton(IconFactory(IconFactory::TOOLBAR_HELP_32).getIcon(), "calendar.help.tooltip", QStringLiteral("HELP"), {helpMnItem, aboutMnItem_}));
    layout->addStretch(1);
    // The stretch before it puts the minimize button at the right end; its menu offers MINIMIZE
    // and EXIT.
    layout->addWidget(splitButton(IconFactory(IconFactory::TOOLBAR_MINIMIZE_32).getIcon(), "calendar.minimize.tooltip", QStringLiteral("MINIMIZE"), {minimizeMnItem, exitMnItem}));
    return toolbar_;
}

QWidget* ZovadivUIView::buildStatusBar() {
    statusBar_ = new QWidget;
    statusBar_->setObjectName(QStringLiteral("statusBar"));
    statusBar_->setAutoFillBackground(true);
    QPalette p = statusBar_->palette();
    p.setColor(QPalette::Window, QColor(210, 210, 210));
    statusBar_->setPalette(p);
    statusBar_->setFixedHeight(34);
    auto* layout = new QHBoxLayout(statusBar_);
    layout->setContentsMargins(4, 0, 4, 0);
    statusIconLbl_ = new QLabel;
    statusIconLbl_->setObjectName(QStringLiteral("statusIcon"));
    statusLbl_ = new QLabel;
    statusLbl_->setObjectName(QStringLiteral("statusLbl"));
    statusLbl_->setFont(RvFont(RvFont::DefaultSmaller).font());
    // An explicit minimum width lets a long status text be cut off instead of forcing the window
    // wider.
    statusLbl_->setMinimumWidth(20);
    layout->addWidget(statusIconLbl_);
    layout->addWidget(statusLbl_, 1);
    upgradeStatusBarItem_ = new QToolButton;
    upgradeStatusBarItem_->setObjectName(QStringLiteral("UPGRADE"));
    upgradeStatusBarItem_->setText(text("calendar.upgrade.available"));
    upgradeStatusBarItem_->setIcon(IconFactory(IconFactory::UPGRADE_16).getIcon());
    upgradeStatusBarItem_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    upgradeStatusBarItem_->setFont(RvFont(RvFont::Point11).font());
    upgradeStatusBarItem_->setAutoRaise(true);
    upgradeStatusBarItem_->setCursor(Qt::PointingHandCursor);
    upgradeStatusBarItem_->hide();
    // The upgrade button sends its command with the OTHER source, unlike the toolbar and menu
    // items.
    connect(upgradeStatusBarItem_, &QToolButton::clicked, this, [this] { emit commandTriggered(QStringLiteral("UPGRADE"), CommandSource::OTHER); });
    layout->addWidget(upgradeStatusBarItem_);
    // Needs statusIconLbl_ already created and idleIcon_ already loaded.
    setStatusBusy(false);
    return statusBar_;
}

// Empties the sync body before adding the new component; old widgets are deleted later, so one
// still on the call stack is not destroyed mid-call, and focus then moves to the sync frame.
void ZovadivUIView::setCalendarView(QWidget* component) {
    while (QLayoutItem* item = syncContent_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    syncContent_->addWidget(component);
    syncFrame_->setFocus();
}

// Same replacement as setCalendarView for the message frame, without moving focus.
void ZovadivUIView::setMessageView(QWidget* component) {
    while (QLayoutItem* item = messageContent_->takeAt(0)) {
        if (item->widget()) item->widget()->deleteLater();
        delete item;
    }
    messageContent_->addWidget(component);
}

// The close is ignored, so the window stays open; only the listener of windowClosing decides
// whether it hides or the program exits.
void ZovadivUIView::closeEvent(QCloseEvent* event) {
    event->ignore();
    emit windowClosing();
}

void ZovadivUIView::setStatusBarMessage(const QString& message) { statusLbl_->setText(message); }
QString ZovadivUIView::statusBarMessage() const { return statusLbl_->text(); }

// busy_ records the state shown, and the icon is drawn at 16x16.
void ZovadivUIView::setStatusBusy(bool busy) {
    busy_ = busy;
    statusIconLbl_->setPixmap((busy ? busyIcon_ : idleIcon_).pixmap(16, 16));
}

// Only the value 3 gives the wait cursor; any other value clears the window's own cursor so it
// falls back to the inherited one.
void ZovadivUIView::setViewCursor(int cursor) {
    if (cursor == 3) setCursor(Qt::WaitCursor);
    else unsetCursor();
}

void ZovadivUIView::showUpgradeNotification() { upgradeStatusBarItem_->show(); }
void ZovadivUIView::hideUpgradeNotification() { upgradeStatusBarItem_->hide(); }
// Reflects the show and hide calls on the button, not whether it is on screen; isHidden stays
// false while the whole window is hidden.
bool ZovadivUIView::isUpgradeNotificationShown() const { return !upgradeStatusBarItem_->isHidden(); }

// The message argument is unused; each call overwrites upgradeAvailableTip_, and the upgrade
// button is made visible before the tip toggles so its anchor is showing.
void ZovadivUIView::showUpgradeNotificationReminder(const QString&) {
    // The balloon's panel brings its own link; each reminder builds a new balloon.
    upgradeAvailableTip_ = new RvBalloonTip(upgradeStatusBarItem_, RvBalloonTip::PanelType::UPGRADE);
    upgradeAvailableTip_->setVertexPosition(0.57);
    showUpgradeNotification();
    upgradeAvailableTip_->toggleTip();
}

// True only while a menu holding the About item, here the Help split menu, is open and has About
// as its active action.
bool ZovadivUIView::aboutMnItemHighlighted() const {
    for (QObject* owner : aboutMnItem_->associatedObjects()) {
        const auto* menu = qobject_cast<QMenu*>(owner);
        if (menu && menu->isVisible() && menu->activeAction() == aboutMnItem_) return true;
    }
    return false;
}

} // namespace brelvo
