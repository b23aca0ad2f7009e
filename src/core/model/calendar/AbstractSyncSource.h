#pragma once

#include "core/model/RvObject.h"
#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/CalendarType.h"

#include <QDateTime>
#include <memory>
#include <optional>

namespace brelvo {

class AbstractCalendar;

// Base of a sync source: one outside calendar (feed or Hub address, Google calendar,
// Outlook folder id, file path) bound to a connector. The source refers to its
// connector without owning it: the connector owns its sources, so getCalendar() is
// empty once the connector is gone.
class AbstractSyncSource : public RvObject {
public:
    virtual std::shared_ptr<AbstractSyncSource> clone() const = 0;

    // Kind, then calendar kind, then the addresses ignoring case, then the entity order.
    // Not an order: a source is "before" any entity of another kind from either side.
    int compareTo(const RvObject& other) const override;

    AccessLevel getAccessLevel() const { return accessLevel_; }
    void setAccessLevel(AccessLevel level) { accessLevel_ = level; }
    std::shared_ptr<AbstractCalendar> getCalendar() const { return calendar_.lock(); }
    void setCalendar(const std::shared_ptr<AbstractCalendar>& calendar) { calendar_ = calendar; }
    const std::optional<CalendarType>& getCalendarType() const { return calendarType_; }
    virtual void setCalendarType(const std::optional<CalendarType>& type) { calendarType_ = type; }
    const QDateTime& getDateAdded() const { return dateAdded_; }
    void setDateAdded(const QDateTime& date) { dateAdded_ = date; }
    // Kept with "<" and ">" escaped; null when there is none.
    const QString& getDescription() const { return description_; }
    void setDescription(const QString& description);
    const QDateTime& getLastSynchronizedDate() const { return lastSynchronizedDate_; }
    // A null date leaves the previous date in place.
    void setLastSynchronizedDate(const QDateTime& date);
    const QDateTime& getLastUpdated() const { return lastUpdated_; }
    void setLastUpdated(const QDateTime& date) { lastUpdated_ = date; }
    const QDateTime& getPublishedDate() const { return publishedDate_; }
    void setPublishedDate(const QDateTime& date) { publishedDate_ = date; }
    const QString& getSource() const { return source_; }
    virtual void setSource(const QString& source) { source_ = source; }

protected:
    AbstractSyncSource();
    // The entity part, address, kind, access, description and connector are taken
    // over; the dates are copied.
    AbstractSyncSource(const AbstractSyncSource& other) = default;
    AbstractSyncSource& operator=(const AbstractSyncSource& other) = default;

    // The address step of the source orders: both present compare ignoring case,
    // otherwise the one with an address comes first; 0 when both are absent.
    int compareSources(const AbstractSyncSource& other) const;

private:
    QString source_ = QLatin1String("");
    std::optional<CalendarType> calendarType_;
    AccessLevel accessLevel_ = AccessLevel::NONE;
    QString description_;
    QDateTime publishedDate_;
    QDateTime lastSynchronizedDate_;
    QDateTime lastUpdated_;
    QDateTime dateAdded_;
    std::weak_ptr<AbstractCalendar> calendar_;
};

} // namespace brelvo
