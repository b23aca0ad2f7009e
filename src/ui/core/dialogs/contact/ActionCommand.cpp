/*
 * Stores a command string on any QObject as the dynamic property "actionCommand". Button clicks
 * and action triggers then reach one ActionListener as an ActionEvent carrying that command.
 */
#include "ui/core/dialogs/contact/ActionCommand.h"

#include <QAbstractButton>
#include <QAction>
#include <QDateTime>
#include <QVariant>

namespace brelvo {
namespace {
constexpr const char* property = "actionCommand";
} // namespace

void ActionCommand::set(QObject* widget, const QString& command) { widget->setProperty(property, command); }

// Returns an empty string for a null widget or for one whose property was never set.
QString ActionCommand::of(const QObject* widget) { return widget ? widget->property(property).toString() : QString(); }

void ActionCommand::fire(QObject* source, ActionListener* listener) {
    if (!listener) return;
    ActionEvent event;
    event.source = source;
    // The command is read at the moment of the press, so a command set after forward still takes
    // effect.
    event.actionCommand = of(source);
    event.when = QDateTime::currentMSecsSinceEpoch();
    listener->actionPerformed(event);
}

QMetaObject::Connection ActionCommand::forward(QAbstractButton* button, ActionListener* listener) {
    // The button is the connection's context, so the connection ends when the button is destroyed;
    // the listener is captured as a plain pointer.
    return QObject::connect(button, &QAbstractButton::clicked, button, [button, listener] { fire(button, listener); });
}

QMetaObject::Connection ActionCommand::forward(QAction* action, ActionListener* listener) {
    return QObject::connect(action, &QAction::triggered, action, [action, listener] { fire(action, listener); });
}

} // namespace brelvo
