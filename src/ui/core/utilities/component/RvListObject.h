#pragma once

#include <QString>
#include <QVariant>

namespace brelvo {

// A list entry that pairs any object with the text shown for it; lists and combo boxes
// show the text.
class RvListObject {
public:
    RvListObject() = default;
    // The text is the object's own text form, taken once now.
    explicit RvListObject(const QVariant& object);
    RvListObject(const QString& string, const QVariant& object);

    const QVariant& getObject() const { return object_; }
    const QString& getString() const { return string_; }
    void setObject(const QVariant& object) { object_ = object; }
    void setString(const QString& string) { string_ = string; }
    QString toString() const { return string_; }

    bool operator==(const RvListObject& other) const = default;

private:
    QString string_;
    QVariant object_;
};

} // namespace brelvo

Q_DECLARE_METATYPE(brelvo::RvListObject)
