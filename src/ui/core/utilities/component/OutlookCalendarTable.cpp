/*
 * A scrollable list of Outlook data files whose rows open onto a table of that file's calendars
 * with check boxes. Each file gets a strip in a column above a stretch, and this widget filters
 * the strips' mouse events: a press marks the row selected and a release opens or closes it.
 * Opening a row builds an OutlookListTableModel over the file, which turns ticks into the
 * calendars' enabled flags and reports "valid" or "invalid" to the Owner. selectionList_ gathers
 * the calendars of every row opened, and the selection queries read from it.
 */
#include "ui/core/utilities/component/OutlookCalendarTable.h"

#include "core/model/calendar/BrCalendar.h"
#include "core/model/calendar/SyncSource.h"
#include "core/util/RvOutlookDataFile.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/component/RvLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace brelvo {

namespace {

// Case-insensitive name order; an item without a name after every named one.
bool nameLess(const QString& a, const QString& b) {
    // Two empty names compare equal, so stable_sort keeps their order: ("a", "") is true, while
    // ("", "a") and ("", "") are false.
    if (a.isEmpty() || b.isEmpty()) return !a.isEmpty() && b.isEmpty();
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

void paint(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

// ---------------------------------------------------------------------------------------

OutlookCalendarTable::OutlookListTableModel::OutlookListTableModel(OutlookCalendarTable& table,
                                                                   std::shared_ptr<RvOutlookDataFile> dataFile)
    : table_(table), dataFile_(std::move(dataFile)), outlookIcon_(table.outlookIcon_) {
    if (!dataFile_) return;
    auto& calendars = dataFile_->getOutlookCalendars();
    // The data file's own lists are reordered in place, again each time a row opens. Calendar r is
    // matched with folder r by position (isFolderEnabled), so both lists get the same name order;
    // a null calendar sorts as unnamed.
    std::stable_sort(calendars.begin(), calendars.end(), [](const auto& a, const auto& b) {
        return nameLess(a ? a->getName() : QString(), b ? b->getName() : QString());
    });
    auto& folders = dataFile_->getOutlookFolders();
    std::stable_sort(folders.begin(), folders.end(),
                     [](const RvOutlookFolder& a, const RvOutlookFolder& b) { return nameLess(a.getName(), b.getName()); });
}

int OutlookCalendarTable::OutlookListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !dataFile_ ? 0 : int(dataFile_->getOutlookCalendars().size());
}

bool OutlookCalendarTable::OutlookListTableModel::isFolderEnabled(int row) const {
    const auto& folders = dataFile_->getOutlookFolders();
    return row >= 0 && row < folders.size() && folders[row].isEnabled();
}

QVariant OutlookCalendarTable::OutlookListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const auto& calendar = dataFile_->getOutlookCalendars()[index.row()];
    if (index.column() == 0) {
        // Column 0 carries only the tick; column 1 carries the name, the icon and a font struck
        // out when the matching folder is disabled.
        if (role == Qt::CheckStateRole) return calendar->isEnabled() ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return calendar->getName();
    case Qt::DecorationRole: return outlookIcon_;
    case Qt::FontRole: {
        QFont font = table_.font();
        font.setStrikeOut(!isFolderEnabled(index.row()));
        return font;
    }
    default: return {};
    }
}

QVariant OutlookCalendarTable::OutlookListTableModel::headerData(int, Qt::Orientation, int role) const {
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
}

Qt::ItemFlags OutlookCalendarTable::OutlookListTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Rows whose folder is disabled stay selectable but are greyed out and cannot be ticked; only
    // column 0 ever has a check box.
    Qt::ItemFlags f = Qt::ItemIsSelectable;
    const bool enabled = isFolderEnabled(index.row());
    if (enabled) f |= Qt::ItemIsEnabled;
    if (index.column() == 0 && enabled) f |= Qt::ItemIsUserCheckable;
    return f;
}

bool OutlookCalendarTable::OutlookListTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole) return false;
    // Returns true once column and role match; setValueAt decides whether the row changes.
    setValueAt(value.value<Qt::CheckState>() == Qt::Checked, index.row());
    return true;
}

