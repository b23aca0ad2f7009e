#pragma once

#include "core/synchronize/SyncAction.h"

#include <QList>
#include <memory>
#include <utility>
#include <vector>

namespace brelvo {

class Event;
class SyncSource;

// One change found in a source (by a load task) or in the store (for the write-back):
// the event, what happened to it and, for an occurrence exception, its recurring event.
class SyncEvent {
public:
    SyncEvent(std::shared_ptr<SyncSource> source, std::shared_ptr<Event> event, SyncAction action = SyncAction::NONE)
        : event_(std::move(event)), action_(action), source_(std::move(source)) {}
    explicit SyncEvent(std::shared_ptr<Event> event, SyncAction action = SyncAction::NONE)
        : event_(std::move(event)), action_(action) {}

    SyncAction getAction() const { return action_; }
    const std::shared_ptr<Event>& getEvent() const { return event_; }
    const std::shared_ptr<Event>& getOriginalEvent() const { return originalEvent_; }
    const std::shared_ptr<SyncSource>& getSource() const { return source_; }
    bool isInvitation() const { return invited_; }
    void setAction(SyncAction action) { action_ = action; }
    void setEvent(std::shared_ptr<Event> event) { event_ = std::move(event); }
    void setIsInvitation(bool invited) { invited_ = invited; }
    void setOriginalEvent(std::shared_ptr<Event> event) { originalEvent_ = std::move(event); }
    void setSource(std::shared_ptr<SyncSource> source) { source_ = std::move(source); }

private:
    std::shared_ptr<Event> event_;
    SyncAction action_ = SyncAction::NONE;
    std::shared_ptr<Event> originalEvent_;
    std::shared_ptr<SyncSource> source_;
    bool invited_ = false;
};

// The changes of a pass by source, in the order the sources were met. A source appears
// at most once (looked up by object identity).
class SyncEventMap {
public:
    using Entry = std::pair<std::shared_ptr<SyncSource>, QList<SyncEvent>>;

    // The list of `source`, created empty on first use.
    QList<SyncEvent>& operator[](const std::shared_ptr<SyncSource>& source);
    const QList<SyncEvent>* find(const SyncSource* source) const;
    bool contains(const SyncSource* source) const { return find(source) != nullptr; }
    // Adds every entry of `other` (lists of a source already present are appended).
    void addAll(const SyncEventMap& other);
    QList<std::shared_ptr<SyncSource>> keys() const;
    bool isEmpty() const { return entries_.empty(); }
    int size() const { return static_cast<int>(entries_.size()); }

    std::vector<Entry>::iterator begin() { return entries_.begin(); }
    std::vector<Entry>::iterator end() { return entries_.end(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
};

} // namespace brelvo
