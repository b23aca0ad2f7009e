#pragma once

#include "core/model/filter/Filter.h"

#include <memory>

namespace brelvo {

class RvPerson;

// Keeps events that a contact attends.
class RvPersonFilter : public Filter {
public:
    RvPersonFilter();
    explicit RvPersonFilter(std::shared_ptr<RvPerson> person);

    // 1 against anything but a person filter; otherwise the contact order of the two persons.
    int compareTo(const RvObject& other) const override;
    using RvObject::equals;

    const std::shared_ptr<RvPerson>& getZrnPerson() const { return rvPerson_; }
    void setZrnPerson(const std::shared_ptr<RvPerson>& person) { rvPerson_ = person; }

private:
    std::shared_ptr<RvPerson> rvPerson_;
};

} // namespace brelvo
