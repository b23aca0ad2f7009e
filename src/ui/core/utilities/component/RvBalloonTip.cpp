/*
 * Shows a small panel in a speech-balloon window anchored to a component; a mouse release on that
 * component toggles it, and the panel's close mark hides it. RvBalloonTip either builds one of the
 * default panels (picture, localized text, link and close mark) or takes a given panel. Each
 * showTip wraps the panel in a fresh BalloonWindow, which reparents it, sizes itself to the panel
 * plus a tail and cuts the window to the body and tail. The tip object is a child of the anchor;
 * it deletes the panel and the last window itself, and tracks both with QPointer because the
 * window belongs to the anchor's top-level window.
 */
#include "ui/core/utilities/component/RvBalloonTip.h"

#include "core/business/BConfiguration.h"
#include "core/model/ProductVersion.h"
#include "core/util/Endpoints.h"
#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {

log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("RvBalloonTip");

const QColor BALLOON_BACKGROUND(255, 255, 215);
const QColor BALLOON_EDGE(150, 150, 110);
constexpr int PANEL_BORDER = 5;
constexpr int BALLOON_PADDING = 4;
constexpr int OFFSET_X = 10;
constexpr int OFFSET_Y = 0;

// Looks up the localized string for the key.
QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// A null string, not just an empty one, means the version is unknown; the UPGRADE panel tests
// isNull.
QString editionName() {
    const auto version = BConfiguration::getProductVersion();
    if (!version) return QString();
    switch (*version) {
    case ProductVersion::CALENDAR: return QStringLiteral("Brelvo Calendar");
    case ProductVersion::ZOVADIV: return QStringLiteral("Brelvo Vuzivad");
    case ProductVersion::HUB: return QStringLiteral("Brelvo Hub Beta Plugin");
    }
    return QString();
}

// The balloon window of one showing: a rounded body around the content with a pointed
// tail whose tip touches the anchor point. The window is cut to that shape, so it looks
// the same with or without a compositing window manager.
class BalloonWindow : public QWidget {
public:
    // The arrow ratios set the tail's base on each side of the tip as fractions of the tail
    // height. vertexPosition puts the tip across the body width, 0 to 1. balloonSizeRatio is the
    // body's share of the total height.
    struct Shape {
        double arrowLeftRatio;
        double arrowRightRatio;
        double vertexPosition;
        double balloonSizeRatio;
        int cornerSize;
    };

    BalloonWindow(QWidget* owner, QWidget* content, const Shape& shape)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), shape_(shape) {
        setObjectName(QStringLiteral("RvBalloonTip"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        content->setParent(this);
        content->show();
        // The default panel has a fixed size; a panel that was never sized uses its size hint.
        const QSize inner = content->size().isEmpty() ? content->sizeHint() : content->size();
        body_ = QSize(inner.width() + 2 * BALLOON_PADDING, inner.height() + 2 * BALLOON_PADDING);
        // A ratio outside (0.1, 1] falls back to 0.8. Tail height is the body height divided by
        // the ratio, minus the body height, and at least 6. For example, an 80-pixel body gives
        // 100 - 80 = 20 at 0.8, and 83 - 80 = 3 at 0.96, which becomes 6.
        const double ratio = shape_.balloonSizeRatio > 0.1 && shape_.balloonSizeRatio <= 1.0 ? shape_.balloonSizeRatio : 0.8;
        arrowHeight_ = std::max(6, static_cast<int>(body_.height() / ratio) - body_.height());
        content_ = content;
        resize(body_.width(), body_.height() + arrowHeight_);
    }

    // Puts the tail's tip at `below` (balloon above it) or, without room above, at
    // `above` with the balloon under it.
    void placeAt(QPoint below, QPoint above) {
        const QScreen* screen = QGuiApplication::screenAt(below);
        if (!screen) screen = QGuiApplication::primaryScreen();
        // Without any screen, a very large area stands in, so no clamping happens.
        const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(100000, 100000));
        // The tail points down, with the balloon above the anchor, when the whole window fits
        // above `below`.
        tailDown_ = below.y() - height() >= area.top();
        const QPoint tip = tailDown_ ? below : above;
        int x = tip.x() - vertexX();
        // Keeps the window on screen sideways; the max keeps the range valid when the window is
        // wider than the area.
        x = std::clamp(x, area.left(), std::max(area.left(), area.right() - width() + 1));
        // The tail follows the anchor when the body had to move sideways.
        vertexShift_ = tip.x() - x - vertexX();
        const int y = tailDown_ ? tip.y() - height() : tip.y();
        move(x, y);
        const int bodyTop = tailDown_ ? 0 : arrowHeight_;
        content_->move(BALLOON_PADDING, bodyTop + BALLOON_PADDING);
        // The mask has to follow the new tail direction and shift, so it is recomputed after every
        // placement.
        setMask(QRegion(path().toFillPolygon().toPolygon()));
    }

    bool tailDown() const { return tailDown_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(BALLOON_EDGE);
        painter.setBrush(BALLOON_BACKGROUND);
        painter.drawPath(path());
    }

private:
    int vertexX() const { return static_cast<int>(std::clamp(shape_.vertexPosition, 0.0, 1.0) * body_.width()); }

    // The body is inset by half a pixel so the 1-pixel edge stays inside the window. The tail base
    // keeps off the rounded corners by `room` and is at least 2 pixels wide. It starts a pixel
    // inside the body edge, so the union has no seam.
    QPainterPath path() const {
        const int top = tailDown_ ? 0 : arrowHeight_;
        const QRectF body(0.5, top + 0.5, body_.width() - 1.0, body_.height() - 1.0);
        QPainterPath p;
        p.addRoundedRect(body, shape_.cornerSize, shape_.cornerSize);
        const double vx = std::clamp(static_cast<double>(vertexX() + vertexShift_), 0.0, body_.width() - 1.0);
        const double room = shape_.cornerSize + 1.0;
        double left = std::clamp(vx - shape_.arrowLeftRatio * arrowHeight_, room, body_.width() - room - 2);
        double right = std::clamp(vx + shape_.arrowRightRatio * arrowHeight_, left + 2, body_.width() - room);
        QPainterPath tail;
        const double edge = tailDown_ ? body.bottom() - 1 : body.top() + 1;
        const double tipY = tailDown_ ? height() - 0.5 : 0.5;
        tail.moveTo(left, edge);
        tail.lineTo(vx, tipY);
        tail.lineTo(right, edge);
        tail.closeSubpath();
        return p.united(tail);
    }

    Shape shape_;
    QSize body_;
    int arrowHeight_ = 0;
    int vertexShift_ = 0;
    bool tailDown_ = true;
    QWidget* content_ = nullptr;
};

} // namespace

