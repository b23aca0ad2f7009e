#pragma once

#include <QList>
#include <QString>

namespace brelvo {

// The product variants of the family; this program runs as ZOVADIV.
class ProductVersion {
public:
    enum Value { CALENDAR, ZOVADIV, HUB };

    constexpr ProductVersion(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }
    constexpr int ordinal() const { return static_cast<int>(value_); }

    // The display name: "Brelvo Calendar", "Brelvo Vuzivad", "Brelvo Hub Beta Plugin".
    QString getName() const;
    static QList<ProductVersion> values() { return {CALENDAR, ZOVADIV, HUB}; }

private:
    Value value_;
};

} // namespace brelvo
