/*
 * Draws a preference page's header band, a vertical gradient from the decoration colour at the top
 * to white at the bottom. It places a title, a description and a 32-pixel picture by hand on every
 * resize. The band stays hidden until setComponentValues fills it, and PreferencesPanel positions
 * it only once it is visible.
 */
#include "ui/core/preferences/PreferencesDecorationPanel.h"

#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/RvFont.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace brelvo {

PreferencesDecorationPanel::PreferencesDecorationPanel(QWidget* parent) : QWidget(parent) {
    prefTitleLbl_ = new QLabel(this);
    prefTitleLbl_->setTextFormat(Qt::PlainText);
    prefTitleLbl_->setFont(RvFont(RvFont::H1).font());
    prefDescriptionLbl_ = new QLabel(this);
    prefDescriptionLbl_->setTextFormat(Qt::PlainText);
    prefDescriptionLbl_->setFont(RvFont(RvFont::Point11).font());
    prefImageLbl_ = new QLabel(this);
    // Hidden until filled, so a page without a header takes up no band.
    setVisible(false);
}

void PreferencesDecorationPanel::setComponentValues(const QString& title, const QString& description, const QIcon& icon) {
    prefTitleLbl_->setText(title);
    prefDescriptionLbl_->setText(description);
    // The pixmap is 32 by 32 to match the slot that resizeEvent gives the picture.
    prefImageLbl_->setPixmap(icon.pixmap(32, 32));
    setVisible(true);
}

void PreferencesDecorationPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The title starts at (10, 10) and stops 50 pixels short of the right edge, leaving room for
    // the picture. At a width of 400 the title spans x 10 to 350 and the picture x 358 to 390.
    // std::max keeps widths from going negative on narrow bands.
    prefTitleLbl_->setGeometry(10, 10, std::max(0, width() - 60), prefTitleLbl_->sizeHint().height());
    const int descriptionHeight = prefDescriptionLbl_->sizeHint().height();
    // The description sits 20 pixels above the bottom edge. For a band 75 high and a description
    // 15 high, its top is at y 40.
    prefDescriptionLbl_->setGeometry(10, height() - 20 - descriptionHeight, std::max(0, width() - 20), descriptionHeight);
    prefImageLbl_->setGeometry(width() - 10 - 32, 10, 32, 32);
}

void PreferencesDecorationPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, RvColors(RvColors::PREFERENCES_DECORATION_PANEL).color());
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(rect(), gradient);
}

} // namespace brelvo
