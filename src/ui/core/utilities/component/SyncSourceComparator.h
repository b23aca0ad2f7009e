#pragma once

#include <memory>

namespace brelvo {

class SyncSource;

// Orders sources by name, ignoring case; a source without a name comes after one with
// a name, and two unnamed sources are equal (a total order, safe for sorting).
struct SyncSourceComparator {
    // Negative, zero or positive.
    static int compare(const SyncSource& a, const SyncSource& b);
    bool operator()(const std::shared_ptr<SyncSource>& a, const std::shared_ptr<SyncSource>& b) const;
};

} // namespace brelvo
