/*
 * A sign-of-life strip: a text label followed by a row of ball labels, which a timer started in
 * the constructor grows by one ball per tick. On the tick after 18 balls the row is emptied first.
 * A new message also empties the row.
 */
#include "ui/core/utilities/component/CustomProgressBar.h"

#include "ui/controller/IconFactory.h"

#include <QHBoxLayout>
#include <QLabel>

namespace brelvo {

CustomProgressBar::CustomProgressBar(QWidget* parent) : QWidget(parent) {
    ballIcon_ = IconFactory(IconFactory::ORANGE_BALL).getPixmap();
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    textLbl_ = new QLabel(this);
    layout->addWidget(textLbl_);
    balls_ = new QHBoxLayout;
    balls_->setSpacing(2);
    layout->addLayout(balls_);
    layout->addStretch(1);
    connect(&timer_, &QTimer::timeout, this, &CustomProgressBar::actionPerformed);
    timer_.start(PERIOD_MS);
}

QString CustomProgressBar::message() const { return textLbl_->text(); }

void CustomProgressBar::setMessage(const QString& text) {
    textLbl_->setText(text);
    reset();
}

// Deleting a label also takes it out of the ball layout, so the row visibly empties.
void CustomProgressBar::reset() {
    for (QLabel* label : iconLbls_) delete label;
    iconLbls_.clear();
    imageCount_ = 0;
}

void CustomProgressBar::actionPerformed() {
    // Tick 19 therefore shows one ball, not 19.
    if (imageCount_ >= MAX_COUNT) reset();
    auto* ball = new QLabel(this);
    ball->setPixmap(ballIcon_);
    balls_->addWidget(ball);
    iconLbls_ << ball;
    ++imageCount_;
}

} // namespace brelvo
