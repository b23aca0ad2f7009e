#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The kind of an e-mail address; stored by ordinal.
enum class EmailType : int { OTHER, WORK, HOME };

QString getName(EmailType value);
QList<EmailType> emailTypeValues();
std::optional<EmailType> emailTypeFromOrdinal(int ordinal);
// The constant of that name ("valueOf"), or none.
std::optional<EmailType> emailTypeFromName(const QString& name);

} // namespace brelvo
