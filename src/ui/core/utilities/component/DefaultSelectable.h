#pragma once

#include <QVariant>
#include <memory>

namespace brelvo {

// An entry of a check-box list as the set-up pages fill it: the wrapped object and the
// entry's own enabled flag (a disabled entry's box cannot be ticked).
class DefaultSelectable {
public:
    explicit DefaultSelectable(const QVariant& object, bool enabled = true) : object_(object), enabled_(enabled) {}

    const QVariant& getObject() const { return object_; }
    void setObject(const QVariant& object) { object_ = object; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    QString toString() const { return object_.toString(); }

private:
    QVariant object_;
    bool enabled_;
};

using SelectablePtr = std::shared_ptr<DefaultSelectable>;

} // namespace brelvo

Q_DECLARE_METATYPE(std::shared_ptr<brelvo::DefaultSelectable>)
