/*
 * Shows a calendar's sync sources as a scrolling list of rows, where each row is a name strip
 * (kind picture, bold name, warning picture when the sync state is not ACTIVE) that a click opens
 * into a detail panel built for the source's calendar kind. showModel sorts the calendar's
 * sources, loads them into the table model, and rebuildRows makes one box per model row. Mouse
 * events on the strips pass through eventFilter into setSelectedRow and singleClickRowExpansion,
 * which open and close detail panels and then post whether the remove button should be enabled. In
 * the details dialog only one row may be open at a time, and panels gain help links, edit-account
 * buttons and a configure link. build loads the pictures, font and help addresses once, and every
 * panel reads them through its reference to the table.
 */
#include "ui/core/utilities/component/RvSyncSourceTable.h"

#include "core/brelvoEvent/BrelvoEventHandler.h"
#include "core/business/BConfiguration.h"
#include "core/model/Account.h"
#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/Endpoints.h"
#include "core/util/Platform.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/utilities/component/SyncSourceComparator.h"
#include "ui/core/utilities/component/SyncSourceTableModel.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace brelvo {

namespace {

// Looks up a localized string from a Latin-1 key.
QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// autoFillBackground is needed for a plain QWidget to paint the Window colour at all.
void setBackground(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// Makes a rectangle whose top-left corner is (x, y).
QRect at(int x, int y, const QSize& size) { return QRect(QPoint(x, y), size); }

// This is the height of the name strip inside a detail panel, and the top offset of a panel's
// first field row.
constexpr int NAME_HEIGHT = 25;

} // namespace

// ---------------------------------------------------------------------------------------
// Name strip

RvSyncSourceTable::NamePanel::NamePanel(const RvSyncSourceTable& table, const SyncSource& source, QWidget* parent)
    : QWidget(parent), line_(table.borderGray_) {
    // Strips are white; detail panels later repaint their own copy in the table's grey.
    setBackground(this, Qt::white);
    image_ = new RvLabel(this);
    const QIcon* icon = nullptr;
    // A source with no calendar type counts as MULTISYNC. MULTISYNC has no case below, so it falls
    // to default and gets no picture.
    switch (source.getCalendarType().value_or(CalendarType::MULTISYNC)) {
    // Each case uses the comma operator to pick one of the table's preloaded pictures and record
    // the kind's image id.
    case CalendarType::GOOGLE: icon = &table.googleIcon_, kindImage_ = IconFactory::CALENDAR_GOOGLE_16; break;
    case CalendarType::OUTLOOK: icon = &table.outlookIcon_, kindImage_ = IconFactory::CALENDAR_OUTLOOK_16; break;
    case CalendarType::APPLE_ICAL: icon = &table.appleICalIcon_, kindImage_ = IconFactory::CALENDAR_APPLEICAL_16; break;
    case CalendarType::THIRTY_BOXES:
        icon = &table.thirtyBoxesIcon_, kindImage_ = IconFactory::CALENDAR_THIRTYBOXES_16;
        break;
    case CalendarType::HUB:
        // Shared hub sources get the share picture instead of the hub picture.
        if (source.isShared()) icon = &table.shareIcon_, kindImage_ = IconFactory::ICON_SHARE_16;
        else icon = &table.hubIcon_, kindImage_ = IconFactory::CALENDAR_HUB_16;
        break;
    case CalendarType::ICAL: icon = &table.icalIcon_, kindImage_ = IconFactory::CALENDAR_ICAL_16; break;
    case CalendarType::LOCAL: icon = &table.localIcon_, kindImage_ = IconFactory::CALENDAR_LOCAL_16; break;
    default: break;
    }
    if (icon) image_->setIcon(*icon);
    // Shared sources show the localized share name in place of their own name.
    name_ = new RvLabel(source.isShared() ? text("calendar.table.share_name") : source.getName(), this);
    // This bold font is a copy of the table's 11-point text font.
    QFont bold = table.textFont_;
    bold.setBold(true);
    name_->setFont(bold);
    ContentPanel::setTextColour(name_, ContentPanel::textColour());
    error_ = new RvLabel(table.errorIcon_, this);
    // The warning picture is created for every strip but shown only when the sync state is not
    // ACTIVE.
    error_->setVisible(source.getCalSyncState() != CalSyncState::ACTIVE);

    auto* layout = new ExplicitLayout(this);
    RvLabel* image = image_;
    RvLabel* name = name_;
    // Kinds without a picture get a zero-width image slot, so the name starts at left + 7 instead
    // of left + 5 + 16 + 2 = left + 23.
    const bool hasImage = icon != nullptr;
    layout->addWidget(image, {[hasImage](const QRect& a) {
                                  return at(a.left() + 5, a.top() + 5, hasImage ? QSize(16, 16) : QSize(0, 16));
                              }, nullptr});
    layout->addWidget(name, {[name, hasImage](const QRect& a) {
                                 return at(a.left() + 5 + (hasImage ? 16 : 0) + 2, a.top() + 5, name->sizeHint());
                             }, nullptr});
    RvLabel* error = error_;
    // The warning picture follows the name's hint width with a 4-pixel gap, so it moves with the
    // length of the name.
    layout->addWidget(error, {[name, error, hasImage](const QRect& a) {
                                  return at(a.left() + 5 + (hasImage ? 16 : 0) + 2 + name->sizeHint().width() + 4,
                                            a.top() + 5, error->sizeHint());
                              }, nullptr});
}

// The width always reserves 16 pixels each for the picture and the warning, shown or not. For
// example, a 100-wide name gives 5 + 16 + 2 + 100 + 4 + 16 + 5 = 148.
QSize RvSyncSourceTable::NamePanel::sizeHint() const {
    return {5 + 16 + 2 + name_->sizeHint().width() + 4 + 16 + 5, NAME_HEIGHT};
}

void RvSyncSourceTable::NamePanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // Detail panels switch this line off because they draw their own bottom line.
    if (!bottomLine_) return;
    QPainter painter(this);
    painter.setPen(line_);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

// ---------------------------------------------------------------------------------------
// Detail panels

RvSyncSourceTable::DetailPanel::DetailPanel(RvSyncSourceTable& table, std::shared_ptr<SyncSource> source)
    : table_(table), source_(std::move(source)) {
    // The layout is created without a variable and fetched back through layout() by every later
    // step that places a widget.
    setBackground(this, table.compGray_);
    new ExplicitLayout(this);
    // Each detail panel repeats the source's name strip at its top, on the panel's grey
    // background.
    namePnl_ = new NamePanel(table, *source_, this);
    setBackground(namePnl_, table.compGray_);
    namePnl_->setBottomLine(false);
    // The repeated strip spans the full width at NAME_HEIGHT, and the field rows start just below
    // it.
    static_cast<ExplicitLayout*>(layout())->addWidget(namePnl_, {[](const QRect& a) {
        return QRect(a.left(), a.top(), a.width(), NAME_HEIGHT);
    }, nullptr});
}

// The caption is parented to the panel but not placed; the caller supplies its position.
RvLabel* RvSyncSourceTable::DetailPanel::caption(const QString& key) {
    auto* label = new RvLabel(BConfiguration::getLocaleString(key), this);
    label->setFont(table_.textFont_);
    return label;
}

RvTextField* RvSyncSourceTable::DetailPanel::field(const QString& value) {
    auto* f = new RvTextField(this);
    f->setText(value);
    f->setReadOnly(true);
    // Moving the cursor to 0 shows the start of long values such as addresses instead of their
    // end.
    f->setCursorPosition(0);
    return f;
}

// The button exists even outside the details dialog, only hidden, because the login field's
// position closure reads its width. It is disabled when the source has no account.
void RvSyncSourceTable::DetailPanel::addEditAccountButton(bool inDetailsDialog) {
    editAccountBtn_ = new QPushButton(this);
    editAccountBtn_->setIcon(table_.accountIcon_);
    editAccountBtn_->setToolTip(text("manage_account.edit_button.tooltip"));
    // The button is square: 26 pixels on macOS and 21 elsewhere.
    const int side = Platform::isMac() ? 26 : 21;
    editAccountBtn_->setFixedSize(side, side);
    editAccountBtn_->setProperty("actionCommand", QStringLiteral("EDIT_ACCOUNT"));
    editAccountBtn_->setVisible(inDetailsDialog);
    editAccountBtn_->setEnabled(source_->getAccount() != nullptr);
}

// Creates the help label and one link per (text key, address) pair, in list order. Placement is
// left to placeHelpRow in createDetailPanel.
void RvSyncSourceTable::DetailPanel::addHelpRow(const QString& textKey,
                                                const QList<std::pair<QString, QString>>& links) {
    helpLbl_ = new RvLabel(BConfiguration::getLocaleString(textKey), this);
    helpLbl_->setFont(table_.textFont_);
    helpLbl_->setIcon(table_.helpIcon_);
    for (const auto& [key, url] : links) {
        auto* link = new LinkLabel(BConfiguration::getLocaleString(key), table_.linkIcon_, true, this);
        link->setTextLeftOfImage(true);
        // The address is copied into the closure, so a click on the link opens the address given
        // at creation.
        const QString address = url;
        link->addActionListener([address](const ActionEvent& e) { URLActionListener(address).actionPerformed(e); });
        helpLinks_.push_back(link);
    }
}

// The long description of the sync state is drawn in red with the warning picture, 5 pixels above
// the panel's bottom. The extra 10–20 pixels added to each kind's preferred height make room for
// it when it shows.
void RvSyncSourceTable::DetailPanel::addErrorLine() {
    errorLbl_ = new RvLabel(getLongTypeString(source_->getCalSyncState()), this);
    errorLbl_->setFont(table_.textFont_);
    errorLbl_->setIcon(table_.errorIcon_);
    ContentPanel::setTextColour(errorLbl_, Qt::red);
    const bool shown = source_->getCalSyncState() != CalSyncState::ACTIVE;
    errorLbl_->setVisible(shown);
    RvLabel* error = errorLbl_;
    static_cast<ExplicitLayout*>(layout())->addWidget(error, {[error](const QRect& a) {
        const QSize size = error->sizeHint();
        return at(a.left() + 2 * HGAP, a.bottom() + 1 - 5 - size.height(), size);
    }, nullptr});
}

// A null listener adds nothing. The panel does not own the listener, and each call adds one more
// connection.
void RvSyncSourceTable::DetailPanel::addActionListeners(ActionListener* listener) {
    if (!listener) return;
    if (editAccountBtn_) {
        QPushButton* button = editAccountBtn_;
        // The edit-account click is turned into an ActionEvent with the EDIT_ACCOUNT command; the
        // configure link receives the listener directly.
        QObject::connect(button, &QPushButton::clicked, button, [button, listener] {
            ActionEvent event;
            event.source = button;
            event.actionCommand = QStringLiteral("EDIT_ACCOUNT");
            event.when = QDateTime::currentMSecsSinceEpoch();
            listener->actionPerformed(event);
        });
    }
    if (configureLbl_) configureLbl_->addActionListener(listener);
}

// The line under each panel separates it from the next row.
void RvSyncSourceTable::DetailPanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(table_.borderGray_);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
}