void OutlookCalendarTable::OutlookListTableModel::setValueAt(bool ticked, int row) {
    if (!isFolderEnabled(row) || row >= rowCount()) return;
    // In single mode every calendar of every data file is unticked first, so at most one stays
    // ticked: with A ticked, ticking B clears A and sets B, and unticking leaves none.
    if (table_.parent_ && table_.parent_->checkMode() == CheckMode::SINGLE) {
        for (const auto& file : table_.dataFiles_)
            for (const auto& calendar : file->getOutlookCalendars()) calendar->setEnabled(false);
    }
    const auto& calendar = dataFile_->getOutlookCalendars()[row];
    if (calendar->isEnabled() != ticked) calendar->setEnabled(ticked);
    // Every open list is repainted, since single mode may have changed calendars shown in other
    // rows.
    table_.repaintLists();
    if (!table_.parent_) return;
    // "valid" is sent as soon as this calendar is on; "invalid" only when nothing in
    // selectionList_ is still on, so unticking one of two sends no event.
    if (calendar->isEnabled()) table_.parent_->fireEvent(QStringLiteral("valid"));
    else if (!table_.anyCalendarsSelected()) table_.parent_->fireEvent(QStringLiteral("invalid"));
}

// ---------------------------------------------------------------------------------------

OutlookCalendarTable::OutlookCalendarTable(Owner* owner, const DataFiles& dataFiles, QWidget* parent)
    : QWidget(parent), outlookIcon_(IconFactory(IconFactory::CALENDAR_OUTLOOK_16).getIcon()),
      expandIcon_(IconFactory(IconFactory::TREE_EXPAND).getIcon()),
      collapseIcon_(IconFactory(IconFactory::TREE_COLLAPSE).getIcon()),
      dataFileIcon_(IconFactory(IconFactory::ICON_PST).getIcon()), dataFiles_(dataFiles), parent_(owner) {
    paint(this, Qt::white);
    scrollPane_ = new QScrollArea(this);
    scrollPane_->setWidgetResizable(true);
    // The scroll bar is always shown so the width does not jump as rows open and close.
    scrollPane_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    rowsPanel_ = new QWidget;
    paint(rowsPanel_, Qt::white);
    rowsLayout_ = new QVBoxLayout(rowsPanel_);
    rowsLayout_->setContentsMargins(0, 0, 0, 0);
    rowsLayout_->setSpacing(0);
    // The stretch stays last and pushes the rows to the top; rebuildRows inserts each row just
    // before it.
    rowsLayout_->addStretch(1);
    scrollPane_->setWidget(rowsPanel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollPane_);
    rebuildRows();
}

OutlookCalendarTable::~OutlookCalendarTable() = default;

QWidget* OutlookCalendarTable::dataFilePanel(const RvOutlookDataFile& dataFile, bool expanded, QWidget* parent) const {
    auto* panel = new QWidget(parent);
    paint(panel, QColor(245, 245, 245));
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(2);
    auto* state = new RvLabel(expanded ? collapseIcon_ : expandIcon_, panel);
    state->setObjectName(QStringLiteral("expansionStateLbl"));
    auto* name = new RvLabel(dataFile.toString(), panel);
    name->setObjectName(QStringLiteral("dataFileLbl"));
    name->setIcon(dataFileIcon_);
    QFont font = name->font();
    font.setBold(expanded && dataFile.isEnabled());
    name->setFont(font);
    row->addWidget(state, 0, Qt::AlignTop);
    row->addWidget(name, 1);
    panel->setFixedHeight(20);
    return panel;
}

void OutlookCalendarTable::rebuildRows() {
    // Deleting a box also deletes its strip and any open list and model, as they are its children;
    // selectionList_ is not touched.
    for (Row& row : rows_) delete row.box;
    rows_.clear();
    for (const auto& file : dataFiles_) {
        Row row;
        row.box = new QWidget(rowsPanel_);
        auto* box = new QVBoxLayout(row.box);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        row.strip = dataFilePanel(*file, false, row.box);
        // rowHeight_ overrides the panel's own 20: it is 20 after construction and 30 after
        // setTableModel.
        row.strip->setFixedHeight(rowHeight_);
        // The table watches each strip, so clicks on it reach eventFilter.
        row.strip->installEventFilter(this);
        box->addWidget(row.strip);
        rowsLayout_->insertWidget(int(rows_.size()), row.box);
        rows_.push_back(row);
    }
}

