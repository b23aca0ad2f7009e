#pragma once

#include "core/source/outlook/OutlookItem.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace brelvo {

// The postal address Outlook uses for mail.
enum class MailingAddressType : int { NONE, HOME, BUSINESS, OTHER };

// A file attached to an Outlook item; a by-value attachment carries its bytes.
struct OutlookAttachment {
    QString fileName;
    bool byValue = true;
    QByteArray data;

    const QString& getFileName() const { return fileName; }
    bool isByValue() const { return byValue; }
    // Writes the attachment's bytes to `path`; raises when the file cannot be written.
    void saveAsFile(const QString& path) const;
};

// One Outlook contact. Its many text fields are reached by Outlook's own field names
// ("FirstName", "Email1Address", "HomeAddressCity", ...); the picture is the attachment
// Outlook keeps as "ContactPicture.jpg".
class OutlookContact : public OutlookItem {
public:
    static inline const QString PICTURE_NAME = QStringLiteral("ContactPicture.jpg");

    OutlookContact() : OutlookItem(ItemType::CONTACT) {}

    // The field's text; empty for a field never set.
    virtual QString getField(const QString& name) const { return fields_.value(name); }
    virtual void setField(const QString& name, const QString& value) { fields_.insert(name, value); }
    virtual QMap<QString, QString> getFields() const { return fields_; }

    virtual MailingAddressType getSelectedMailingAddress() const { return mailing_; }
    virtual void setSelectedMailingAddress(MailingAddressType type) { mailing_ = type; }

    virtual QList<OutlookAttachment> getAttachments() const { return attachments_; }
    // Makes the file the contact's picture (Outlook 2003 and later); raises on older ones.
    virtual void addPicture(const QString& path);
    virtual void createAttachment(const QString& path, bool byValue);

    // The picture's bytes, or none.
    virtual std::optional<QByteArray> getPicture() const;
    virtual void setPicture(const std::optional<QByteArray>& jpeg);

    // Tests: an Outlook older than 2003, which has no addPicture.
    void setPictureRefusedForTesting(bool refused) { pictureRefused_ = refused; }

private:
    QMap<QString, QString> fields_;
    MailingAddressType mailing_ = MailingAddressType::NONE;
    QList<OutlookAttachment> attachments_;
    bool pictureRefused_ = false;
};

} // namespace brelvo
