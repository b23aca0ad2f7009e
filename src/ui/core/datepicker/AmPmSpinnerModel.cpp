/*
 * Answers a spinner's next and previous values from a fixed list. The getters only look at
 * neighbours, and setValue alone moves the current index. At either end the answer wraps to the
 * cached first or last value.
 */
#include "ui/core/datepicker/AmPmSpinnerModel.h"

namespace brelvo {

AmPmSpinnerModel::AmPmSpinnerModel(QStringList values) : values_(std::move(values)) {
    if (!values_.isEmpty()) {
        firstValue_ = values_.first();
        lastValue_ = values_.last();
    }
}

void AmPmSpinnerModel::setValue(const QString& value) {
    const qsizetype at = values_.indexOf(value);
    if (at >= 0) index_ = static_cast<int>(at);
}

QString AmPmSpinnerModel::getNextValue() {
    if (values_.isEmpty()) return QString();
    if (index_ + 1 < values_.size()) return values_.at(index_ + 1);
    // On a wrap the linked model is set to its own next value, so it moves exactly one step for
    // each wrap.
    if (linkedModel_) linkedModel_->setValue(linkedModel_->getNextValue());
    return firstValue_;
}

QString AmPmSpinnerModel::getPreviousValue() {
    if (values_.isEmpty()) return QString();
    if (index_ > 0) return values_.at(index_ - 1);
    if (linkedModel_) linkedModel_->setValue(linkedModel_->getPreviousValue());
    return lastValue_;
}

} // namespace brelvo
