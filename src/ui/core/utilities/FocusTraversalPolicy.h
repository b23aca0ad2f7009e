#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace brelvo {

// Decides where Tab and Shift+Tab move the keyboard focus inside a container (a focus
// cycle root). Installed on a container, it takes those keys from every widget inside
// and sets the focus itself.
class FocusTraversalPolicy : public QObject {
    Q_OBJECT
public:
    ~FocusTraversalPolicy() override = default;

    virtual QWidget* getComponentAfter(QWidget* container, QWidget* component) const = 0;
    virtual QWidget* getComponentBefore(QWidget* container, QWidget* component) const = 0;
    virtual QWidget* getFirstComponent(QWidget* container) const = 0;
    virtual QWidget* getLastComponent(QWidget* container) const = 0;
    virtual QWidget* getDefaultComponent(QWidget* container) const = 0;

    // Makes `container` a focus cycle root ruled by this policy; the policy becomes the
    // container's child.
    void install(QWidget* container);
    QWidget* container() const { return container_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> container_;
};

} // namespace brelvo
