#pragma once

#include "ui/core/listener/PropertyChangeListener.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace brelvo {

// Tells a dialog's owner that Escape was released in one of its inputs (property
// "InputEscape", old value 0, new value 1), once per press however long the key is held.
// Combo boxes and spinners are heard through their editors, a date chooser through its
// text field, a time chooser through its boxes, field and switch.
class InputEscapeKeyListener : public QObject {
    Q_OBJECT
public:
    static constexpr const char* ESCAPE_ACTION = "InputEscape";

    InputEscapeKeyListener(PropertyChangeListener* owner, const QList<QWidget*>& components, QObject* parent = nullptr);

    // Appends to the list without listening to the new inputs.
    void addComponents(const QList<QWidget*>& components);
    const QList<QPointer<QWidget>>& components() const { return components_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(QWidget* component);
    void listenTo(QWidget* widget);

    PropertyChangeListener* listener_;
    QList<QPointer<QWidget>> components_;
};

} // namespace brelvo
