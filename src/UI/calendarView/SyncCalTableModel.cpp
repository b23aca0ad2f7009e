/*
 * Holds the connector list as a flat two-column table. The whole list is swapped at once inside a
 * model reset, so attached views drop their indexes and read every row again.
 */
#include "UI/calendarView/SyncCalTableModel.h"

namespace brelvo {

SyncCalTableModel::SyncCalTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void SyncCalTableModel::setCalendarList(const QList<CalendarPtr>& calendars) {
    beginResetModel();
    calendarList_ = calendars;
    endResetModel();
}

SyncCalTableModel::CalendarPtr SyncCalTableModel::calendarAt(int row) const {
    // Any row outside 0..size-1 gives null, which data() turns into an empty QVariant.
    return row >= 0 && row < calendarList_.size() ? calendarList_[row] : nullptr;
}

// A valid parent asks for a child level; the table is flat, so it has none.
int SyncCalTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : static_cast<int>(calendarList_.size()); }

int SyncCalTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SyncCalTableModel::data(const QModelIndex& index, int role) const {
    const auto calendar = calendarAt(index.row());
    if (!calendar || index.column() > 1) return {};
    if (role == Qt::DisplayRole && index.column() == 1) return calendar->getName();
    // Answers CalendarRole on either column. The pointer carries no ownership: the model's list of
    // shared pointers is what holds the connector.
    if (role == CalendarRole) return QVariant::fromValue(static_cast<void*>(calendar.get()));
    return {};
}

QVariant SyncCalTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (section == 0) return QStringLiteral("CheckBox");
    if (section == 1) return QStringLiteral("Name");
    return {};
}

Qt::ItemFlags SyncCalTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace brelvo
