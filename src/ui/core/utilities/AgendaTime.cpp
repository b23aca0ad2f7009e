/*
 * Backs the AgendaTime values with a constant table indexed by the enum; each row holds the
 * value's name, a locale key, a unit word and a count. Unit, count and name are read straight from
 * the table. Labels are looked up through BConfiguration on the first request and kept in a shared
 * array guarded by a mutex. resetForTesting drops the array, so the next request rebuilds it.
 */
#include "ui/core/utilities/AgendaTime.h"

#include "core/business/BConfiguration.h"

#include <QMutex>
#include <array>
#include <memory>

namespace brelvo {

namespace {

struct Entry {
    const char* name;
    const char* key;
    const char* unit;
    int time;
};

// Rows must stay in the order of AgendaTime::Value, because the enum value is the row index.
constexpr std::array<Entry, 10> entries{{
    {"ONE_DAY", "time.unit.day", "day", 1},
    {"TWO_DAY", "time.unit.days", "day", 2},
    {"THREE_DAY", "time.unit.days", "day", 3},
    {"FIVE_DAY", "time.unit.days", "day", 5},
    {"SEVEN_DAY", "time.unit.days", "day", 7},
    {"TWO_WEEKS", "time.unit.weeks", "week", 2},
    {"ONE_MONTH", "time.unit.month", "month", 1},
    {"THREE_MONTHS", "time.unit.months", "month", 3},
    {"SIX_MONTHS", "time.unit.months", "month", 6},
    {"ONE_YEAR", "time.unit.year", "year", 1},
}};

QMutex mutex;
// Null until the first label request builds it, and again after resetForTesting.
std::shared_ptr<const std::array<QString, 10>> labels;

std::shared_ptr<const std::array<QString, 10>> built() {
    QMutexLocker lock(&mutex);
    if (!labels) {
        auto l = std::make_shared<std::array<QString, 10>>();
        // Several rows share one key, so labels repeat: TWO_DAY and THREE_DAY both get the
        // "time.unit.days" text.
        for (std::size_t i = 0; i < entries.size(); ++i)
            (*l)[i] = BConfiguration::getLocaleString(QString::fromLatin1(entries[i].key));
        labels = l;
    }
    return labels;
}

} // namespace

const QString& AgendaTime::getLabel() const { return (*built())[value_]; }
QString AgendaTime::getUnit() const { return QString::fromLatin1(entries[value_].unit); }
int AgendaTime::getValue() const { return entries[value_].time; }
QString AgendaTime::name() const { return QString::fromLatin1(entries[value_].name); }

QList<AgendaTime> AgendaTime::values() {
    QList<AgendaTime> out;
    // Enum values run 0 to 9, one per table row.
    for (int i = 0; i < int(entries.size()); ++i) out.append(AgendaTime(static_cast<Value>(i)));
    return out;
}

// Matches the table names exactly, e.g. "TWO_WEEKS"; unknown or differently cased names give
// nullopt.
std::optional<AgendaTime> AgendaTime::valueOf(const QString& name) {
    for (const AgendaTime& a : values())
        if (a.name() == name) return a;
    return std::nullopt;
}

void AgendaTime::resetForTesting() {
    QMutexLocker lock(&mutex);
    labels.reset();
}

} // namespace brelvo
