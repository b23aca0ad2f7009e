/*
 * Computes a reminder's lead time in minutes, turns a reminder into an absolute one when snoozed,
 * and compares and prints reminders. A positive relative trigger takes precedence over the
 * absolute one, in the same way isRelative decides.
 */
#include "core/model/event/Reminder.h"

#include "core/util/Clock.h"

#include <limits>

namespace brelvo {

qint32 Reminder::getMinutesBeforeStart(const QDateTime& start) const {
    // Integer division drops the remainder, so 90000 ms gives 1 minute.
    if (relativeTrigger_ > 0) return relativeTrigger_ / 60000;
    if (absoluteTrigger_.isValid() && start.isValid() && absoluteTrigger_ < start) {
        // 64-bit difference: a trigger weeks before the start still gives the true count.
        const qint64 minutes = (start.toMSecsSinceEpoch() - absoluteTrigger_.toMSecsSinceEpoch()) / 60000;
        // Clamps instead of letting a very distant trigger wrap when it is narrowed to 32 bits.
        return minutes > std::numeric_limits<qint32>::max() ? std::numeric_limits<qint32>::max() : static_cast<qint32>(minutes);
    }
    return 0;
}

void Reminder::snooze(ReminderTime time) {
    absoluteTrigger_ = QDateTime::fromMSecsSinceEpoch(Clock::currentTimeMillis() + getValue(time), Qt::UTC);
    // NO_REMINDER's value is 0 * 60000 = 0, so the relative trigger is cleared and isRelative
    // becomes false; the absolute trigger then decides.
    relativeTrigger_ = static_cast<qint32>(getValue(ReminderTime::NO_REMINDER));
}

bool Reminder::equals(const Reminder& other) const {
    if (type_ != other.type_ || relativeTrigger_ != other.relativeTrigger_) return false;
    if (absoluteTrigger_.isValid() != other.absoluteTrigger_.isValid()) return false;
    // Compares epoch milliseconds so that the same moment held in different zones counts as equal.
    return !absoluteTrigger_.isValid() || absoluteTrigger_.toMSecsSinceEpoch() == other.absoluteTrigger_.toMSecsSinceEpoch();
}

QString Reminder::toString() const {
    QString text = QStringLiteral("REMINDER: ") + (type_ ? getName(*type_) : QStringLiteral("null"));
    if (absoluteTrigger_.isValid()) return text + QStringLiteral(", absolute: ") + absoluteTrigger_.toString();
    return text + QStringLiteral(", relative: ") + QString::number(relativeTrigger_);
}

} // namespace brelvo
