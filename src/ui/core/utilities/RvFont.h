#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <optional>

namespace brelvo {

// The named fonts of the user interface. Every size is the label font of the look
// in effect when the catalogue is first used, plus the constant's offset (one point
// less on Mac OS), so no window picks a font size of its own.
class RvFont {
public:
    enum Value {
        H1, H2, H3, SMALL, SDV_DATE_LABEL, DAY_OF_WEEK, Point14, Point11, FAILTEST, AgendaDate,
        Normal, BOLD, BOLD_REGULAR, DefaultSmaller, TreeNodeFont, Default, ViewDate
    };

    constexpr RvFont(Value v) : value_(v) {}
    constexpr operator Value() const { return value_; }
    constexpr int ordinal() const { return static_cast<int>(value_); }

    // The shared font of this constant; the same object on every call.
    const QFont& font() const;
    // The font of a freshly made plain label when the catalogue was built.
    const QFont& standardFont() const;
    QString name() const;
    bool isBold() const;
    int sizeOffset() const;

    static QList<RvFont> values();
    static std::optional<RvFont> valueOf(const QString& name);

    // The font a constant stands for over a given label font.
    static QFont derive(Value v, const QFont& standard, bool mac);

    // Tests: rebuild the catalogue over the given label font and system.
    static void rebuildForTesting(const QFont& standard, bool mac);
    // Tests: forget the catalogue; the next use builds it from the current look.
    static void resetForTesting();

private:
    Value value_;
};

} // namespace brelvo
