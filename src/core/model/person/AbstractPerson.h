#pragma once

#include "core/model/RvObject.h"

#include <memory>

namespace brelvo {

// Base of a contact: display name (the entity name), first and last name. First and
// last names are kept trimmed and with "<" and ">" escaped, never null.
class AbstractPerson : public RvObject {
public:
    virtual std::shared_ptr<AbstractPerson> clone() const = 0;

    // Not an order (any other kind gives -1 from both sides): equality only, never sort.
    int compareTo(const RvObject& other) const override;
    // Kind, then the case-folded display, first and last names.
    std::int32_t hashCode() const override;

    // The first name, then a blank and the last name when there is one.
    QString getFirstAndLastName() const;
    const QString& getFirstName() const { return firstName_; }
    const QString& getLastName() const { return lastName_; }
    // Null stores ""; anything else is trimmed of characters up to U+0020, then escaped.
    void setFirstName(const QString& name);
    void setLastName(const QString& name);

    // The address of the first primary e-mail, else of the first e-mail; null with none.
    virtual QString getPrimaryEmail() const = 0;
    // Adds a WORK, primary e-mail address unless the exact address is already there.
    virtual void setEmail(const QString& address) = 0;

protected:
    AbstractPerson();
    AbstractPerson(const AbstractPerson& other) = default;
    AbstractPerson& operator=(const AbstractPerson& other) = default;

    // Step 2 of the contact orders: display, first and last names ignoring case, each
    // skipped when either side is missing.
    int compareNames(const RvObject& other) const;

private:
    QString firstName_ = QLatin1String("");
    QString lastName_ = QLatin1String("");
};

} // namespace brelvo
