#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The kind of a phone number, after an Outlook contact's telephone fields; stored by ordinal.
enum class PhoneNumberType : int { OTHER, BUSINESS, HOME, MOBILE, ASSISTANT, BUSINESS2, BUSINESSFAX, CALLBACK, CAR, COMPANY, HOME2, HOMEFAX, ISDN, OTHERFAX, PAGER, PRIMARY, RADIO, TELEX, TTYTDD };

QString getName(PhoneNumberType value);
QList<PhoneNumberType> phoneNumberTypeValues();
std::optional<PhoneNumberType> phoneNumberTypeFromOrdinal(int ordinal);
// The constant of that name ("valueOf"), or none.
std::optional<PhoneNumberType> phoneNumberTypeFromName(const QString& name);

} // namespace brelvo
