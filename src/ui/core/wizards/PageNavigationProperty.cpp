/*
 * Holds one navigation rule and tests it against the wizard's values; the controller scans these
 * rules, taking a page rule's target or a step rule's list when the start page and the conditions
 * match.
 */
#include "ui/core/wizards/PageNavigationProperty.h"

namespace brelvo {
namespace {
QVariantMap toMap(std::initializer_list<Attribute> attributes) {
    QVariantMap map;
    for (const auto& a : attributes) map.insert(a.getKey(), a.getValue());
    return map;
}
} // namespace

PageNavigationProperty::PageNavigationProperty(RvWizardPanel* startPage, RvWizardPanel* navPage,
                                               std::initializer_list<Attribute> attributes)
    : startPage_(startPage), navPage_(navPage), attributes_(toMap(attributes)) {}

PageNavigationProperty::PageNavigationProperty(RvWizardPanel* startPage, RvWizardStep::List stepList,
                                               std::initializer_list<Attribute> attributes)
    : startPage_(startPage), stepList_(std::move(stepList)), attributes_(toMap(attributes)) {}

bool PageNavigationProperty::holds(const QVariantMap& values) const {
    for (auto it = attributes_.cbegin(); it != attributes_.cend(); ++it) {
        const auto found = values.constFind(it.key());
        // Uses QVariant equality; wizard keys that no condition names are ignored, and the first
        // mismatch ends the test.
        if (found == values.cend() || !(it.value() == found.value())) return false;
    }
    return true;
}

} // namespace brelvo
