#pragma once

#include "core/model/calendar/BrCalendar.h"

#include <QAbstractTableModel>
#include <QList>
#include <memory>

namespace brelvo {

// The table model of the connector list: its own copy of the connectors, one row each;
// column 0 ("CheckBox") never shows, column 1 ("Name") carries the connector.
class SyncCalTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using CalendarPtr = std::shared_ptr<BrCalendar>;
    static constexpr int CalendarRole = Qt::UserRole + 1;

    explicit SyncCalTableModel(QObject* parent = nullptr);

    void setCalendarList(const QList<CalendarPtr>& calendars);
    CalendarPtr calendarAt(int row) const;
    const QList<CalendarPtr>& calendarList() const { return calendarList_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QList<CalendarPtr> calendarList_;
};

} // namespace brelvo
