/*
 * Reports each final release of Escape in a dialog's inputs to the owner as an "InputEscape"
 * property change. It does this by installing this object as event filter on each input, or on the
 * inner parts of composite ones. The filter only observes: the event always goes on, so the
 * widgets still handle Escape themselves. Only the constructor attaches. addComponents lists
 * widgets without filtering them, and no filter is ever removed.
 */
#include "ui/core/utilities/InputEscapeKeyListener.h"

#include "ui/core/datepicker/DateChooser.h"
#include "ui/core/datepicker/TextFieldDateEditor.h"
#include "ui/core/datepicker/TimeChooser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

namespace brelvo {

InputEscapeKeyListener::InputEscapeKeyListener(PropertyChangeListener* owner, const QList<QWidget*>& components,
                                               QObject* parent)
    : QObject(parent), listener_(owner) {
    for (QWidget* c : components) {
        components_.append(c);
        // Null entries stay in the list but get no filter.
        if (c) attach(c);
    }
}

void InputEscapeKeyListener::addComponents(const QList<QWidget*>& components) {
    for (QWidget* c : components) components_.append(c);
}

void InputEscapeKeyListener::listenTo(QWidget* widget) {
    if (widget) widget->installEventFilter(this);
}

void InputEscapeKeyListener::attach(QWidget* c) {
    if (auto* date = qobject_cast<DateChooser*>(c)) {
        // A date chooser is heard only through its date editor.
        listenTo(date->getDateEditor());
    } else if (auto* time = qobject_cast<TimeChooser*>(c)) {
        listenTo(time->hourBox());
        listenTo(time->amPmField());
        listenTo(time->amPmButton());
        // The minute box is heard through its line edit, and only when the box exists. listenTo
        // itself skips the other parts when they are null.
        if (time->minuteBox()) listenTo(time->minuteBox()->lineEdit());
    } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
        listenTo(combo);
        if (combo->isEditable()) listenTo(combo->lineEdit());
    } else if (qobject_cast<QAbstractSpinBox*>(c)) {
        listenTo(c);
        // Keys go to the focused inner editor, so the spin box's child line edits get the filter
        // as well.
        for (QLineEdit* editor : c->findChildren<QLineEdit*>()) listenTo(editor);
    } else if (qobject_cast<QLineEdit*>(c) || qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c) ||
               qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c) || qobject_cast<QAbstractItemView*>(c) ||
               qobject_cast<QTabWidget*>(c) || qobject_cast<QTabBar*>(c)) {
        listenTo(c);
    } else if (auto* button = qobject_cast<QAbstractButton*>(c); button && button->isCheckable()) {
        listenTo(c);  // toggle buttons; plain push buttons are left alone
    }
}

bool InputEscapeKeyListener::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A held key repeats press and release; only the final release counts.
        if (key->key() == Qt::Key_Escape && !key->isAutoRepeat() && listener_)
            listener_->propertyChange({this, QString::fromLatin1(ESCAPE_ACTION), 0, 1});
    }
    // Returning the base result lets the widget handle the event as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace brelvo
