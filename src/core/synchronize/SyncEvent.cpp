/*
 * Keeps changes per source as a list of pairs in insertion order. Sources are matched by pointer
 * identity, not by value, so lookup is linear.
 */
#include "core/synchronize/SyncEvent.h"

namespace brelvo {

QList<SyncEvent>& SyncEventMap::operator[](const std::shared_ptr<SyncSource>& source) {
    for (auto& entry : entries_) {
        if (entry.first.get() == source.get()) return entry.second;
    }
    // An unknown source gets an empty list appended, so even a read through operator[] adds an
    // entry.
    entries_.emplace_back(source, QList<SyncEvent>());
    return entries_.back().second;
}

const QList<SyncEvent>* SyncEventMap::find(const SyncSource* source) const {
    for (const auto& entry : entries_) {
        if (entry.first.get() == source) return &entry.second;
    }
    return nullptr;
}

void SyncEventMap::addAll(const SyncEventMap& other) {
    // A source's list in both maps is concatenated, not merged.
    for (const auto& entry : other.entries_) (*this)[entry.first].append(entry.second);
}

QList<std::shared_ptr<SyncSource>> SyncEventMap::keys() const {
    QList<std::shared_ptr<SyncSource>> result;
    for (const auto& entry : entries_) result.append(entry.first);
    return result;
}

} // namespace brelvo
