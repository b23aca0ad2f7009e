#pragma once

#include <QList>
#include <QString>
#include <memory>

namespace brelvo {

// One entry of a wizard's step list, with optional sub-steps; the controller marks the
// current one, which the step list shows in a heading font.
class RvWizardStep {
public:
    using Ptr = std::shared_ptr<RvWizardStep>;
    using List = QList<Ptr>;

    // The text is looked up once, from the message bundle key.
    explicit RvWizardStep(const QString& key);

    QString toString() const { return stepName_; }
    // Appends a sub-step made from the key.
    void addStep(const QString& key);
    void clearSteps() { subSteps_.clear(); }
    // True without sub-steps or when the first is highlighted.
    bool getIsFirstStep() const;
    // True without sub-steps or when the last is highlighted.
    bool getIsLastSelectedSubStep() const;
    const QString& getStep() const { return stepName_; }
    const List& getSubSteps() const { return subSteps_; }
    int getSelectedSubStep() const { return selectedSubStep_; }
    bool isSelected() const { return isSelected_; }
    bool isSubStep() const { return isSubStep_; }
    void setIsSelected(bool selected) { setIsSelected(selected, false); }
    // Selecting from the end highlights the last sub-step instead of the first.
    void setIsSelected(bool selected, bool fromEnd);
    void setIsSubStep(bool subStep) { isSubStep_ = subStep; }
    void setNextSubStep();
    void setPreviousSubStep();

private:
    void deselectSubSteps();

    QString stepName_;
    List subSteps_;
    int selectedSubStep_ = 0;
    bool isSelected_ = false;
    bool isSubStep_ = false;
};

} // namespace brelvo
