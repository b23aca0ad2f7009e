#pragma once

#include <QString>

namespace brelvo {

// Names of the user properties the connector keeps on Outlook appointments for what
// Outlook has no field for; the export mapping writes them and the import mapping reads them.
namespace OutlookProperties {
inline const QString ORIGIN_ID = QStringLiteral("X-BRELVO-ORIGIN-ID");
inline const QString PRE_TIME = QStringLiteral("X-BRELVO-PRE-TIME");
inline const QString PRE_ACTION = QStringLiteral("X-BRELVO-PRE-ACTION");
inline const QString POST_TIME = QStringLiteral("X-BRELVO-POST-TIME");
inline const QString POST_ACTION = QStringLiteral("X-BRELVO-POST-ACTION");
// Prefix: REMINDER + i names the i-th reminder's type.
inline const QString REMINDER = QStringLiteral("X-BRELVO-REMINDER-");
inline const QString RELATIVE_TRIGGER = QStringLiteral("-RELATIVE");
inline const QString ABSOLUTE_TRIGGER = QStringLiteral("-ABSOLUTE");
// The event's extra property listing the attendees without e-mail address, joined with ";".
inline const QString ATTENDEE_NAMES = QStringLiteral("X-BRELVO-NOEMAIL-ATTENDEES");
// The category of appointments written from a subscription.
inline const QString SUBSCRIPTION_TAG = QStringLiteral("Subscribed");
} // namespace OutlookProperties

} // namespace brelvo