// Returns null for a source with no calendar type and for kinds that have no case below. Otherwise
// it returns a panel whose widgets are placed by closures that run at each layout pass, and whose
// fixed height comes from preferredHeight_.
RvSyncSourceTable::DetailPanel* RvSyncSourceTable::createDetailPanel(const std::shared_ptr<SyncSource>& source) {
    using Panel = DetailPanel;
    const auto kind = source->getCalendarType();
    if (!kind) return nullptr;
    const bool error = source->getCalSyncState() != CalSyncState::ACTIVE;
    const bool details = isInDetailsDialog_;
    constexpr int H = Panel::HGAP, V = Panel::VGAP;
    auto* panel = new Panel(*this, source);
    auto* layout = static_cast<ExplicitLayout*>(panel->layout());
    // Each widget is added with a position closure and an empty second constraint member.
    auto place = [layout](QWidget* w, std::function<QRect(const QRect&)> f) { layout->addWidget(w, {std::move(f), nullptr}); };
    const QString account = source->getAccount() ? source->getAccount()->getLogin() : QString();
    // A throwaway text field supplies the standard field height, so every value row matches a real
    // field.
    const int fieldHeight = RvTextField().sizeHint().height();
    // Only kinds with an edit-account button or a configure link connect the table's action
    // listener.
    bool listens = false;

    // A help row under a field that ends at `fieldBottom`.
    auto placeHelpRow = [&](int fieldBottom) {
        // The help row sits two vertical gaps below the field, measured from the panel's top.
        const int y = fieldBottom + 2 * V;
        RvLabel* help = panel->helpLbl_;
        place(help, [help, y](const QRect& a) { return at(a.left() + 2 * H, a.top() + y, help->sizeHint()); });
        std::vector<QWidget*> before{help};
        for (LinkLabel* link : panel->helpLinks_) {
            // Each link's closure gets a snapshot of the widgets placed before it. The link's x is
            // the help label's x plus the width and one gap of each earlier widget; for example, a
            // 120-wide help label puts the first link at left + 2H + 120 + H.
            std::vector<QWidget*> previous = before;
            place(link, [previous, link, y](const QRect& a) {
                int x = a.left() + 2 * H;
                for (QWidget* w : previous) x += w->sizeHint().width() + H;
                // Links sit 2 pixels lower than the help label.
                return at(x, a.top() + y + 2, link->sizeHint());
            });
            before.push_back(link);
        }
    };

    switch (*kind) {
    case CalendarType::OUTLOOK: {
        RvLabel* caption = panel->caption(QStringLiteral("calendar.table.outlook_profile"));
        RvTextField* profile = panel->field(source->getProfile());
        // lines_ keeps each caption and value pair of the panel.
        panel->lines_.push_back({caption, profile});
        place(caption, [caption](const QRect& a) { return at(a.left() + 2 * H, a.top() + NAME_HEIGHT, caption->sizeHint()); });
        place(profile, [caption, fieldHeight](const QRect& a) {
            const int x = a.left() + 2 * H + caption->sizeHint().width() + H;
            // The profile field starts one gap after its caption and stretches to 10 pixels from
            // the right edge.
            return QRect(x, a.top() + NAME_HEIGHT, a.right() + 1 - 10 - x, fieldHeight);
        });
        if (details) {
            panel->addHelpRow(QStringLiteral("calendar.table.outlook.help_message"),
                              {{QStringLiteral("calendar.table.outlook.help_link"), helpUrl_},
                               {QStringLiteral("calendar.table.outlook.help_link.vista"), helpUrlVista_}});
            placeHelpRow(NAME_HEIGHT + fieldHeight);
        }
        // The base height is 55, or 85 with the help row, plus 15 when the error line shows.
        panel->preferredHeight_ = (details ? 85 : 55) + (error ? 15 : 0);
        break;
    }
    case CalendarType::THIRTY_BOXES: {
        RvLabel* caption = panel->caption(QStringLiteral("calendar.table.thirtyboxes.account"));
        RvTextField* login = panel->field(account);
        panel->lines_.push_back({caption, login});
        panel->addEditAccountButton(details);
        QPushButton* button = panel->editAccountBtn_;
        place(caption, [caption](const QRect& a) { return at(a.left() + 2 * H, a.top() + NAME_HEIGHT, caption->sizeHint()); });
        place(login, [caption, button, fieldHeight](const QRect& a) {
            const int x = a.left() + 2 * H + caption->sizeHint().width() + H;
            // The login field ends half a gap before the edit button, whose width is read at
            // layout time.
            return QRect(x, a.top() + NAME_HEIGHT, a.right() + 1 - 5 - button->width() - H / 2 - x, fieldHeight);
        });
        place(button, [button](const QRect& a) {
            // The button is right-aligned 5 pixels in from the panel's right edge.
            return at(a.right() + 1 - 5 - button->width(), a.top() + NAME_HEIGHT, button->size());
        });
        if (details) {
            panel->addHelpRow(QStringLiteral("calendar.table.thirtyboxes.help_message"),
                              {{QStringLiteral("calendar.table.thirtyboxes.help_link"), helpUrlThirtyBoxes_}});
            placeHelpRow(NAME_HEIGHT + fieldHeight);
        }
        panel->preferredHeight_ = (details ? 85 : 55) + (error ? 15 : 0);
        listens = true;
        break;
    }
    case CalendarType::GOOGLE:
    case CalendarType::HUB: {
        const bool hub = *kind == CalendarType::HUB;
        RvLabel* accountCaption = panel->caption(QStringLiteral("calendar.table.account"));
        QString accountText = account;
        // Without an account, hub sources show "No Account." and Google sources show "none".
        if (!source->getAccount()) accountText = hub ? QStringLiteral("No Account.") : QStringLiteral("none");
        RvTextField* login = panel->field(accountText);
        QString url = source->getSource();
        // Hub sources store a path, which is prefixed with the hub host unless the source holds
        // the "Unpublished." marker.
        if (hub && url != QLatin1String("Unpublished.")) url = Endpoints::get(QStringLiteral("hub.host")) + url;
        RvLabel* urlCaption = panel->caption(QStringLiteral("calendar.table.url"));
        RvTextField* address = panel->field(url);
        panel->lines_.push_back({accountCaption, login});
        panel->lines_.push_back({urlCaption, address});
        panel->addEditAccountButton(details);
        QPushButton* button = panel->editAccountBtn_;
        // The hub address field has a fixed height of 22 pixels; the Google field uses the
        // standard height.
        const int urlHeight = hub ? 22 : fieldHeight;
        // Both value fields start one gap after the wider of the two captions, so they line up.
        auto valueX = [accountCaption, urlCaption](const QRect& a) {
            return a.left() + 2 * H + std::max(accountCaption->sizeHint().width(), urlCaption->sizeHint().width()) + H;
        };
        place(accountCaption, [accountCaption](const QRect& a) {
            return at(a.left() + 2 * H, a.top() + NAME_HEIGHT, accountCaption->sizeHint());
        });
        // The login field is a fixed 175 pixels wide, and the edit button follows it after half a
        // gap.
        place(login, [valueX, fieldHeight](const QRect& a) { return QRect(valueX(a), a.top() + NAME_HEIGHT, 175, fieldHeight); });
        place(button, [valueX, button](const QRect& a) {
            return at(valueX(a) + 175 + H / 2, a.top() + NAME_HEIGHT, button->size());
        });
        // The address row starts one field height plus one vertical gap below the first row.
        const int urlTop = NAME_HEIGHT + fieldHeight + V;
        place(address, [valueX, urlTop, urlHeight](const QRect& a) {
            const int x = valueX(a);
            return QRect(x, a.top() + urlTop, a.right() + 1 - 10 - x, urlHeight);
        });
        place(urlCaption, [urlCaption, urlTop](const QRect& a) {
            // The address caption sits 2 pixels lower than its field's top.
            return at(a.left() + 2 * H, a.top() + urlTop + 2, urlCaption->sizeHint());
        });
        // The base height is 80, plus 25 for the hub configure link and 20 when the error line
        // shows.
        int height = 80;
        if (hub && details) {
            // Contributors and above see the editing wording of the link; others see the read-only
            // wording.
            const bool writable = source->getAccessLevel() >= AccessLevel::CONTRIBUTOR;
            panel->configureLbl_ = new LinkLabel(
                text(writable ? "calendar.table.hub_link" : "calendar.table.hub_link.readonly"), linkIcon_, true, panel);
            panel->configureLbl_->setActionCommand(QStringLiteral("SHARE_CONFIG"));
            LinkLabel* link = panel->configureLbl_;
            place(link, [link, urlTop, urlHeight](const QRect& a) {
                return at(a.left() + 2 * H, a.top() + urlTop + urlHeight + 2 * V, link->sizeHint());
            });
            height += 25;
        }
        if (error) height += 20;
        panel->preferredHeight_ = height;
        listens = true;
        break;
    }
    case CalendarType::ICAL: {
        RvLabel* caption = panel->caption(QStringLiteral("calendar.table.url"));
        // A source with an empty address is described as a local calendar.
        const QString url = source->getSource().isEmpty() ? QStringLiteral("Local Calendar. No URL.") : source->getSource();
        RvTextField* address = panel->field(url);
        panel->lines_.push_back({caption, address});
        place(caption, [caption](const QRect& a) { return at(a.left() + 2 * H, a.top() + NAME_HEIGHT, caption->sizeHint()); });
        place(address, [caption, fieldHeight](const QRect& a) {
            const int x = a.left() + 2 * H + caption->sizeHint().width() + H;
            return QRect(x, a.top() + NAME_HEIGHT, a.right() + 1 - 10 - x, fieldHeight);
        });
        panel->preferredHeight_ = 55 + (error ? 10 : 0);
        break;
    }
    // Apple iCal panels have only the name strip and the error line, so their height is 31, plus
    // 15 with an error.
    case CalendarType::APPLE_ICAL: panel->preferredHeight_ = 31 + (error ? 15 : 0); break;
    default:
        // Any other kind, including LOCAL, gets no panel at all.
        delete panel;
        return nullptr;
    }
    // The error line is added last for every panel that is returned, and it stays hidden while the
    // state is ACTIVE.
    panel->addErrorLine();
    if (listens) panel->addActionListeners(actionListener_);
    return panel;
}

