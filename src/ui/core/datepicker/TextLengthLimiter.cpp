/*
 * Filters key presses on one line edit. It is installed as that edit's event filter and made its
 * child, so it is deleted with the edit. Once the text has reached the limit, it swallows
 * printable keys unless text is selected.
 */
#include "ui/core/datepicker/TextLengthLimiter.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace brelvo {

TextLengthLimiter::TextLengthLimiter(QLineEdit* component, int limit)
    : QObject(component), component_(component), limit_(limit) {
    component->installEventFilter(this);
}

bool TextLengthLimiter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == component_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool types = !key->text().isEmpty() && key->text().at(0).isPrint();
        if (key->key() != Qt::Key_Backspace && types && component_->text().size() >= limit_ &&
            !component_->hasSelectedText()) {
            // Text already longer than the limit, such as text set by code, is cut to its first
            // `limit` characters before the key is dropped.
            if (component_->text().size() > limit_) component_->setText(component_->text().left(limit_));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace brelvo
