#pragma once

#include "core/model/person/EmailType.h"

#include <QString>
#include <cstdint>

namespace brelvo {

// One e-mail address of a contact (table "Email"), owned by the contact. The label
// (emailTypeName) is a free text kept beside the kind.
class Email {
public:
    // Not primary, kind WORK, label "WORK", empty address.
    Email() = default;
    // That address, kind WORK, label "WORK", primary.
    explicit Email(const QString& address);
    // Everything but the key.
    Email(const Email& other);
    Email& operator=(const Email& other) = default;

    qint32 getPrimaryKey() const { return primaryKey_; }
    void setPrimaryKey(qint32 key) { primaryKey_ = key; }
    const QString& getEmail() const { return email_; }
    void setEmail(const QString& email) { email_ = email; }
    EmailType getEmailType() const { return emailType_; }
    void setEmailType(EmailType type) { emailType_ = type; }
    const QString& getEmailTypeName() const { return emailTypeName_; }
    void setEmailTypeName(const QString& name) { emailTypeName_ = name; }
    bool isPrimary() const { return isPrimary_; }
    void setPrimary(bool primary) { isPrimary_ = primary; }

    // Same address, label and primary flag, exactly; the kind and key do not count.
    bool equals(const Email& other) const;
    bool operator==(const Email& other) const { return equals(other); }
    // Consistent with equals.
    std::int32_t hashCode() const;
    QString toString() const { return email_; }

private:
    qint32 primaryKey_ = 0;
    QString email_ = QLatin1String("");
    EmailType emailType_ = EmailType::WORK;
    QString emailTypeName_ = QLatin1String("WORK");
    bool isPrimary_ = false;
};

} // namespace brelvo
