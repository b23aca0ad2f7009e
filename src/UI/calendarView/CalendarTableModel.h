#pragma once

#include "core/model/calendar/BrCalendar.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <memory>

namespace brelvo {

// The connectors the connector list shows. The list is replaced whole, also from the
// synchronisation thread after a pass; observers hear `calendarsChanged` afterwards.
class CalendarTableModel : public QObject {
    Q_OBJECT
public:
    using CalendarPtr = std::shared_ptr<BrCalendar>;
    using CalendarList = QList<CalendarPtr>;

    explicit CalendarTableModel(const CalendarList& calendars = {}, QObject* parent = nullptr);

    CalendarList getCalendars() const;
    void setCalendars(const CalendarList& calendars);
    // Orders the held list in place (the view's first build sorts it once).
    template <class Less>
    void sortCalendars(Less less) {
        QMutexLocker lock(&mutex_);
        std::stable_sort(calendars_.begin(), calendars_.end(), less);
    }

signals:
    void calendarsChanged();

private:
    mutable QMutex mutex_;
    CalendarList calendars_;
};

} // namespace brelvo
