/*
 * A clickable label with an optional icon. Plain links start without the underline and gain it
 * under the pointer, while page links are always underlined and switch between the link colour and
 * black. A press and a release both inside the label call fire, which sends an ActionEvent with
 * the action command to the registered listeners. The icon is a child label placed in the contents
 * margin, so placeImage runs when its side changes and positionImage when the label is resized.
 */
#include "ui/core/utilities/component/LinkLabel.h"

#include "ui/core/utilities/RvFont.h"

#include <QDateTime>
#include <QEnterEvent>
#include <QMouseEvent>
#include <algorithm>

namespace brelvo {
namespace {

// Texts the program builds as "<html>…" keep their markup; anything else is data and is escaped.
QString asHtml(const QString& text) {
    // Strips one leading "<html>" (6 characters) and, if present, one trailing "</html>" (7) so
    // the rest can sit inside the underline markup: "<html><b>x</b></html>" becomes "<b>x</b>",
    // while plain "a<b" becomes "a&lt;b".
    if (text.startsWith(QLatin1String("<html>"), Qt::CaseInsensitive)) {
        QString inner = text.mid(6);
        if (inner.endsWith(QLatin1String("</html>"), Qt::CaseInsensitive)) inner.chop(7);
        return inner;
    }
    return text.toHtmlEscaped();
}

} // namespace

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(parent) { init(text, QIcon(), false, false); }

LinkLabel::LinkLabel(const QString& text, const QIcon& icon, QWidget* parent) : QLabel(parent) {
    init(text, icon, false, true);
}

LinkLabel::LinkLabel(const QString& text, const QIcon& icon, bool pageLink, QWidget* parent) : QLabel(parent) {
    init(text, icon, pageLink, true);
}

LinkLabel::~LinkLabel() = default;

void LinkLabel::init(const QString& text, const QIcon& icon, bool pageLink, bool programFont) {
    text_ = text;
    pageLink_ = pageLink;
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    if (programFont) setFont(RvFont(RvFont::DefaultSmaller).font());
    if (!icon.isNull()) {
        // The picture follows the text, as the program's links show it.
        const int side = fontMetrics().height();
        iconLabel_ = new QLabel(this);
        // The icon's first listed size is used; an icon listing no sizes is drawn square at the
        // text height.
        iconLabel_->setPixmap(icon.pixmap(icon.availableSizes().value(0, QSize(side, side))));
        iconLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeImage();
    }
    setTextColor(color_);
    // A page link is shown underlined from the start and only changes colour on hover.
    showText(pageLink_);
}

void LinkLabel::setTextLeftOfImage(bool textFirst) {
    textLeftOfImage_ = textFirst;
    placeImage();
}

void LinkLabel::placeImage() {
    if (!iconLabel_) return;
    // The margin reserves the image width plus a 3-pixel gap on whichever side the image goes, so
    // the text never runs under it.
    const int room = iconLabel_->sizeHint().width() + 3;
    iconLabel_->resize(iconLabel_->sizeHint());
    if (textLeftOfImage_) setContentsMargins(0, 0, room, 0);
    else setContentsMargins(room, 0, 0, 0);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    updateGeometry();
    positionImage();
}

void LinkLabel::positionImage() {
    if (!iconLabel_) return;
    const QSize s = iconLabel_->sizeHint();
    const int y = (height() - s.height()) / 2;
    if (!textLeftOfImage_) {
        iconLabel_->move(0, y);
        return;
    }
    const int textWidth = fontMetrics().horizontalAdvance(text_);
    // The image goes 3 pixels after the text but is clamped inside the label: text 50 wide, label
    // 120, image 16 gives min(53, 104) = 53; a label 40 wide gives min(53, 24) = 24.
    iconLabel_->move(std::min(textWidth + 3, std::max(0, width() - s.width())), y);
}

void LinkLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    positionImage();
}

void LinkLabel::showText(bool underlined) {
    if (underlined) {
        setTextFormat(Qt::RichText);
        setText(QStringLiteral("<html><u>") + asHtml(text_) + QStringLiteral("</u></html>"));
    } else if (text_.startsWith(QLatin1String("<html>"), Qt::CaseInsensitive)) {
        setTextFormat(Qt::RichText);
        setText(text_);
    } else {
        setTextFormat(Qt::PlainText);
        setText(text_);
    }
}

void LinkLabel::setTextColor(const QColor& colour) {
    shownColor_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    setPalette(p);
    // A theme's style sheet may colour labels; the link's own colour wins over it.
    setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
}

QColor LinkLabel::textColor() const { return shownColor_; }

void LinkLabel::setEnabled(bool enabled) {
    enabled_ = enabled;
    // QWidget::setEnabled is not called, so the label still receives events and clicks still fire.
    setTextColor(enabled ? color_ : QColor(Qt::gray));
}

void LinkLabel::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    if (pageLink_) setTextColor(color_);
    else showText(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event) {
    hovered_ = false;
    if (pageLink_) setTextColor(QColor(Qt::black));
    else showText(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click needs both the press and the release on the label; releasing outside drops it.
    const bool click = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) fire();
}

void LinkLabel::fire() {
    if (listeners_.empty()) return;
    ActionEvent event;
    event.source = this;
    event.actionCommand = actionCommand_;
    event.when = QDateTime::currentMSecsSinceEpoch();
    // A listener may remove itself or others while being called: work on a copy.
    const std::vector<ActionListener*> snapshot = listeners_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) (*it)->actionPerformed(event);
}

void LinkLabel::addActionListener(ActionListener* listener) {
    // Null is ignored; the same listener may be added twice and is then called once per entry.
    if (listener) listeners_.push_back(listener);
}

ActionListener* LinkLabel::addActionListener(std::function<void(const ActionEvent&)> f) {
    owned_.push_back(std::make_unique<FunctionActionListener>(std::move(f)));
    listeners_.push_back(owned_.back().get());
    return owned_.back().get();
}

void LinkLabel::removeActionListener(ActionListener* listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    // Only the first match is removed; an owned listener stays alive in owned_ until the label is
    // destroyed.
    if (it != listeners_.end()) listeners_.erase(it);
}

} // namespace brelvo
