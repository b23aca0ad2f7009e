#pragma once

#include "core/model/RvObject.h"
#include "core/model/filter/FilterType.h"

#include <optional>

namespace brelvo {

// A stored condition that narrows a list of events; the kinds (time, text, tag, person)
// share table "Filter". Only enabled filters are applied.
class Filter : public RvObject {
public:
    Filter();
    // Kind, key, name, eval and filter type; the copy is disabled.
    Filter(const Filter& other);
    Filter& operator=(const Filter& other) = delete;

    qint32 getEval() const { return eval_; }
    void setEval(qint32 eval) { eval_ = eval; }
    const std::optional<FilterType>& getFilterType() const { return filterType_; }
    void setFilterType(std::optional<FilterType> type) { filterType_ = type; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

    // The name, " - " and the entity kind's name.
    QString toString() const override;

protected:
    explicit Filter(FilterType type);

private:
    qint32 eval_ = 0;
    std::optional<FilterType> filterType_;
    bool enabled_ = false;
};

} // namespace brelvo
