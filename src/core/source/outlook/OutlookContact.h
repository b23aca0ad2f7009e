#pragma once

#include "core/source/outlook/OutlookItem.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>

namespace brelvo {

// One Outlook contact. Its many text fields are reached by Outlook's own field names
// ("FirstName", "Email1Address", "HomeAddressCity", ...); the picture is the attachment
// Outlook keeps as "ContactPicture.jpg".
class OutlookContact : public OutlookItem {
public:
    OutlookContact() : OutlookItem(ItemType::CONTACT) {}

    // The field's text; empty for a field never set.
    virtual QString getField(const QString& name) const { return fields_.value(name); }
    virtual void setField(const QString& name, const QString& value) { fields_.insert(name, value); }
    virtual QMap<QString, QString> getFields() const { return fields_; }

    virtual std::optional<QByteArray> getPicture() const { return picture_; }
    virtual void setPicture(const std::optional<QByteArray>& jpeg) { picture_ = jpeg; }

private:
    QMap<QString, QString> fields_;
    std::optional<QByteArray> picture_;
};

} // namespace brelvo
