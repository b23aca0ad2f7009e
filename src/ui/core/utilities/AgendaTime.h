#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The agenda ranges from one day to one year: a count, its unit word and the display
// text of the unit (a caller shows "2 Days" by joining the count and the text).
class AgendaTime {
public:
    enum Value { ONE_DAY, TWO_DAY, THREE_DAY, FIVE_DAY, SEVEN_DAY, TWO_WEEKS, ONE_MONTH, THREE_MONTHS, SIX_MONTHS, ONE_YEAR };

    constexpr AgendaTime(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }

    const QString& getLabel() const;
    QString getUnit() const;
    int getValue() const;
    QString name() const;

    static QList<AgendaTime> values();
    static std::optional<AgendaTime> valueOf(const QString& name);
    static void resetForTesting();

private:
    Value value_;
};

} // namespace brelvo
