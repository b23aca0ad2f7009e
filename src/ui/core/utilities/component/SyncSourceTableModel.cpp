/*
 * Holds a filtered copy of the given sources as a flat table model. The constructor and setModel
 * drop null entries and those whose calendar type is LOCAL, keeping the order, and removeItem
 * takes one row out with the notifications views need. Rows are read through sourceAt, which
 * returns null for any row outside the list.
 */
#include "ui/core/utilities/component/SyncSourceTableModel.h"

#include "core/model/calendar/SyncSource.h"
#include "ui/core/utilities/renderer/ListEntries.h"

namespace brelvo {

namespace {

QList<std::shared_ptr<SyncSource>> withoutLocal(const QList<std::shared_ptr<SyncSource>>& sources) {
    QList<std::shared_ptr<SyncSource>> out;
    // Null pointers are skipped before the type is read.
    for (const auto& s : sources)
        if (s && s->getCalendarType() != CalendarType::LOCAL) out.append(s);
    return out;
}

} // namespace

SyncSourceTableModel::SyncSourceTableModel(const QList<std::shared_ptr<SyncSource>>& sources, QObject* parent)
    : QAbstractTableModel(parent), sources_(withoutLocal(sources)) {}

void SyncSourceTableModel::setModel(const QList<std::shared_ptr<SyncSource>>& sources) {
    // The reset brackets make attached views drop and rebuild every row.
    beginResetModel();
    sources_ = withoutLocal(sources);
    endResetModel();
}

void SyncSourceTableModel::removeItem(const std::shared_ptr<SyncSource>& source) {
    // indexOf compares the pointers themselves, so only this very object matches, and only its
    // first occurrence is removed.
    const int row = int(sources_.indexOf(source));
    if (row < 0) return;
    beginRemoveRows({}, row, row);
    sources_.removeAt(row);
    endRemoveRows();
}

std::shared_ptr<SyncSource> SyncSourceTableModel::sourceAt(int row) const {
    return row >= 0 && row < sources_.size() ? sources_.at(row) : nullptr;
}

int SyncSourceTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(sources_.size()); }

int SyncSourceTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant SyncSourceTableModel::data(const QModelIndex& index, int role) const {
    // Columns 0 and 1 are both answered, though columnCount reports one column.
    if (!index.isValid() || (index.column() != 0 && index.column() != 1)) return {};
    const auto source = sourceAt(index.row());
    if (!source) return {};
    // UserRole yields the shared pointer itself; DisplayRole yields the name.
    if (role == Qt::UserRole) return QVariant::fromValue(source);
    if (role == Qt::DisplayRole) return source->getName();
    return {};
}

QVariant SyncSourceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return section == 0 ? QStringLiteral("Column") : QString();
}

Qt::ItemFlags SyncSourceTableModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace brelvo
