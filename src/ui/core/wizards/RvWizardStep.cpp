/*
 * Keeps the selection state of one wizard step and its sub-steps. Selecting a step highlights one
 * sub-step, and next and previous move that highlight along the sub-step list by index. Each
 * sub-step is a plain step flagged as a sub-step and is selected or cleared through the same
 * setIsSelected, so the parent's index and the children's flags change together.
 */
#include "ui/core/wizards/RvWizardStep.h"

#include "core/business/BConfiguration.h"

namespace brelvo {

RvWizardStep::RvWizardStep(const QString& key) : stepName_(BConfiguration::getLocaleString(key)) {}

void RvWizardStep::addStep(const QString& key) {
    auto step = std::make_shared<RvWizardStep>(key);
    step->setIsSubStep(true);
    subSteps_.append(step);
}

bool RvWizardStep::getIsFirstStep() const {
    return subSteps_.isEmpty() || subSteps_.first()->isSelected();
}

bool RvWizardStep::getIsLastSelectedSubStep() const {
    return subSteps_.isEmpty() || subSteps_.last()->isSelected();
}

void RvWizardStep::setIsSelected(bool selected, bool fromEnd) {
    if (selected) {
        isSelected_ = true;
        // Sub-steps are touched only while the index is 0, which deselection restores; with three
        // sub-steps and fromEnd, the index becomes 2.
        if (!subSteps_.isEmpty() && selectedSubStep_ == 0) {
            if (fromEnd) selectedSubStep_ = static_cast<int>(subSteps_.size()) - 1;
            subSteps_[selectedSubStep_]->setIsSelected(true);
        }
        return;
    }
    // Resetting to 0 here is what lets the next selection pick the first or last sub-step again.
    if (!subSteps_.isEmpty()) selectedSubStep_ = 0;
    deselectSubSteps();
    isSelected_ = false;
}

void RvWizardStep::deselectSubSteps() {
    for (const auto& step : subSteps_) step->setIsSelected(false);
}

void RvWizardStep::setNextSubStep() {
    deselectSubSteps();
    ++selectedSubStep_;
    // Past the last sub-step nothing is highlighted and the index stays beyond the end; with two
    // sub-steps, moving on from 1 leaves 2.
    if (selectedSubStep_ < subSteps_.size()) {
        subSteps_[selectedSubStep_]->setIsSelected(true);
        isSelected_ = true;
    }
}

void RvWizardStep::setPreviousSubStep() {
    deselectSubSteps();
    --selectedSubStep_;
    // Both bounds are checked because moving back from 0 gives -1.
    if (selectedSubStep_ >= 0 && selectedSubStep_ < subSteps_.size()) {
        subSteps_[selectedSubStep_]->setIsSelected(true);
        isSelected_ = true;
    }
}

} // namespace brelvo
