/*
 * Holds a seven-row table of display text and minutes, indexed by the SyncTimes enum ordinal;
 * values() lists the frequencies in table order. The enum order and the row order must stay the
 * same.
 */
#include "ui/core/preferences/panels/SyncTimes.h"

#include <array>

namespace brelvo {

namespace {
struct Row {
    const char* text;
    const char* minutes;
};
// The row index is the enum ordinal. "0" minutes is the on-demand row.
constexpr std::array<Row, 7> ROWS{{{"On demand", "0"},
                                   {"5 Minutes", "5"},
                                   {"10 Minutes", "10"},
                                   {"30 Minutes", "30"},
                                   {"1 Hour", "60"},
                                   {"2 Hours", "120"},
                                   {"4 Hours", "240"}}};
} // namespace

QString SyncTimes::getText() const { return QString::fromLatin1(ROWS[value_].text); }
QString SyncTimes::getTime() const { return QString::fromLatin1(ROWS[value_].minutes); }

QList<SyncTimes> SyncTimes::values() {
    QList<SyncTimes> all;
    for (int i = 0; i < static_cast<int>(ROWS.size()); ++i) all.append(SyncTimes(static_cast<Value>(i)));
    return all;
}

// Exact text match over values(), so the first matching row wins. Text not in the table gives
// nullopt.
std::optional<QString> SyncTimes::getValueForLabel(const QString& label) {
    for (const SyncTimes t : values())
        if (t.getText() == label) return t.getTime();
    return std::nullopt;
}

} // namespace brelvo
