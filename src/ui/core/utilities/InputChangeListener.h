#pragma once

#include "ui/core/listener/PropertyChangeListener.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

namespace brelvo {

// Watches the inputs of a dialog and tells the dialog's owner, as a property change
// with old value 0 and new value 1, that the user changed something: an edited text
// ("input"), a ticked box, a chosen entry, a pressed button, a stepped spinner, a list
// selection, or a property change of a date or time chooser. Each real change is told
// once; moving the caret or re-choosing the same entry tells nothing.
class InputChangeListener : public QObject {
    Q_OBJECT
public:
    explicit InputChangeListener(PropertyChangeListener* owner, QObject* parent = nullptr);
    // Watches `components` and attaches to each at once.
    InputChangeListener(PropertyChangeListener* owner, const QList<QWidget*>& components, QObject* parent = nullptr);
    ~InputChangeListener() override;

    // Appends to the watched list without attaching.
    void addComponents(const QList<QWidget*>& components);
    // Attaches to every watched input (an input is attached once however often this runs).
    void addListeners();
    // Replaces the watched list and attaches to it; inputs watched before stay attached.
    void setComponents(const QList<QWidget*>& components);
    // Detaches from every watched input.
    void removeListeners();

    const QList<QPointer<QWidget>>& components() const { return components_; }

private:
    void attach(QWidget* component);
    void notify(QObject* source, const QString& name);

    PropertyChangeListener* listener_;
    QList<QPointer<QWidget>> components_;
    std::map<QWidget*, std::vector<QMetaObject::Connection>> attached_;
};

} // namespace brelvo
