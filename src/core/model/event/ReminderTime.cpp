#include "core/model/event/ReminderTime.h"

#include <array>

namespace brelvo {
namespace {

struct Preset {
    const char* name;
    qint64 minutes;
};

constexpr std::array<Preset, 14> presets = {{{"NO_REMINDER", 0},
                                             {"MINUTE_5", 5},
                                             {"MINUTE_10", 10},
                                             {"MINUTE_15", 15},
                                             {"MINUTE_20", 20},
                                             {"MINUTE_25", 25},
                                             {"MINUTE_30", 30},
                                             {"MINUTE_45", 45},
                                             {"HOUR_1", 60},
                                             {"HOUR_2", 120},
                                             {"HOUR_3", 180},
                                             {"DAY_1", 1440},
                                             {"DAY_2", 2880},
                                             {"WEEK_1", 10080}}};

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

qint64 getValue(ReminderTime time) { return presets.at(static_cast<std::size_t>(time)).minutes * ReminderTimes::BASE_UNIT; }

qint64 roundToNearestValue(qint64 millis) {
    for (const Preset& p : presets) {
        if (p.minutes * ReminderTimes::BASE_UNIT >= millis) return p.minutes * ReminderTimes::BASE_UNIT;
    }
    return presets.back().minutes * ReminderTimes::BASE_UNIT;
}

qint32 roundToNearestValueInMinutes(qint32 minutes) {
    return static_cast<qint32>(roundToNearestValue(qint64(minutes) * ReminderTimes::BASE_UNIT) / ReminderTimes::BASE_UNIT);
}

} // namespace brelvo
