/*
 * Converts EmailType values to and from names and ordinals through one table indexed by ordinal,
 * so its order must match the enum.
 */
#include "core/model/person/EmailType.h"

namespace brelvo {
namespace {
const char* const NAMES[] = {"OTHER", "WORK", "HOME"};
// Taken from the table, so every range check follows its length of 3.
constexpr int COUNT = static_cast<int>(std::size(NAMES));
} // namespace

QString getName(EmailType value) { return QString::fromLatin1(NAMES[static_cast<int>(value)]); }

// Builds a new list on each call.
QList<EmailType> emailTypeValues() {
    QList<EmailType> out;
    for (int i = 0; i < COUNT; ++i) out.append(static_cast<EmailType>(i));
    return out;
}

std::optional<EmailType> emailTypeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= COUNT) return std::nullopt;
    return static_cast<EmailType>(ordinal);
}

std::optional<EmailType> emailTypeFromName(const QString& name) {
    for (int i = 0; i < COUNT; ++i) {
        // The match is exact: "WORK" gives WORK, and "work" gives none.
        if (name == QLatin1String(NAMES[i])) return static_cast<EmailType>(i);
    }
    return std::nullopt;
}

} // namespace brelvo
