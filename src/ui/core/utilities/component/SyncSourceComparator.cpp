/*
 * Compares two sources by name without regard to case, placing named before unnamed; operator()
 * turns this into a less-than for shared pointers that puts non-null before null.
 */
#include "ui/core/utilities/component/SyncSourceComparator.h"

#include "core/model/calendar/SyncSource.h"

namespace brelvo {

int SyncSourceComparator::compare(const SyncSource& a, const SyncSource& b) {
    const bool aNamed = !a.getName().isEmpty();
    const bool bNamed = !b.getName().isEmpty();
    // Example: a named and b unnamed gives 0 − 1 = −1, so a comes first; both unnamed gives 0.
    if (!aNamed || !bNamed) return int(bNamed) - int(aNamed);
    return a.getName().compare(b.getName(), Qt::CaseInsensitive);
}

bool SyncSourceComparator::operator()(const std::shared_ptr<SyncSource>& a, const std::shared_ptr<SyncSource>& b) const {
    // A non-null a sorts before a null b; two nulls are equal.
    if (!a || !b) return a && !b;
    return compare(*a, *b) < 0;
}

} // namespace brelvo
