#pragma once

#include "core/model/RvObject.h"
#include "core/model/Tag.h"
#include "core/model/calendar/AccessLevel.h"
#include "core/model/calendar/CalendarType.h"
#include "core/util/RgbColor.h"

#include <QDateTime>
#include <QList>
#include <memory>
#include <optional>

namespace brelvo {

class SyncSource;

// Base of a local calendar: the part of a connector that the sources and the store
// see. The calendar owns its list of sources; the source objects themselves are shared
// with copies of the calendar (see BrCalendar's copy constructor), and each source
// points back to its calendar without owning it.
class AbstractCalendar : public RvObject {
public:
    using SourceList = QList<std::shared_ptr<SyncSource>>;

    // The lowest access level among the sources, starting from OWNER (no sources: OWNER).
    AccessLevel getAccessLevel() const;
    // True when getAccessLevel() is below CONTRIBUTOR.
    bool isReadOnly() const;

    const std::optional<RgbColor>& getColor() const { return color_; }
    void setColor(const std::optional<RgbColor>& color) { color_ = color; }
    // The stored form: none without a colour or for ARGB 0, else the ARGB value.
    std::optional<qint32> getColorValue() const;
    // None clears the colour; any value is taken as ARGB with the alpha forced opaque.
    void setColorValue(const std::optional<qint32>& value);

    const QDateTime& getEventLastModified() const { return eventLastModified_; }
    void setEventLastModified(const QDateTime& time) { eventLastModified_ = time; }

    SourceList& getSyncSources() { return syncSources_; }
    const SourceList& getSyncSources() const { return syncSources_; }
    // A new list of the sources of that kind, in list order.
    SourceList getSyncSources(CalendarType kind) const;
    void setSyncSources(const SourceList& sources) { syncSources_ = sources; }

    QList<Tag>& getTags() { return tags_; }
    const QList<Tag>& getTags() const { return tags_; }
    void setTags(const QList<Tag>& tags) { tags_ = tags; }

    bool isDeleted() const { return deleted_; }
    // Marking a calendar deleted also drops its tags; clearing the mark keeps them gone.
    void setDeleted(bool deleted);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

protected:
    AbstractCalendar();
    AbstractCalendar(const AbstractCalendar& other) = default;
    AbstractCalendar& operator=(const AbstractCalendar& other) = default;

private:
    QDateTime eventLastModified_;
    SourceList syncSources_;
    QList<Tag> tags_;
    std::optional<RgbColor> color_;
    bool enabled_ = true;
    bool deleted_ = false;
};

} // namespace brelvo
