#pragma once

#include <QColor>
#include <QMargins>
#include <QRect>
#include <memory>

class QPainter;
class QWidget;

namespace brelvo {

// Painted frames for widgets: a two-colour shadow frame, a rounded frame and a
// bracket-shaped "info" mark. Each factory operation returns a compound border: the
// painted frame outside, empty padding inside.
class CustomBorderFactory {
public:
    // A frame drawn around a box; its insets are the room it takes on each side.
    class Border {
    public:
        virtual ~Border() = default;
        virtual QMargins getBorderInsets() const = 0;
        virtual bool isBorderOpaque() const { return false; }
        virtual void paintBorder(QPainter& painter, const QRect& box) const = 0;
    };

    class ShadowBorder : public Border {
    public:
        ShadowBorder(QColor highlight, QColor shadow, int thickness)
            : highlightColor(highlight), shadowColor(shadow), thickness(thickness) {}
        QMargins getBorderInsets() const override { return {1, 1, 1, 1}; }
        void paintBorder(QPainter& painter, const QRect& box) const override;

        QColor highlightColor;
        QColor shadowColor;
        int thickness;
    };

    class RoundBorder : public Border {
    public:
        RoundBorder(QColor outside, QColor inside, int thickness, int margin = 0)
            : insideColor(inside), outsideColor(outside), thickness(thickness), inBorderMargin(margin) {}
        QMargins getBorderInsets() const override { return {0, 0, 0, 0}; }
        void paintBorder(QPainter& painter, const QRect& box) const override;

        QColor insideColor;
        QColor outsideColor;
        int thickness;
        int inBorderMargin = 0;
    };

    class InfoBorder : public Border {
    public:
        explicit InfoBorder(QColor colour) : color(colour) {}
        QMargins getBorderInsets() const override { return {1, 1, 1, 1}; }
        void paintBorder(QPainter& painter, const QRect& box) const override;

        QColor color;
    };

    // The painted frame plus padding inside it; insets are both added together.
    class CompoundBorder : public Border {
    public:
        CompoundBorder(std::shared_ptr<Border> outside, QMargins padding)
            : outsideBorder(std::move(outside)), insidePadding(padding) {}
        QMargins getBorderInsets() const override { return outsideBorder->getBorderInsets() + insidePadding; }
        void paintBorder(QPainter& painter, const QRect& box) const override { outsideBorder->paintBorder(painter, box); }

        std::shared_ptr<Border> outsideBorder;
        QMargins insidePadding;
    };

    CustomBorderFactory() = delete;

    static std::shared_ptr<CompoundBorder> createShadowBorder(QColor highlight, QColor shadow, int thickness);
    static std::shared_ptr<CompoundBorder> createRoundBorder(QColor colour);
    static std::shared_ptr<CompoundBorder> createRoundBorder(QColor colour, int thickness);
    static std::shared_ptr<CompoundBorder> createRoundBorder(QColor outside, QColor inside);
    static std::shared_ptr<CompoundBorder> createRoundBorder(QColor outside, QColor inside, int margin);
    static std::shared_ptr<CompoundBorder> createInfoBorder(QColor colour);
};

} // namespace brelvo
