#include "ui/core/dialogs/contact/ObservableModel.h"

#include <algorithm>

namespace brelvo {

void ObservableModel::addObserver(ModelObserver* observer) {
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) return;
    observers_.push_back(observer);
}

void ObservableModel::deleteObserver(ModelObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void ObservableModel::notifyObservers(const QVariant& argument) {
    if (!changed_) return;
    changed_ = false;
    // An observer may register another one while being told; deliver to those present now.
    const std::vector<ModelObserver*> current = observers_;
    for (ModelObserver* observer : current) observer->update(this, argument);
}

} // namespace brelvo
