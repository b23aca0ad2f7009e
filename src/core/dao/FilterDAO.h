#pragma once

#include "core/model/filter/Filter.h"

#include <QList>
#include <memory>

namespace brelvo {

// Reads and writes the user's filters of every kind (one table; the kind of a row is
// decided by which columns it fills). `remove` is the delete operation.
class FilterDAO {
public:
    using FilterList = QList<std::shared_ptr<Filter>>;

    virtual ~FilterDAO() = default;
    virtual FilterList load() = 0;
    virtual FilterList load(bool enabled) = 0;
    // A new filter equal to a stored one is not added: the stored one takes its enabled
    // flag instead (logged as "Filter already exists. No filter entry added.").
    virtual void save(const std::shared_ptr<Filter>& filter) = 0;
    virtual void remove(const Filter& filter) = 0;
};

} // namespace brelvo
