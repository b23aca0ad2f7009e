#pragma once

#include <QList>
#include <QString>

namespace brelvo {

// The access choices the Outlook set-up offers for a folder; not stored.
enum class OutlookAccessType : int { READ_ONLY, READ_WRITE, READ_WRITE_OWNER, READ_ONLY_ONCE, READ_WRITE_ONCE };

QString getName(OutlookAccessType type);
QString getKey(OutlookAccessType type);
// The display text, looked up in the message bundle at every call.
QString getLongTypeString(OutlookAccessType type);
QList<OutlookAccessType> outlookAccessTypeValues();

} // namespace brelvo