// As a child of the anchor, the tip object is deleted with it.
RvBalloonTip::RvBalloonTip(QWidget* clickComponent, PanelType type) : QObject(clickComponent) {
    init(clickComponent);
    buildDefaultPanel(type);
}

RvBalloonTip::RvBalloonTip(QWidget* clickComponent, QWidget* panel) : QObject(clickComponent) {
    // Checked before init, so no event filter is installed on the anchor for a tip that is never
    // built.
    if (!panel) throw std::invalid_argument("A balloon needs a panel to show");
    init(clickComponent);
    balloonPanel_ = panel;
    panel->hide();
}

RvBalloonTip::~RvBalloonTip() {
    // The content belongs to the balloon, not to the window of the latest showing; the
    // window may already be gone with its owner, and the content with it.
    delete balloonPanel_.data();
    delete customTip_.data();
}

void RvBalloonTip::init(QWidget* clickComponent) {
    clickComponent_ = clickComponent;
    if (clickComponent) clickComponent->installEventFilter(this);
    // On macOS, the body takes 0.96 of the height, which leaves a short tail, often the 6-pixel
    // minimum.
    if (BConfiguration::isMac()) balloonSizeRatio_ = 0.96;
    // Read before buildDefaultPanel, which uses it for the UPGRADE panel.
    upgradeUrl_ = BConfiguration::getInstance().getUpdateDownloadURL().value_or(QString());
}

