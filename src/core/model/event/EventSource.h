#pragma once

#include "core/model/event/Transparency.h"
#include "core/model/event/Visibility.h"

#include <QDateTime>
#include <QString>
#include <memory>

namespace brelvo {

class AbstractSyncSource;
class Event;

// The link of one event to one sync source: the item's ids in that source, when the two
// were last synchronised and the source's update sequence. Keyed in the store by the pair
// (event, source); equal links have the same event key and the same source key.
class EventSource {
public:
    EventSource() = default;
    // A new link to `source`: OPAQUE, PUBLIC for an Outlook source and DEFAULT otherwise,
    // no item id and no event.
    explicit EventSource(std::shared_ptr<AbstractSyncSource> source);
    // A plain copy (same source object, same event): what containers use.
    EventSource(const EventSource& other) = default;
    EventSource& operator=(const EventSource& other) = default;
    // The link as another event takes it over: a clone of the source, every value but the
    // event reference. The link must have a source.
    static EventSource copyOf(const EventSource& other);

    // Back reference to the owning event (not owned; valid while that event lives).
    Event* getEvent() const { return event_; }
    void setEvent(Event* event) { event_ = event; }
    const std::shared_ptr<AbstractSyncSource>& getSyncSource() const { return syncSource_; }
    void setSyncSource(const std::shared_ptr<AbstractSyncSource>& source) { syncSource_ = source; }
    const QString& getSourceString() const { return sourceString_; }
    void setSourceString(const QString& id) { sourceString_ = id; }
    const QString& getAlternateSourceString() const { return alternateSourceString_; }
    void setAlternateSourceString(const QString& id) { alternateSourceString_ = id; }
    const QDateTime& getEventLastSynchronized() const { return eventLastSynchronized_; }
    void setEventLastSynchronized(const QDateTime& date) { eventLastSynchronized_ = date; }
    qint32 getUpdateSequence() const { return updateSequence_; }
    void setUpdateSequence(qint32 sequence) { updateSequence_ = sequence; }
    Transparency getTransparency() const { return transparency_; }
    void setTransparency(Transparency transparency) { transparency_ = transparency; }
    Visibility getVisibility() const { return visibility_; }
    void setVisibility(Visibility visibility) { visibility_ = visibility; }
    bool isOrigin() const { return origin_; }
    void setOrigin(bool origin) { origin_ = origin; }
    bool isInvitation() const { return invitation_; }
    void setInvitation(bool invitation) { invitation_ = invitation; }

    // Visibility ordinal difference, then transparency ordinal difference.
    int compareTo(const EventSource& other) const;
    // Same event key and same source key (a missing event or source counts as key 0).
    bool equals(const EventSource& other) const;
    bool operator==(const EventSource& other) const { return equals(other); }
    // From the event key and the source key, so it always agrees with equals.
    std::int32_t hashCode() const;

private:
    Event* event_ = nullptr;
    std::shared_ptr<AbstractSyncSource> syncSource_;
    QString sourceString_;
    QString alternateSourceString_;
    QDateTime eventLastSynchronized_;
    qint32 updateSequence_ = 0;
    Transparency transparency_ = Transparency::OPAQUE;
    Visibility visibility_ = Visibility::DEFAULT;
    bool origin_ = false;
    bool invitation_ = false;
};

inline size_t qHash(const EventSource& link, size_t seed = 0) {
    return static_cast<size_t>(static_cast<std::uint32_t>(link.hashCode())) ^ seed;
}

} // namespace brelvo
