/*
 * Implements a table view that never shows the caller's model directly. setModel wraps each given
 * model in a fresh CaseInsensitiveSortableModel parented to the table, and re-applies the current
 * sort. The row helpers then translate between view rows and the caller's rows through that proxy.
 */
#include "ui/core/utilities/component/RvSortableTable.h"

#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/CaseInsensitiveSortableModel.h"

#include <QHeaderView>

namespace brelvo {

RvSortableTable::RvSortableTable(QWidget* parent) : RvSortableTable(nullptr, parent) {}

RvSortableTable::RvSortableTable(QAbstractItemModel* model, QWidget* parent) : QTableView(parent) {
    // The program's default font replaces the style's font.
    setFont(RvFont(RvFont::Default).font());
    if (model) setModel(model);
    // Unsorted until a header is clicked.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the indicator's section, which was just cleared to -1,
    // so the rows keep the model's order.
    setSortingEnabled(true);
}

CaseInsensitiveSortableModel* RvSortableTable::createCaseInsensitiveSortableModel(QAbstractItemModel* model,
                                                                                   QObject* parent) {
    return new CaseInsensitiveSortableModel(model, parent);
}

// The new proxy is installed before the old one is deleted, so the view never refers to a freed
// proxy. A null model leaves the view with no model, and passing the same model again still builds
// a new proxy.
void RvSortableTable::setModel(QAbstractItemModel* model) {
    CaseInsensitiveSortableModel* old = sortable_;
    sortable_ = model ? createCaseInsensitiveSortableModel(model, this) : nullptr;
    QTableView::setModel(sortable_);
    // The header's current sort is applied to the new proxy, so a table sorted by a column stays
    // sorted after its model changes.
    if (sortable_ && isSortingEnabled() && horizontalHeader()->sortIndicatorSection() >= 0)
        sortable_->sort(horizontalHeader()->sortIndicatorSection(), horizontalHeader()->sortIndicatorOrder());
    delete old;
}

// Returns null when no model has been set.
QAbstractItemModel* RvSortableTable::getActualModel() const { return sortable_ ? sortable_->sourceModel() : nullptr; }

// Returns -1 without a model; an out-of-range row gives an invalid index, whose row is also -1.
int RvSortableTable::getActualRowAt(int row) const {
    if (!sortable_) return -1;
    return sortable_->mapToSource(sortable_->index(row, 0)).row();
}

int RvSortableTable::getSortedRowAt(int actualRow) const {
    if (!sortable_ || !sortable_->sourceModel()) return -1;
    return sortable_->mapFromSource(sortable_->sourceModel()->index(actualRow, 0)).row();
}

} // namespace brelvo