void RvBalloonTip::buildDefaultPanel(PanelType type) {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("balloonPanel"));
    panel->setAutoFillBackground(false);
    panel->hide();

    iconLbl_ = new QLabel(panel);
    iconLbl_->setObjectName(QStringLiteral("iconLbl"));
    infoLbl_ = new QLabel(panel);
    infoLbl_->setObjectName(QStringLiteral("infoLbl"));
    infoLbl_->setWordWrap(true);
    infoLbl_->setTextFormat(Qt::RichText);
    infoLbl_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    infoLbl_->setFont(RvFont(RvFont::DefaultSmaller).font());
    QPalette dark = infoLbl_->palette();
    dark.setColor(QPalette::WindowText, Qt::black);
    infoLbl_->setPalette(dark);
    // The base text box; MULTISYNC gets more height, and HUB and REMOVE_DUPLICATES override the
    // height below.
    QSize infoSize(200, type == PanelType::MULTISYNC ? 55 : 40);

    userLnk_ = new LinkLabel(text("balloon_tip.link"), IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), true, panel);
    userLnk_->setObjectName(QStringLiteral("userLnk"));
    userLnk_->setTextLeftOfImage(true);

    closeBtn_ = new QPushButton(panel);
    closeBtn_->setObjectName(QStringLiteral("closeBtn"));
    closeBtn_->setIcon(IconFactory(IconFactory::BALLOONTIP_CLOSE).getIcon());
    closeBtn_->setIconSize(QSize(10, 10));
    closeBtn_->setFixedSize(10, 10);
    closeBtn_->setFlat(true);
    closeBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; min-height: 0; }"));
    closeBtn_->setCursor(Qt::PointingHandCursor);
    // Goes through actionPerformed, the same path as any other command.
    connect(closeBtn_, &QPushButton::clicked, this, [this] { actionPerformed(QString::fromLatin1(CLOSE_COMMAND)); });

    QString info;
    QString url;
    int infoHeight = infoSize.height();
    int extraHeight = 0;
    switch (type) {
    case PanelType::HUB:
        iconLbl_->setPixmap(IconFactory(IconFactory::HUB_LOGO_80).getPixmap());
        info = text("balloon_tip.hub.info");
        url = URLFactory(URLFactory::HUB_HOME).getURL();
        infoHeight = 60;
        extraHeight = 20;
        break;
    case PanelType::MULTISYNC:
        info = text("balloon_tip.multisync.info");
        url = URLFactory(URLFactory::BRELVO_HOME).getURL();
        break;
    case PanelType::UPGRADE: {
        const QString edition = editionName();
        // An unknown edition leaves the text empty; link and close button still show.
        if (!edition.isNull()) info = text("calendar.upgrade.available.popup").replace(QStringLiteral("<product>"), edition);
        url = upgradeUrl_;
        break;
    }
    case PanelType::THIRTY_BOXES:
        info = text("balloon_tip.thirtyboxes.info");
        url = Endpoints::get(QStringLiteral("thirtyboxes.home"));
        break;
    case PanelType::REMOVE_DUPLICATES:
        iconLbl_->setPixmap(IconFactory(IconFactory::CALENDAR_TOP_RIGHT_86).getPixmap());
        info = text("preferences.duplicate_removal.defaults.criteria.tooltip");
        url = URLFactory(URLFactory::EVENT_DUPLICATION).getURL();
        infoHeight = 60;
        extraHeight = 20;
        break;
    }
    // The leading tag makes the label render the string as rich text.
    if (!info.isEmpty()) infoLbl_->setText(QStringLiteral("<html>") + info);
    // The tip owns the listener; the link only keeps a pointer to it, valid as long as the tip
    // lives.
    linkListener_ = std::make_unique<URLActionListener>(url);
    userLnk_->addActionListener(linkListener_.get());

    // Fixed places inside a 5-pixel border: picture at the left, close mark at the top
    // right, the text beside the picture and the link under the text.
    const QSize iconSize = iconLbl_->pixmap().isNull() ? QSize(0, 0) : iconLbl_->sizeHint();
    const QSize linkSize = userLnk_->sizeHint();
    const int width = iconSize.width() + infoSize.width() + closeBtn_->width();
    int height = std::max(iconSize.height(), infoSize.height()) + 15 + linkSize.height() + extraHeight;
    iconLbl_->setGeometry(0, PANEL_BORDER, iconSize.width(), iconSize.height());
    closeBtn_->move(width - PANEL_BORDER - closeBtn_->width(), PANEL_BORDER);
    // Only the UPGRADE text starts right at the border.
    const int infoTop = PANEL_BORDER + (type == PanelType::UPGRADE ? 0 : 5);
    const int infoWidth = std::max(0, width - 2 * PANEL_BORDER - iconSize.width() - 5);
    infoLbl_->setGeometry(iconSize.width() + 5, infoTop, infoWidth, infoHeight);
    userLnk_->setGeometry(infoLbl_->x(), infoLbl_->geometry().bottom() + 1 + 2, linkSize.width(), linkSize.height());
    height = std::max(height, userLnk_->geometry().bottom() + 1 + PANEL_BORDER);
    panel->setFixedSize(width, height);
    balloonPanel_ = panel;
}

QString RvBalloonTip::linkUrl() const { return linkListener_ ? linkListener_->url() : QString(); }

bool RvBalloonTip::isTipVisible() const { return customTip_ && customTip_->isVisible(); }

void RvBalloonTip::toggleTip() {
    if (isTipVisible()) {
        customTip_->hide();
        return;
    }
    showTip();
}

void RvBalloonTip::showTip() {
    if (!balloonPanel_ || !clickComponent_) return;
    // Every showing gets a new window; the content moves over from the last one.
    balloonPanel_->setParent(nullptr);
    if (customTip_) customTip_->deleteLater();
    const BalloonWindow::Shape shape{arrowLeftRatio_, arrowRightRatio_, vertexPosition_, balloonSizeRatio_, cornerSize_};
    auto* tip = new BalloonWindow(clickComponent_->window(), balloonPanel_, shape);
    customTip_ = tip;
    // The tip goes to the anchor's top edge, 10 pixels from its left, with the balloon above.
    // Without room there it goes to the bottom edge, with the balloon below.
    tip->placeAt(clickComponent_->mapToGlobal(QPoint(OFFSET_X, OFFSET_Y)),
                 clickComponent_->mapToGlobal(QPoint(OFFSET_X, clickComponent_->height())));
    tip->show();
    tip->raise();
    LOG4CXX_DEBUG(logger, "Balloon shown");
}

void RvBalloonTip::actionPerformed(const QString& command) {
    // Only the close command is handled; others do nothing.
    if (command == QLatin1String(CLOSE_COMMAND) && customTip_) customTip_->hide();
}

bool RvBalloonTip::eventFilter(QObject* watched, QEvent* event) {
    // Only a release on the anchor toggles the balloon; the event is still passed on.
    if (watched == clickComponent_ && event->type() == QEvent::MouseButtonRelease) toggleTip();
    return QObject::eventFilter(watched, event);
}

} // namespace brelvo
