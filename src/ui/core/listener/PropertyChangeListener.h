#pragma once

#include <QString>
#include <QVariant>

class QObject;

namespace brelvo {

// One changed property of a widget: who changed, the property's name and its old and
// new value (the toolkit's widgets often send a fixed old value such as 0 or -1).
struct PropertyChangeEvent {
    QObject* source = nullptr;
    QString propertyName;
    QVariant oldValue;
    QVariant newValue;
};

// Hears property changes: a dialog that wants to know that one of its inputs changed.
class PropertyChangeListener {
public:
    virtual ~PropertyChangeListener() = default;
    virtual void propertyChange(const PropertyChangeEvent& event) = 0;
};

} // namespace brelvo
