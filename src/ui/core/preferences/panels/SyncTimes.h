#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The offered synchronisation frequencies: display text and minutes as text.
class SyncTimes {
public:
    enum Value { NEVER, MIN_5, MIN__10, MIN_30, MIN_60, HOUR_2, HOUR_4 };

    constexpr SyncTimes(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }

    QString getText() const;
    QString getTime() const;
    static QList<SyncTimes> values();
    // The minutes of the first frequency shown with that text.
    static std::optional<QString> getValueForLabel(const QString& label);

private:
    Value value_;
};

} // namespace brelvo
