#pragma once

#include "core/model/Tag.h"
#include "core/model/filter/Filter.h"

#include <optional>

namespace brelvo {

// Keeps events that carry a tag.
class TagFilter : public Filter {
public:
    TagFilter();
    explicit TagFilter(const Tag& tag);

    // 1 against anything but a tag filter; otherwise the tag names ignoring case (0 when a
    // name is missing).
    int compareTo(const RvObject& other) const override;
    using RvObject::equals;

    const std::optional<Tag>& getTag() const { return tag_; }
    void setTag(const std::optional<Tag>& tag) { tag_ = tag; }

private:
    std::optional<Tag> tag_;
};

} // namespace brelvo