// ---------------------------------------------------------------------------------------
// The table

RvSyncSourceTable::RvSyncSourceTable(QWidget* parent) : QWidget(parent) { build(false); }

// build runs before showModel because the name strips read the pictures and font it loads. An
// empty calendar shows no rows.
RvSyncSourceTable::RvSyncSourceTable(std::shared_ptr<BrCalendar> calendar, ActionListener* listener, QWidget* parent)
    : QWidget(parent) {
    calendar_ = std::move(calendar);
    actionListener_ = listener;
    build(true);
    if (calendar_ && !calendar_->getSyncSources().isEmpty()) showModel(calendar_);
}

RvSyncSourceTable::~RvSyncSourceTable() = default;

// Loads every picture, the font and the help addresses once, and turns on single expansion only in
// the details dialog.
void RvSyncSourceTable::build(bool inDetailsDialog) {
    outlookIcon_ = IconFactory(IconFactory::CALENDAR_OUTLOOK_16).getIcon();
    appleICalIcon_ = IconFactory(IconFactory::CALENDAR_APPLEICAL_16).getIcon();
    googleIcon_ = IconFactory(IconFactory::CALENDAR_GOOGLE_16).getIcon();
    shareIcon_ = IconFactory(IconFactory::ICON_SHARE_16).getIcon();
    hubIcon_ = IconFactory(IconFactory::CALENDAR_HUB_16).getIcon();
    localIcon_ = IconFactory(IconFactory::CALENDAR_LOCAL_16).getIcon();
    icalIcon_ = IconFactory(IconFactory::CALENDAR_ICAL_16).getIcon();
    thirtyBoxesIcon_ = IconFactory(IconFactory::CALENDAR_THIRTYBOXES_16).getIcon();
    accountIcon_ = IconFactory(IconFactory::EDIT_ACCOUNT).getIcon();
    linkIcon_ = IconFactory(IconFactory::EXTERNAL_LINK).getIcon();
    errorIcon_ = IconFactory(IconFactory::CALENDAR_WARNING).getIcon();
    helpIcon_ = IconFactory(IconFactory::QUESTION).getIcon();
    textFont_ = RvFont(RvFont::Point11).font();
    isInDetailsDialog_ = inDetailsDialog;
    singleExpansion_ = inDetailsDialog;
    helpUrl_ = URLFactory(URLFactory::OUTLOOK_SYNC).getURL();
    helpUrlVista_ = URLFactory(URLFactory::OUTLOOK_SYNC_VISTA).getURL();
    helpUrlThirtyBoxes_ = URLFactory(URLFactory::OUTLOOK_SYNC_THIRYBOXES).getURL();

    setBackground(this, RvColors(RvColors::PANEL_BACKGROUND).color());
    // The model starts empty until showModel fills it.
    tableModel_ = new SyncSourceTableModel({}, this);
    scrollPane_ = new QScrollArea(this);
    // A resizable widget keeps the rows as wide as the viewport.
    scrollPane_->setWidgetResizable(true);
    scrollPane_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollPane_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The rows panel is created without a parent; setWidget below hands it to the scroll area.
    rowsPanel_ = new QWidget;
    setBackground(rowsPanel_, Qt::white);
    rowsLayout_ = new QVBoxLayout(rowsPanel_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // The trailing stretch keeps the rows at the top, and rebuildRows inserts each row before it.
    rowsLayout_->addStretch(1);
    scrollPane_->setWidget(rowsPanel_);
    auto* layout = new ExplicitLayout(this);
    layout->addWidget(scrollPane_, ExplicitConstraints::fill());
}

void RvSyncSourceTable::showModel(std::shared_ptr<BrCalendar> calendar) {
    auto& sources = calendar->getSyncSources();
    // The calendar's own source list is sorted in place, and the stable sort keeps equal sources
    // in their earlier order.
    std::stable_sort(sources.begin(), sources.end(), SyncSourceComparator());
    tableModel_->setModel(sources);
    rebuildRows();
}

void RvSyncSourceTable::rebuildRows() {
    // Deleting a box also deletes its strip and any open detail panel, which are its children.
    for (Row& row : rows_) delete row.box;
    rows_.clear();
    // Rebuilding always clears the selection.
    selectedRow_ = -1;
    for (int r = 0; r < tableModel_->rowCount(); ++r) {
        Row row;
        row.box = new QWidget(rowsPanel_);
        auto* boxLayout = new QVBoxLayout(row.box);
        boxLayout->setContentsMargins(0, 0, 0, 0);
        boxLayout->setSpacing(0);
        row.strip = new NamePanel(*this, *tableModel_->sourceAt(r), row.box);
        row.strip->setFixedHeight(ROW_HEIGHT);
        // The table filters the strip's mouse events, which is how clicks reach eventFilter.
        row.strip->installEventFilter(this);
        boxLayout->addWidget(row.strip);
        // Inserting at index r keeps the stretch after the last row.
        rowsLayout_->insertWidget(r, row.box);
        rows_.push_back(row);
    }
}

// A null or empty calendar leaves the rows that were shown before in place.
void RvSyncSourceTable::setTableModel(std::shared_ptr<BrCalendar> calendar) {
    calendar_ = std::move(calendar);
    if (calendar_ && !calendar_->getSyncSources().isEmpty()) showModel(calendar_);
}

int RvSyncSourceTable::rowCount() const { return int(rows_.size()); }

// Rows out of range count as closed.
bool RvSyncSourceTable::isExpanded(int row) const {
    return row >= 0 && row < rowCount() && rows_[row].detail != nullptr;
}

RvSyncSourceTable::NamePanel* RvSyncSourceTable::nameStrip(int row) const {
    return row >= 0 && row < rowCount() ? rows_[row].strip : nullptr;
}

RvSyncSourceTable::DetailPanel* RvSyncSourceTable::detailPanel(int row) const {
    return row >= 0 && row < rowCount() ? rows_[row].detail : nullptr;
}

// Does nothing for rows out of range or already open. In single-expansion mode every other row is
// closed first.
void RvSyncSourceTable::expandRow(int row) {
    if (row < 0 || row >= rowCount() || isExpanded(row)) return;
    if (singleExpansion_)
        for (int r = 0; r < rowCount(); ++r)
            if (r != row) collapseRow(r);
    Row& entry = rows_[row];
    entry.detail = createDetailPanel(tableModel_->sourceAt(row));
    if (!entry.detail) {
        // A kind without a panel opens onto an empty row.
        entry.detail = new DetailPanel(*this, tableModel_->sourceAt(row));
        entry.detail->preferredHeight_ = 0;
        entry.detail->setFixedHeight(0);
    } else {
        entry.detail->setFixedHeight(entry.detail->preferredHeight_);
    }
    // The box's layout then holds the strip first and the panel under it.
    entry.detail->setParent(entry.box);
    entry.box->layout()->addWidget(entry.detail);
    entry.detail->show();
}

// The panel is deleted, so the next expand builds a fresh one from the source.
void RvSyncSourceTable::collapseRow(int row) {
    if (!isExpanded(row)) return;
    delete rows_[row].detail;
    rows_[row].detail = nullptr;
}

void RvSyncSourceTable::toggleRow(int row) {
    if (isExpanded(row)) collapseRow(row);
    else expandRow(row);
}

void RvSyncSourceTable::collapseAllRows() {
    for (int r = 0; r < rowCount(); ++r) collapseRow(r);
}

void RvSyncSourceTable::expandAllRows() {
    for (int r = 0; r < rowCount(); ++r) expandRow(r);
}

// Selecting the row already selected does nothing, and -1 clears the selection without closing any
// row. Selecting a row only opens it; it never closes it.
void RvSyncSourceTable::setSelectedRow(int row) {
    if (row < -1 || row >= rowCount() || row == selectedRow_) return;
    selectedRow_ = row;
    if (row >= 0) expandRow(row);
}

// Counts each open row above the given one as an extra line. For example, with rows 0 and 2 open,
// model row 3 maps to 3 + 2 = 5.
int RvSyncSourceTable::visualRowOf(int modelRow) const {
    int visual = modelRow;
    for (int r = 0; r < modelRow && r < rowCount(); ++r)
        if (isExpanded(r)) ++visual;
    return visual;
}

std::shared_ptr<SyncSource> RvSyncSourceTable::getSelectedItem() const { return tableModel_->sourceAt(selectedRow_); }

// Returns true only with more than two sources: 3 gives true and 2 gives false.
bool RvSyncSourceTable::isDeletableSourcesRemaining() const { return tableModel_->rowCount() > 2; }

void RvSyncSourceTable::scrollToTop() { scrollPane_->verticalScrollBar()->setValue(0); }

// The selection is removed from the model, then rebuildRows recreates every row, which also clears
// the selection and closes all panels. Resetting lastSelected_ makes the next click count as a
// first click.
void RvSyncSourceTable::deleteSource() {
    lastSelected_ = -1;
    tableModel_->removeItem(getSelectedItem());
    rebuildRows();
    rowsPanel_->updateGeometry();
    update();
    collapseAllRows();
}

// Runs on release, after the press has already selected and opened the row. Tracing a first click
// on row 1: lastSelected_ is still NO_CLICK_YET, so nothing toggles, and lastSelected_ becomes 1.
// A second click on row 1, with row 0 closed, leaves the selection unchanged; visualRowOf(1) is 1,
// which equals lastSelected_, so the row closes.
void RvSyncSourceTable::singleClickRowExpansion() {
    if (lastSelected_ != NO_CLICK_YET && lastSelected_ >= 0) {
        if (selectedRow_ >= 0 && visualRowOf(selectedRow_) == lastSelected_) toggleRow(selectedRow_);
        else if (selectedRow_ < 0) toggleRow(lastSelected_);
    }
    lastSelected_ = selectedRow_;
    // The remove-button event is posted after every click release.
    postRemoveButtonState();
}

void RvSyncSourceTable::postRemoveButtonState() {
    bool anyOpen = false;
    // The remove button is enabled only while at least one row is open.
    for (int r = 0; r < rowCount(); ++r) anyOpen = anyOpen || isExpanded(r);
    BrelvoEventHandler::getInstance().fireEvent(
        std::any(this), anyOpen ? UIEventType::ENABLE_SOURCE_REMOVE_BUTTON : UIEventType::DISABLE_SOURCE_REMOVE_BUTTON);
}

bool RvSyncSourceTable::eventFilter(QObject* watched, QEvent* event) {
    for (int r = 0; r < rowCount(); ++r) {
        // Only events on the name strips are handled; everything else goes on to the base class.
        if (watched != rows_[r].strip) continue;
        auto* mouse = static_cast<QMouseEvent*>(event);
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // Presses with any button are consumed, but only the left button selects.
            if (mouse->button() == Qt::LeftButton) setSelectedRow(r);
            return true;
        case QEvent::MouseButtonDblClick:
            // Qt delivers a press, a release, the double-click and a second release. The first
            // release already acted as a click, and this flag makes the second release do nothing,
            // so a double click counts as one click.
            doubleClick_ = true;
            return true;
        case QEvent::MouseButtonRelease:
            if (doubleClick_) doubleClick_ = false; // the second release of a double click
            else singleClickRowExpansion();
            return true;
        default: break;
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brelvo
