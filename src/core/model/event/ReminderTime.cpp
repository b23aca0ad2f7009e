/*
 * Keeps the reminder presets in one table indexed by ReminderTime ordinal and derives names,
 * millisecond values, display labels and rounding from it. The table must follow the enum's order
 * and be ascending by minutes, because roundToNearestValue returns the first preset at or above
 * its input. Labels are fetched through BConfiguration on the first getLabel call and cached for
 * the rest of the process.
 */
#include "core/model/event/ReminderTime.h"

#include "core/business/BConfiguration.h"

#include <array>

namespace brelvo {
namespace {

// One preset: minutes is the offset, and shown plus key build its label.
struct Preset {
    const char* name;
    qint64 minutes;
    int shown;       // the number in the label; 0 for none
    const char* key; // the UI text of the unit
};

// The 14 entries match the 14 enum constants one for one, so a new constant needs an entry at the
// same position.
constexpr std::array<Preset, 14> presets = {{{"NO_REMINDER", 0, 0, "reminder.no_reminder"},
                                             {"MINUTE_5", 5, 5, "time.unit.minutes"},
                                             {"MINUTE_10", 10, 10, "time.unit.minutes"},
                                             {"MINUTE_15", 15, 15, "time.unit.minutes"},
                                             {"MINUTE_20", 20, 20, "time.unit.minutes"},
                                             {"MINUTE_25", 25, 25, "time.unit.minutes"},
                                             {"MINUTE_30", 30, 30, "time.unit.minutes"},
                                             {"MINUTE_45", 45, 45, "time.unit.minutes"},
                                             {"HOUR_1", 60, 1, "time.unit.hour"},
                                             {"HOUR_2", 120, 2, "time.unit.hours"},
                                             {"HOUR_3", 180, 3, "time.unit.hours"},
                                             {"DAY_1", 1440, 1, "time.unit.day"},
                                             {"DAY_2", 2880, 2, "time.unit.days"},
                                             {"WEEK_1", 10080, 1, "time.unit.week"}}};

} // namespace

QString getName(ReminderTime value) {
    const int i = static_cast<int>(value);
    return i >= 0 && i < int(presets.size()) ? QString::fromLatin1(presets[i].name) : QString();
}

std::optional<ReminderTime> reminderTimeFromOrdinal(int ordinal) {
    if (ordinal < 0 || ordinal >= int(presets.size())) return std::nullopt;
    return static_cast<ReminderTime>(ordinal);
}

std::optional<ReminderTime> reminderTimeFromName(const QString& name) {
    for (int i = 0; i < int(presets.size()); ++i) {
        if (name == QLatin1String(presets[i].name)) return static_cast<ReminderTime>(i);
    }
    return std::nullopt;
}

const QList<ReminderTime>& reminderTimeValues() {
    static const QList<ReminderTime> all = [] {
        QList<ReminderTime> list;
        for (int i = 0; i < int(presets.size()); ++i) list << static_cast<ReminderTime>(i);
        return list;
    }();
    return all;
}

// presets.at throws std::out_of_range for a value outside the table; HOUR_2 gives 120 * 60000 =
// 7200000 ms.
qint64 getValue(ReminderTime time) { return presets.at(static_cast<std::size_t>(time)).minutes * ReminderTimes::BASE_UNIT; }

QString getLabel(ReminderTime time) {
    static const QStringList labels = [] {
        QStringList list;
        for (const Preset& p : presets) {
            const QString text = BConfiguration::getLocaleString(QString::fromLatin1(p.key));
            // HOUR_2 gives "2 " followed by the text for "time.unit.hours", while NO_REMINDER,
            // whose shown is 0, uses the text alone.
            list << (p.shown == 0 ? text : QString::number(p.shown) + QLatin1Char(' ') + text);
        }
        return list;
    }();
    // The cached labels keep the texts in effect at the first call, so a later change of the UI
    // texts is not reflected.
    return labels.at(static_cast<int>(time));
}

qint64 roundToNearestValue(qint64 millis) {
    for (const Preset& p : presets) {
        // 16 minutes (960000 ms) passes MINUTE_15 and returns MINUTE_20, 1200000 ms, and zero or
        // negative input stops at NO_REMINDER and gives 0.
        if (p.minutes * ReminderTimes::BASE_UNIT >= millis) return p.minutes * ReminderTimes::BASE_UNIT;
    }
    // Anything above 10080 minutes is capped at WEEK_1.
    return presets.back().minutes * ReminderTimes::BASE_UNIT;
}

qint32 roundToNearestValueInMinutes(qint32 minutes) {
    // The minutes are widened to 64 bits before multiplying so large inputs cannot overflow, and
    // the result is at most 10080, so it fits qint32.
    return static_cast<qint32>(roundToNearestValue(qint64(minutes) * ReminderTimes::BASE_UNIT) / ReminderTimes::BASE_UNIT);
}

} // namespace brelvo
