#pragma once

#include "ui/core/wizards/Attribute.h"
#include "ui/core/wizards/RvWizardStep.h"

#include <QVariantMap>
#include <initializer_list>

namespace brelvo {

class RvWizardPanel;

// One rule of a wizard's page graph: from `startPage` to `navPage` (a page rule) or,
// from `startPage`, install `stepList` (a step rule), when every attribute holds.
class PageNavigationProperty {
public:
    PageNavigationProperty(RvWizardPanel* startPage, RvWizardPanel* navPage, std::initializer_list<Attribute> attributes = {});
    PageNavigationProperty(RvWizardPanel* startPage, RvWizardStep::List stepList, std::initializer_list<Attribute> attributes = {});

    RvWizardPanel* getStartPage() const { return startPage_; }
    RvWizardPanel* getNavPage() const { return navPage_; }
    const RvWizardStep::List& getStepList() const { return stepList_; }
    // A key given twice keeps the later value.
    const QVariantMap& getAttributes() const { return attributes_; }

    // True when each condition's value equals the wizard's value under its key; a
    // missing wizard value never matches; no conditions always hold.
    bool holds(const QVariantMap& values) const;

private:
    RvWizardPanel* startPage_;
    RvWizardPanel* navPage_ = nullptr;
    RvWizardStep::List stepList_;
    QVariantMap attributes_;
};

} // namespace brelvo