bool OutlookCalendarTable::isExpanded(int row) const { return row >= 0 && row < rowCount() && rows_[row].child; }

void OutlookCalendarTable::expandRow(int row) {
    if (row < 0 || row >= rowCount() || isExpanded(row)) return;
    const auto& file = dataFiles_[row];
    // Opening a row enables the data file; collapsing does not disable it.
    file->setEnabled(true);
    Row& entry = rows_[row];
    entry.child = new QWidget(entry.box);
    paint(entry.child, RvColors(RvColors::PANEL_BACKGROUND).color());
    auto* layout = new QVBoxLayout(entry.child);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The open part starts with its own header in expanded style, below the row's strip.
    layout->addWidget(dataFilePanel(*file, true, entry.child));
    entry.list = new QTableView(entry.child);
    auto* model = new OutlookListTableModel(*this, file);
    // Parented to the view, the model is deleted with it when the row collapses.
    model->setParent(entry.list);
    entry.list->setModel(model);
    entry.list->setSelectionMode(QAbstractItemView::SingleSelection);
    entry.list->setShowGrid(false);
    entry.list->horizontalHeader()->hide();
    entry.list->verticalHeader()->hide();
    entry.list->setColumnWidth(0, 20);
    entry.list->setColumnWidth(1, 200);
    entry.list->setFrameShape(QFrame::NoFrame);
    QPalette p = entry.list->palette();
    p.setColor(QPalette::Highlight, Qt::white); // the selection does not show
    p.setColor(QPalette::HighlightedText, Qt::black);
    entry.list->setPalette(p);
    // The height fits every calendar row plus 2 pixels, so the list never scrolls itself and the
    // outer scroll area does the scrolling: with rows 30 pixels high, 3 calendars give 92.
    const int height = entry.list->verticalHeader()->length() + 2;
    entry.list->setFixedHeight(height);
    auto* indent = new QHBoxLayout;
    indent->setContentsMargins(10, 0, 0, 0);
    indent->addWidget(entry.list);
    layout->addLayout(indent);
    entry.box->layout()->addWidget(entry.child);
    entry.child->show();
    // Each opening appends the file's calendars again; collapsing never removes them.
    selectionList_.append(file->getOutlookCalendars());
}

void OutlookCalendarTable::collapseRow(int row) {
    if (!isExpanded(row)) return;
    // Deleting the child takes the list and its model with it; both pointers are cleared because
    // isExpanded and calendarList test them.
    delete rows_[row].child;
    rows_[row].child = nullptr;
    rows_[row].list = nullptr;
}

void OutlookCalendarTable::toggleRow(int row) {
    if (isExpanded(row)) collapseRow(row);
    else expandRow(row);
}

void OutlookCalendarTable::setRowSelected(int row, bool selected) {
    if (row >= 0 && row < rowCount()) rows_[row].selected = selected;
}

bool OutlookCalendarTable::isRowSelected(int row) const { return row >= 0 && row < rowCount() && rows_[row].selected; }

QWidget* OutlookCalendarTable::rowStrip(int row) const { return row >= 0 && row < rowCount() ? rows_[row].strip : nullptr; }

QTableView* OutlookCalendarTable::calendarList(int row) const {
    return row >= 0 && row < rowCount() ? rows_[row].list : nullptr;
}

void OutlookCalendarTable::repaintLists() {
    for (const Row& row : rows_) {
        if (!row.list) continue;
        auto* model = row.list->model();
        // The range covers both columns of every calendar, so the view re-reads ticks and
        // strike-out fonts.
        emit model->dataChanged(model->index(0, 0), model->index(model->rowCount() - 1, 1));
        row.list->viewport()->update();
    }
}

bool OutlookCalendarTable::anyCalendarsSelected() const {
    return std::any_of(selectionList_.begin(), selectionList_.end(), [](const auto& c) { return c && c->isEnabled(); });
}

