#pragma once

#include <QObject>

class QLineEdit;

namespace brelvo {

// Keeps a short text field to `limit` characters as the user types: a further
// character is dropped unless it types over a selection; Backspace always passes.
class TextLengthLimiter : public QObject {
    Q_OBJECT
public:
    TextLengthLimiter(QLineEdit* component, int limit);
    int limit() const { return limit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* component_;
    int limit_;
};

} // namespace brelvo
