/*
 * Sets up an editable combo box that completes inline from its items, ignoring case, and never
 * adds typed text as an item. setStrict adds a validator that only lets a prefix of some item
 * stand in the editor. For the account box, addKeyListener makes the box filter its own line edit.
 * eventFilter hands each key event to keyPressed, keyTyped and keyReleased once per registration,
 * and passes() lets every third of those calls, counted across all three kinds, through to the
 * external listener.
 */
#include "ui/core/utilities/component/RvAutoCompletionComboBox.h"

#include "ui/core/utilities/RvFont.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace brelvo {

namespace {

// Strict completion: only a beginning of one of the box's items may stand in the editor.
class ItemPrefixValidator : public QValidator {
public:
    explicit ItemPrefixValidator(QComboBox* box) : QValidator(box), box_(box) {}
    State validate(QString& input, int&) const override {
        // An empty input is Intermediate, so the editor can be cleared. A full match ignoring case
        // is Acceptable, a prefix Intermediate, and anything else Invalid, which the line edit
        // refuses.
        if (input.isEmpty()) return Intermediate;
        for (int i = 0; i < box_->count(); ++i) {
            const QString item = box_->itemText(i);
            if (item.compare(input, Qt::CaseInsensitive) == 0) return Acceptable;
            if (item.startsWith(input, Qt::CaseInsensitive)) return Intermediate;
        }
        return Invalid;
    }

private:
    QComboBox* box_;
};

} // namespace

RvAutoCompletionComboBox::RvAutoCompletionComboBox(QWidget* parent) : QComboBox(parent), forAccountBox_(true) {
    init();
}

RvAutoCompletionComboBox::RvAutoCompletionComboBox(const QStringList& items, QWidget* parent)
    : QComboBox(parent), forAccountBox_(false) {
    init();
    addItems(items);
}

void RvAutoCompletionComboBox::init() {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setFont(RvFont(RvFont::Normal).font());
    // setEditable comes first because only an editable box has a line edit and a completer.
    QCompleter* c = completer();
    if (c) {
        c->setCaseSensitivity(Qt::CaseInsensitive);
        c->setCompletionMode(QCompleter::InlineCompletion);
    }
}

QString RvAutoCompletionComboBox::getText() const { return currentText(); }

void RvAutoCompletionComboBox::setText(const QString& text) { setEditText(text); }

void RvAutoCompletionComboBox::setStrict(bool strict) {
    strict_ = strict;
    // Needs the line edit that init creates; without one only the flag changes.
    if (lineEdit()) lineEdit()->setValidator(strict ? new ItemPrefixValidator(this) : nullptr);
}

void RvAutoCompletionComboBox::addKeyListener(KeyListener* listener) {
    // The lock guards the registration count and the listener together.
    QMutexLocker locker(&lock_);
    if (!forAccountBox_ || !lineEdit()) return;
    lineEdit()->installEventFilter(this);
    ++registrations_;
    externalListener_ = listener;
}

bool RvAutoCompletionComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && registrations_ > 0 &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A filter installed n times is called once; the box hears each kind of event once
        // per registration, all presses before the typed character.
        if (event->type() == QEvent::KeyRelease) {
            for (int i = 0; i < registrations_; ++i) keyReleased(key);
        } else {
            for (int i = 0; i < registrations_; ++i) keyPressed(key);
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                for (int i = 0; i < registrations_; ++i) keyTyped(key);
        }
    }
    return QComboBox::eventFilter(watched, event);
}

bool RvAutoCompletionComboBox::passes() {
    // With one registration, a printable key gives a press, a typed and a release call. The
    // counter goes 1, 2, 3, so only the release reaches the listener, and the count carries over
    // to the next key the same way.
    if (++keyStrokeSuppress_ < 3) return false;
    keyStrokeSuppress_ = 0;
    return true;
}

void RvAutoCompletionComboBox::keyPressed(QKeyEvent* event) {
    if (passes() && externalListener_) externalListener_->keyPressed(event);
}

void RvAutoCompletionComboBox::keyTyped(QKeyEvent* event) {
    if (passes() && externalListener_) externalListener_->keyTyped(event);
}

void RvAutoCompletionComboBox::keyReleased(QKeyEvent* event) {
    if (passes() && externalListener_) externalListener_->keyReleased(event);
}

// The width comes from the base class; the height is always PREFERRED_HEIGHT.
QSize RvAutoCompletionComboBox::sizeHint() const { return {QComboBox::sizeHint().width(), PREFERRED_HEIGHT}; }

QSize RvAutoCompletionComboBox::minimumSizeHint() const {
    return {QComboBox::minimumSizeHint().width(), PREFERRED_HEIGHT};
}

} // namespace brelvo
