#pragma once

#include <QValidator>

namespace brelvo {

// Input rule of a number field: digits only, at most the given value; empty is allowed.
class IntegerDocument : public QValidator {
    Q_OBJECT
public:
    explicit IntegerDocument(qint64 maxValue, QObject* parent = nullptr);
    State validate(QString& input, int& pos) const override;

private:
    qint64 maxValue_;
};

} // namespace brelvo
