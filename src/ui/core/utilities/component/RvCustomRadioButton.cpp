/*
 * Builds a radio button whose caption is a child label placed by a horizontal layout. The layout's
 * left margin skips the style's indicator width plus HGAP. The size hint takes the larger of the
 * button's own hint and the layout's hint in each dimension.
 */
#include "ui/core/utilities/component/RvCustomRadioButton.h"

#include "ui/core/utilities/component/RvLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QStyle>
#include <QStyleOptionButton>

namespace brelvo {

RvCustomRadioButton::RvCustomRadioButton(const QString& text, const QIcon& icon, QWidget* parent)
    : QRadioButton(parent) {
    label_ = new RvLabel(icon, this);
    label_->setFont(QApplication::font("QLabel"));
    label_->setText(text);
    label_->setIcon(icon);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents); // a click on the caption picks the button
    auto* layout = new QHBoxLayout(this);
    QStyleOptionButton option;
    option.initFrom(this);
    // The mark width comes from the current style, so the caption clears the mark in any look; a
    // 13-pixel mark gives a left margin of 13 + 17 = 30.
    const int mark = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, &option, this);
    layout->setContentsMargins(mark + HGAP, 0, 0, 0);
    layout->setSpacing(HGAP);
    // The stretch ahead of the label takes any spare width, so a button wider than its hint pushes
    // the caption to its right edge.
    layout->addStretch(1);
    layout->addWidget(label_);
}

QSize RvCustomRadioButton::sizeHint() const {
    const QSize own = QRadioButton::sizeHint();
    const QSize caption = layout() ? layout()->sizeHint() : QSize();
    return {std::max(own.width(), caption.width()), std::max(own.height(), caption.height())};
}

} // namespace brelvo
