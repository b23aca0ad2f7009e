#pragma once

#include "ui/core/wizards/RvWizardPageEvent.h"

namespace brelvo {

// Receives the page events of the pages it is registered with, on the firing thread.
class RvWizardPageListener {
public:
    virtual ~RvWizardPageListener() = default;
    virtual void pageEventOccurred(const RvWizardPageEvent& event) = 0;
};

} // namespace brelvo
