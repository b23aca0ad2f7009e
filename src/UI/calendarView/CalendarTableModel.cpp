/*
 * Holds the connector list behind a mutex so the synchronisation thread can replace it while the
 * view reads copies; the change signal is emitted after the lock is released.
 */
#include "UI/calendarView/CalendarTableModel.h"

namespace brelvo {

CalendarTableModel::CalendarTableModel(const CalendarList& calendars, QObject* parent) : QObject(parent), calendars_(calendars) {}

CalendarTableModel::CalendarList CalendarTableModel::getCalendars() const {
    QMutexLocker lock(&mutex_);
    return calendars_;
}

void CalendarTableModel::setCalendars(const CalendarList& calendars) {
    {
        QMutexLocker lock(&mutex_);
        calendars_ = calendars;
    }
    emit calendarsChanged();
}

} // namespace brelvo
