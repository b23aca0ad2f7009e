#pragma once

#include "ui/core/listener/ActionListener.h"

#include <QMetaObject>
#include <QString>

class QAbstractButton;
class QAction;
class QObject;

namespace brelvo {

// The contact editor's widgets carry their command text as a property, so a command can
// be changed after the listener is attached (the address kind button is relabelled), and
// hand it to an ActionListener when pressed.
class ActionCommand {
public:
    static void set(QObject* widget, const QString& command);
    static QString of(const QObject* widget);
    // `listener` hears the widget's command on each press, with the widget as source;
    // the returned connection detaches it again.
    static QMetaObject::Connection forward(QAbstractButton* button, ActionListener* listener);
    static QMetaObject::Connection forward(QAction* action, ActionListener* listener);
    static void fire(QObject* source, ActionListener* listener);
};

} // namespace brelvo
