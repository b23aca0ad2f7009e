#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The kind of a postal address; stored by ordinal.
enum class AddressType : int { OTHER, BUSINESS, HOME };

QString getName(AddressType value);
QList<AddressType> addressTypeValues();
std::optional<AddressType> addressTypeFromOrdinal(int ordinal);
// The constant of that name ("valueOf"), or none.
std::optional<AddressType> addressTypeFromName(const QString& name);

} // namespace brelvo
