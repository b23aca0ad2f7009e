#pragma once

#include "core/brelvoEvent/BrelvoEvent.h"
#include "core/brelvoEvent/BrelvoEventListener.h"

#include <vector>

namespace brelvo::test {

// Records the types of the events that the wizard `Wizard` (a singleton) posts on the bus.
template <class Wizard>
class WizardEventRecorder : public BrelvoEventListener {
public:
    void uiEventOccurred(const BrelvoEvent& event) override {
        if (event.isSource(Wizard::getInstance())) fromWizard.push_back(event.type);
    }
    std::vector<UIEventType> fromWizard;
};

} // namespace brelvo::test
