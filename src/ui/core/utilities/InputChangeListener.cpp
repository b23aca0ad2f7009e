/*
 * Connects to the change signal that suits each kind of input widget and turns every firing into a
 * property change sent to the owner. The name of the change tells its kind, and the source is the
 * widget, or this listener for text edits. Watched widgets are held as guarded pointers. attach
 * keeps the connections made for each widget in attached_, keyed by the widget, so a widget is
 * never connected twice and removeListeners can disconnect exactly those links. addComponents only
 * lists widgets, so addListeners must follow it before new widgets are heard.
 */
#include "ui/core/utilities/InputChangeListener.h"

#include "ui/core/datepicker/DateChooser.h"
#include "ui/core/datepicker/TimeChooser.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

#include <log4cxx/logger.h>

namespace brelvo {

namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("InputChangeListener");

// Date and time choosers report these names too, but they are dropped here and never reach the
// owner.
bool ignoredProperty(const QString& name) {
    return name == QLatin1String("ancestor") || name == QLatin1String("enabled") || name == QLatin1String("model");
}
} // namespace

InputChangeListener::InputChangeListener(PropertyChangeListener* owner, QObject* parent)
    : QObject(parent), listener_(owner) {}

InputChangeListener::InputChangeListener(PropertyChangeListener* owner, const QList<QWidget*>& components, QObject* parent)
    : QObject(parent), listener_(owner) {
    addComponents(components);
    addListeners();
}

// Destruction detaches from the listed inputs that still exist.
InputChangeListener::~InputChangeListener() { removeListeners(); }

void InputChangeListener::addComponents(const QList<QWidget*>& components) {
    for (QWidget* c : components) components_.append(c);
}

void InputChangeListener::addListeners() {
    for (const QPointer<QWidget>& c : components_)
        if (c) attach(c);
}

void InputChangeListener::setComponents(const QList<QWidget*>& components) {
    components_.clear();
    addComponents(components);
    addListeners();
}

void InputChangeListener::removeListeners() {
    for (const QPointer<QWidget>& c : components_) {
        // A destroyed input reads as null through its QPointer and is skipped.
        if (!c) continue;
        auto it = attached_.find(c.data());
        if (it == attached_.end()) continue;
        for (const QMetaObject::Connection& connection : it->second) disconnect(connection);
        attached_.erase(it);
    }
}

void InputChangeListener::notify(QObject* source, const QString& name) {
    // Old value 0 and new value 1 only mark that something changed. With a null owner, the notice
    // is dropped.
    if (listener_) listener_->propertyChange({source, name, 0, 1});
}

void InputChangeListener::attach(QWidget* c) {
    // An input already in attached_ is left as it is, so repeated addListeners calls never double
    // the notices.
    if (attached_.count(c)) return;
    // operator[] records the entry before any connect, so a widget with no suitable signal is
    // still marked as attached and is not retried.
    std::vector<QMetaObject::Connection>& links = attached_[c];
    // An edited text: one notice per change of the text, whoever typed, pasted or cut it.
    auto watchText = [&](QWidget* input) {
        // QLineEdit uses textEdited, which Qt emits only for user edits and not for setText. The
        // text editors use textChanged, which also fires when the program sets the text.
        if (auto* line = qobject_cast<QLineEdit*>(input))
            links.push_back(connect(line, &QLineEdit::textEdited, this, [this] { notify(this, QStringLiteral("input")); }));
        else if (auto* text = qobject_cast<QTextEdit*>(input))
            links.push_back(connect(text, &QTextEdit::textChanged, this, [this] { notify(this, QStringLiteral("input")); }));
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(input))
            links.push_back(connect(plain, &QPlainTextEdit::textChanged, this, [this] { notify(this, QStringLiteral("input")); }));
    };

    if (auto* date = qobject_cast<DateChooser*>(c)) {
        links.push_back(connect(date, &DateChooser::propertyChange, this,
                                [this, date](const QString& name, const QVariant&, const QVariant&) {
                                    if (!ignoredProperty(name)) notify(date, name);
                                }));
    } else if (auto* time = qobject_cast<TimeChooser*>(c)) {
        links.push_back(connect(time, &TimeChooser::propertyChange, this, [this, time](const QString& name, int, int) {
            if (!ignoredProperty(name)) notify(time, name);
        }));
    } else if (qobject_cast<QLineEdit*>(c) || qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c)) {
        watchText(c);
    } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c)) {
        // The static_cast holds because both classes derive from QAbstractButton.
        auto* box = static_cast<QAbstractButton*>(c);
        links.push_back(connect(box, &QAbstractButton::toggled, this, [this, box] { notify(box, QStringLiteral("itemStateChanged")); }));
    } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
        // currentIndexChanged fires only when the index moves, so choosing the current entry again
        // tells nothing.
        links.push_back(connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] { notify(combo, QStringLiteral("comboBoxChanged")); }));
        // An editable combo box also reports typing through its line edit, as "input". Editability
        // is read once, at attach time.
        if (combo->isEditable() && combo->lineEdit()) watchText(combo->lineEdit());
    } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
        // Other buttons report each click under their "actionCommand" property, or under their
        // text when that property is unset. For example, a button labelled OK with no property
        // sends "OK".
        links.push_back(connect(button, &QAbstractButton::clicked, this, [this, button] {
            const QVariant command = button->property("actionCommand");
            notify(button, command.isValid() ? command.toString() : button->text());
        }));
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(c)) {
        auto changed = [this, spin] { notify(spin, QStringLiteral("stateChanged")); };
        // Only these three spin box kinds get a link. Any other QAbstractSpinBox keeps an empty
        // entry.
        if (auto* s = qobject_cast<QSpinBox*>(spin)) links.push_back(connect(s, &QSpinBox::valueChanged, this, changed));
        else if (auto* d = qobject_cast<QDoubleSpinBox*>(spin)) links.push_back(connect(d, &QDoubleSpinBox::valueChanged, this, changed));
        else if (auto* dt = qobject_cast<QDateTimeEdit*>(spin)) links.push_back(connect(dt, &QDateTimeEdit::dateTimeChanged, this, changed));
    } else if (auto* list = qobject_cast<QAbstractItemView*>(c)) {
        // A view without a selection model at attach time gets no link, and a model set later is
        // not heard.
        if (list->selectionModel())
            links.push_back(connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                                    [this, list] { notify(list, QStringLiteral("selection")); }));
    } else {
        // Unknown widget kinds are only logged; their empty entry stays in attached_.
        LOG4CXX_DEBUG(logger, "No change to watch on " << c->metaObject()->className());
    }
}

} // namespace brelvo
