#pragma once

#include <QStringList>

namespace brelvo {

// A cyclic list of values for a spinner ("AM", "PM" and the like): past the last value
// comes the first again, and a linked model (the hours beside it) moves one step with
// each wrap, forward or back.
class AmPmSpinnerModel {
public:
    explicit AmPmSpinnerModel(QStringList values);

    QString getValue() const { return values_.value(index_); }
    // Values not in the list are ignored.
    void setValue(const QString& value);
    // The value after the current one; wrapping past the last steps the linked model on.
    QString getNextValue();
    // The value before the current one; wrapping past the first steps the linked model back.
    QString getPreviousValue();
    void setLinkedModel(AmPmSpinnerModel* model) { linkedModel_ = model; }
    const QString& firstValue() const { return firstValue_; }
    const QString& lastValue() const { return lastValue_; }

private:
    QStringList values_;
    int index_ = 0;
    QString firstValue_;
    QString lastValue_;
    AmPmSpinnerModel* linkedModel_ = nullptr;
};

} // namespace brelvo
