/*
 * Makes a plain-text label that can paint an optional icon in a left strip reserved by its
 * contents margin. QLabel draws the text after that margin, then paintEvent draws the icon over
 * the strip. Both size hints grow their height to fit the icon.
 */
#include "ui/core/utilities/component/RvLabel.h"

#include "ui/core/utilities/RvFont.h"

#include <QPainter>
#include <QStyle>

namespace brelvo {

RvLabel::RvLabel(QWidget* parent) : RvLabel(QString(), parent) {}

RvLabel::RvLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    setFont(RvFont(RvFont::Default).font());
    setText(text);
}

// Unlike the text constructor, this one sets no font.
RvLabel::RvLabel(const QIcon& icon, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    setIcon(icon);
}

QSize RvLabel::iconSize() const {
    if (icon_.isNull()) return {};
    const QList<QSize> sizes = icon_.availableSizes();
    // An icon listing no sizes is drawn at 16×16; otherwise its first listed size is used.
    return sizes.isEmpty() ? QSize(16, 16) : sizes.first();
}

void RvLabel::setIcon(const QIcon& icon) {
    icon_ = icon;
    const QSize size = iconSize();
    QMargins margins = contentsMargins();
    // The left margin is the icon width plus ICON_TEXT_GAP, or 0 with no icon. updateGeometry
    // makes layouts ask for the new size hint.
    margins.setLeft(size.isValid() ? size.width() + ICON_TEXT_GAP : 0);
    setContentsMargins(margins);
    updateGeometry();
    update();
}

QSize RvLabel::sizeHint() const {
    QSize hint = QLabel::sizeHint();
    const QSize size = iconSize();
    // The height grows only when the icon is taller than the text.
    if (size.isValid()) hint.setHeight(std::max(hint.height(), size.height()));
    return hint;
}

QSize RvLabel::minimumSizeHint() const {
    QSize hint = QLabel::minimumSizeHint();
    const QSize size = iconSize();
    if (size.isValid()) hint.setHeight(std::max(hint.height(), size.height()));
    return hint;
}

void RvLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (icon_.isNull()) return;
    QPainter painter(this);
    const QSize size = iconSize();
    // The icon is centred vertically: a 24-pixel label with a 16-pixel icon puts its top at 4. A
    // disabled label draws the icon's disabled form.
    const QRect box(0, (height() - size.height()) / 2, size.width(), size.height());
    icon_.paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
}

} // namespace brelvo
