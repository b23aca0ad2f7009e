#pragma once

#include <QString>
#include <memory>

namespace brelvo {

class FocusPoint;

// Turns a point of interest into the address of its usage report.
class URLBuildingStrategy {
public:
    virtual ~URLBuildingStrategy() = default;
    virtual QString buildURL(const std::shared_ptr<FocusPoint>& focusPoint) = 0;
};

} // namespace brelvo