void OutlookCalendarTable::expandCollapseAllRows(bool expand) {
    for (int r = 0; r < rowCount(); ++r) {
        if (expand) expandRow(r);
        else collapseRow(r);
    }
}

void OutlookCalendarTable::expandRowsOfSelectedCalendars() {
    bool otherThanFirst = false;
    const bool single = parent_ && parent_->checkMode() == CheckMode::SINGLE;
    for (const auto& file : dataFiles_) {
        for (const auto& calendar : file->getOutlookCalendars()) {
            if (!calendar->isEnabled()) continue;
            int row = -1;
            // The row is the first data file equal to the calendar's file; an unmatched -1 is
            // ignored by expandRow.
            for (int r = 0; r < dataFiles_.size(); ++r) {
                if (dataFiles_[r]->equals(*file)) {
                    row = r;
                    break;
                }
            }
            expandRow(row);
            if (row > 0) otherThanFirst = true;
            // In single mode only the first ticked calendar's row opens, and row 0 is not opened
            // in addition.
            if (single) return;
        }
    }
    // When no ticked calendar lies beyond the first file, the first row opens: ticked calendars
    // only in file 2 open row 2 alone, and none at all opens row 0.
    if (!otherThanFirst) expandRow(0);
}

QList<std::shared_ptr<BrCalendar>> OutlookCalendarTable::getSelectedCalendars() const {
    QList<std::shared_ptr<BrCalendar>> out;
    for (const auto& c : selectionList_)
        if (c && c->isEnabled()) out.append(c);
    return out;
}

OutlookCalendarTable::DataFiles OutlookCalendarTable::getSelectedDataFiles() const {
    DataFiles out;
    bool anyOpen = false;
    for (int r = 0; r < rowCount(); ++r) anyOpen = anyOpen || isExpanded(r);
    // With every row closed nothing is returned, even if rows were marked by clicks; otherwise the
    // marked rows come back in row order.
    if (!anyOpen) return out;
    for (int r = 0; r < rowCount(); ++r)
        if (rows_[r].selected) out.append(dataFiles_[r]);
    return out;
}

void OutlookCalendarTable::selectAllCalendars(bool select) {
    // Opening all rows first fills selectionList_ with every file's calendars; closing keeps what
    // it held, so they can still be unticked.
    expandCollapseAllRows(select);
    QList<RvOutlookFolder> folders;
    for (const auto& file : dataFiles_) folders.append(file->getOutlookFolders());
    for (const auto& calendar : selectionList_) {
        if (!select) {
            calendar->setEnabled(false);
            continue;
        }
        const auto& sources = calendar->getSyncSources();
        // A calendar without a sync source is left as it was.
        if (sources.isEmpty() || !sources.first()) continue;
        const QString entry = sources.first()->getSource();
        // A calendar is ticked only when its first sync source names the entry ID of an enabled
        // folder in any data file; no owner event is sent.
        const bool enabledFolder = std::any_of(folders.begin(), folders.end(), [&entry](const RvOutlookFolder& f) {
            return f.isEnabled() && f.getEntryID() == entry;
        });
        if (enabledFolder) calendar->setEnabled(true);
    }
    repaintLists();
}

void OutlookCalendarTable::setCheckBoxMode(CheckMode mode) {
    if (parent_) parent_->setCheckMode(mode);
}

void OutlookCalendarTable::setTableModel(const DataFiles& dataFiles) {
    dataFiles_ = dataFiles;
    rowHeight_ = 30;
    rebuildRows();
}

bool OutlookCalendarTable::eventFilter(QObject* watched, QEvent* event) {
    for (int r = 0; r < rowCount(); ++r) {
        if (watched != rows_[r].strip) continue;
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A plain click makes this the only selected row; a Ctrl-click flips its mark and
            // keeps the others.
            if (!(mouse->modifiers() & Qt::ControlModifier))
                for (Row& row : rows_) row.selected = false;
            rows_[r].selected = !(mouse->modifiers() & Qt::ControlModifier) || !rows_[r].selected;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            // The release opens or closes the row whatever the modifiers; both events are
            // consumed.
            toggleRow(r);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace brelvo
