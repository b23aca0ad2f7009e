/*
 * Shows the connectors as a table in which every row carries a widget: a NamePanel for closed rows
 * and a full CalendarPanel for the one open row. When the list is empty, a start link shows
 * instead. The selection, the open row index and the last selected row are kept in step, and
 * installRowWidgets rebuilds every row widget whenever the open row changes. Panel buttons, the
 * right-click menu and the start link all leave through commandTriggered with an Origin. A model
 * change calls update, which reloads the table and closes the open row.
 */
#include "UI/calendarView/CalendarTableView.h"

#include "UI/calendarView/CalendarPanel.h"
#include "UI/calendarView/CalendarTableModel.h"
#include "UI/calendarView/NamePanel.h"
#include "UI/calendarView/SyncCalTableModel.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/AccessLevel.h"
#include "core/util/Platform.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <algorithm>

namespace brelvo {

namespace {

// When false, showPopupMenu still updates the menu but does not pop it up; only the testing setter
// changes this.
bool popupShown = true;

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

} // namespace

void CalendarTableView::setPopupShownForTesting(bool shown) { popupShown = shown; }

// Case-insensitive name order, stable for equal names; the constructor applies the same order to
// the model.
void CalendarTableView::sortCalendars(QList<std::shared_ptr<BrCalendar>>& calendars) {
    std::stable_sort(calendars.begin(), calendars.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->getName(), b->getName(), Qt::CaseInsensitive) < 0;
    });
}

CalendarTableView::CalendarTableView(CalendarTableModel* model, QWidget* parent) : QWidget(parent), model_(model) {
    ContentPanel::apply(this);
    setStyleSheet(QStringLiteral("brelvo--CalendarTableView { border: 1px solid rgb(200,200,200); }"));

    const char* startKey = Platform::isWindows() ? "calendar.start_win" : "calendar.start_mac";
    addZovadivorLbl_ = new LinkLabel(QStringLiteral("<html>") + text(startKey),
                                     IconFactory(IconFactory::CALENDAR_SYNCCAL_24).getIcon(), false, this);
    addZovadivorLbl_->setWordWrap(true);
    addZovadivorLbl_->setActionCommand(QStringLiteral("NEW_SYNC_CAL"));
    addZovadivorLbl_->addActionListener([this](const ActionEvent& event) { emit commandTriggered(event.actionCommand, Origin::LINK); });

    // Sorts the model's own list once before the first load. No sort is applied here when update
    // reloads the list later.
    model_->sortCalendars([](const auto& a, const auto& b) {
        return QString::compare(a->getName(), b->getName(), Qt::CaseInsensitive) < 0;
    });
    tableModel_ = new SyncCalTableModel(this);
    tableModel_->setCalendarList(model_->getCalendars());

    calendarTable_ = new QTableView(this);
    calendarTable_->setModel(tableModel_);
    calendarTable_->setShowGrid(true);
    calendarTable_->horizontalHeader()->hide();
    calendarTable_->verticalHeader()->hide();
    calendarTable_->setSelectionMode(QAbstractItemView::SingleSelection);
    calendarTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
    calendarTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    calendarTable_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    calendarTable_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    calendarTable_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    calendarTable_->horizontalHeader()->setStretchLastSection(true);
    // Selection changes made through selectRowQuietly or update are ignored by way of selecting_;
    // any other selection of a row opens that row.
    connect(calendarTable_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (selecting_) return;
        if (selectedRow() != -1) expandRow();
    });

    connectorMenu_ = new QMenu(this);
    // Each menu entry emits its command with MENU_ITEM as origin, so the controller can tell menu
    // use from the panel buttons.
    const auto item = [this](const QString& label, const QIcon& icon, const QString& command) {
        QAction* action = connectorMenu_->addAction(icon, label);
        connect(action, &QAction::triggered, this, [this, command] { emit commandTriggered(command, Origin::MENU_ITEM); });
        return action;
    };
    // The tags in the locale text are removed, and the item gets bold type through its font
    // instead.
    openMnItem_ = item(text("connection.popup_menu.open").remove(QStringLiteral("<b>")).remove(QStringLiteral("</b>")),
                       IconFactory(IconFactory::OPEN_CALENDAR_16).getIcon(), QStringLiteral("OPEN"));
    QFont bold = openMnItem_->font();
    bold.setBold(true);
    openMnItem_->setFont(bold);
    addSourceMnItem_ = item(text("connection.popup_menu.add_source"), IconFactory(IconFactory::ADD_SOURCE_16).getIcon(), QStringLiteral("ADD_SOURCE"));
    deleteSeparator_ = connectorMenu_->addSeparator();
    cleanupMnItem_ = item(text("calendar.calendar_cleanup"), QIcon(), QStringLiteral("CALENDAR_CLEANUP"));
    // Hidden until showPopupMenu finds write access on the selected connector.
    cleanupMnItem_->setVisible(false);
    deleteMnItem_ = item(text("connection.popup_menu.delete"), IconFactory(IconFactory::DELETE_CALENDAR_16).getIcon(), QStringLiteral("DELETE"));

    // A list replaced from another thread is rebuilt here, on the view's thread.
    connect(model_, &CalendarTableModel::calendarsChanged, this, &CalendarTableView::update);

    installRowWidgets();
    showEmptyState();
    layoutChildren();
}

