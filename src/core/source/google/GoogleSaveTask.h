#pragma once

#include "core/synchronize/AbstractSaveTask.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

namespace brelvo {

class CalendarEventEntry;
class CalendarService;

// Save task of a Google calendar source: inserts, updates or deletes the local changes of
// a pass in the source's event feed and gives the written events the service's ids and
// times. Google keeps a recurring event's exception dates as cancelled instances, so the
// rule is sent without them and they are put back afterwards. A failure of one event is
// shown on the message log and the next one follows; the quota answer stops the rest.
class GoogleSaveTask : public AbstractSaveTask {
public:
    GoogleSaveTask(std::shared_ptr<SyncSource> source, EventList events, DataAccessAction action);
    ~GoogleSaveTask() override;

protected:
    void create(const EventList& events) override;
    void update(const EventList& events) override;
    void remove(const EventList& events) override;

private:
    void detachExDates(const EventList& events);
    void reattachExDates(Event& event);
    void reattachExDates(const EventList& events);
    // Runs `send` with the exception dates taken off the events; they are put back
    // whatever happens.
    void withExDatesDetached(const EventList& events, const std::function<void()>& send);
    CalendarEventEntry loadEvent(const QString& itemId);
    CalendarService& service();
    // Inserts one group; the number written. The quota answer ends the group.
    int createGroup(const EventList& group);

    std::shared_ptr<CalendarService> googleService;
    QHash<qint64, QList<QDateTime>> exDateMap;
    QString calendarUrl;
    QString setupError_;
    // Item ids of the events this task inserted, by event key.
    QHash<qint64, QString> writtenIds_;
};

} // namespace brelvo