CalendarTableView::~CalendarTableView() = default;

int CalendarTableView::selectedRow() const {
    const auto rows = calendarTable_->selectionModel()->selectedRows();
    // Selection is single and by rows, so the first selected row is the only one; -1 means nothing
    // is selected.
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool CalendarTableView::anySelectedCalendars() const { return expandedRow_ >= 0; }

std::shared_ptr<BrCalendar> CalendarTableView::getSelectedCalendar() const { return tableModel_->calendarAt(selectedRow()); }

CalendarPanel* CalendarTableView::expandedPanel() const {
    if (expandedRow_ < 0) return nullptr;
    // The open row's panel sits in column 1, because installRowWidgets hides column 0.
    return qobject_cast<CalendarPanel*>(calendarTable_->indexWidget(tableModel_->index(expandedRow_, 1)));
}

// selecting_ silences the selection handler, so a change made in code does not open the row the
// way a user selection would.
void CalendarTableView::selectRowQuietly(int row) {
    selecting_ = true;
    if (row < 0) calendarTable_->clearSelection();
    else calendarTable_->selectRow(row);
    selecting_ = false;
}

void CalendarTableView::setRowExpanded(int row, bool expanded) {
    if (row < 0 || row >= tableModel_->rowCount()) return;
    const int previous = expandedRow_;
    if (expanded) {
        expandedRow_ = row;
    } else if (expandedRow_ == row) {
        expandedRow_ = -1;
    }
    // Widgets are rebuilt when the open row changed, and on every expand call even of the row
    // already open, which gives that row a fresh panel. Collapsing a row that was not open does
    // nothing.
    if (previous != expandedRow_ || expanded) installRowWidgets();
}

// With row 2 open, toggleRow(2) closes it, while toggleRow(3) opens row 3 instead, since at most
// one row is open.
void CalendarTableView::toggleRow(int row) { setRowExpanded(row, expandedRow_ != row); }

void CalendarTableView::expandRow() {
    const int row = selectedRow();
    setRowExpanded(row, true);
    lastSelected_ = row;
}

void CalendarTableView::collapseRow() {
    const int row = selectedRow();
    setRowExpanded(row, false);
    lastSelected_ = row;
}

void CalendarTableView::collapseAllRows() {
    if (expandedRow_ < 0) return;
    expandedRow_ = -1;
    installRowWidgets();
}

void CalendarTableView::singleClickRowExpansion() {
    const int row = selectedRow();
    // NO_ROW_YET means no earlier click is known, so the first click only records the row.
    // Clicking the same row again toggles it, and a click that clears the selection toggles the
    // row selected before.
    if (lastSelected_ != NO_ROW_YET && lastSelected_ >= 0) {
        if (row == lastSelected_) toggleRow(row);
        else if (row == -1) toggleRow(lastSelected_);
    }
    lastSelected_ = row;
}

void CalendarTableView::tableUpdateRowExpansion() {
    // Reopens the last selected row after the widgets were replaced: everything is closed, that
    // row is opened by toggling, and it is selected again without firing the open handler. A row
    // out of range is skipped.
    if (lastSelected_ != NO_ROW_YET && lastSelected_ >= 0 && lastSelected_ < tableModel_->rowCount()) {
        collapseAllRows();
        toggleRow(lastSelected_);
        selectRowQuietly(lastSelected_);
    }
    lastSelected_ = selectedRow();
}

void CalendarTableView::refreshTable() {
    calendarTable_->viewport()->update();
    QWidget::update();
}

void CalendarTableView::showPopupMenu(QPoint globalPoint) {
    const auto calendar = getSelectedCalendar();
    bool writable = false;
    if (calendar) {
        const AccessLevel level = calendar->getAccessLevel();
        // Only contributor, editor, owner and root levels show the clean-up item; with no
        // selection it stays hidden.
        writable = level == AccessLevel::CONTRIBUTOR || level == AccessLevel::EDITOR || level == AccessLevel::OWNER ||
                   level == AccessLevel::ROOT;
    }
    cleanupMnItem_->setVisible(writable);
    if (popupShown) connectorMenu_->popup(globalPoint);
}

void CalendarTableView::update() {
    // If a row was open, lastSelected_ survives so that restoreCheckedRow can reopen it after the
    // reload; otherwise it is cleared.
    if (expandedRow_ < 0) lastSelected_ = -1;
    // Reloading the table model can change the selection, and selecting_ keeps that change from
    // opening a row.
    selecting_ = true;
    tableModel_->setCalendarList(model_->getCalendars());
    selecting_ = false;
    expandedRow_ = -1;
    installRowWidgets();
    showEmptyState();
    refreshTable();
}

void CalendarTableView::installRowWidgets() {
    // Column 0 is shrunk and hidden, so only the widgets in column 1 show.
    calendarTable_->setColumnWidth(0, 0);
    calendarTable_->setColumnHidden(0, true);
    // Read once before the loop; each closed row tells its NamePanel whether it is the selected
    // row.
    const int selected = selectedRow();
    for (int row = 0; row < tableModel_->rowCount(); ++row) {
        const QModelIndex index = tableModel_->index(row, 1);
        const auto calendar = tableModel_->calendarAt(row);
        if (row == expandedRow_) {
            // setIndexWidget deletes any widget it replaces in the cell, so each rebuild makes
            // fresh panels. The open panel's sizeHint height becomes the row height.
            auto* panel = new CalendarPanel(calendar);
            connect(panel, &CalendarPanel::command, this, [this](const QString& c) { emit commandTriggered(c, Origin::PANEL_BUTTON); });
            connect(panel, &CalendarPanel::syncEnableChanged, this, &CalendarTableView::syncEnableChanged);
            // A left single click on the name band closes the row, and a right single click opens
            // the menu at the cursor. A left double click outside the band asks to open the
            // editor, and other clicks are ignored.
            connect(panel, &CalendarPanel::clicked, this, [this](Qt::MouseButton button, int count, QPoint global, bool onName) {
                if (button == Qt::LeftButton && count == 1 && onName) collapseRow();
                else if (button == Qt::RightButton && count == 1) showPopupMenu(global);
                else if (button == Qt::LeftButton && count == 2 && !onName) emit openRequested();
            });
            calendarTable_->setIndexWidget(index, panel);
            calendarTable_->setRowHeight(row, panel->sizeHint().height());
        } else {
            auto* name = new NamePanel(calendar, row == selected);
            // Only left clicks are passed on, after the row is selected without firing the open
            // handler; the controller then expands it. The captured row index stays valid because
            // every list change rebuilds all the widgets.
            connect(name, &NamePanel::clicked, this, [this, row](Qt::MouseButton button, int, QPoint) {
                if (button == Qt::LeftButton) {
                    selectRowQuietly(row);
                    emit tableClicked(button);
                }
            });
            calendarTable_->setIndexWidget(index, name);
            calendarTable_->setRowHeight(row, 30);
        }
    }
}

void CalendarTableView::showEmptyState() {
    const bool empty = tableModel_->rowCount() == 0;
    // An empty list shows only the start link; otherwise only the table shows.
    addZovadivorLbl_->setVisible(empty);
    calendarTable_->setVisible(!empty);
}

void CalendarTableView::layoutChildren() {
    // The link is as tall as its wrapped text needs at the width less both side gaps, or as tall
    // as its size hint if that is larger. The table fills the rest, starting under the link when
    // the link shows and at the top otherwise.
    const int linkHeight = addZovadivorLbl_->isVisible() ? addZovadivorLbl_->heightForWidth(std::max(1, width() - 2 * HGAP)) : 0;
    addZovadivorLbl_->setGeometry(HGAP, 0, std::max(0, width() - 2 * HGAP), std::max(linkHeight, addZovadivorLbl_->sizeHint().height()));
    const int top = addZovadivorLbl_->isVisible() ? addZovadivorLbl_->geometry().bottom() + 1 : 0;
    calendarTable_->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CalendarTableView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

} // namespace brelvo
