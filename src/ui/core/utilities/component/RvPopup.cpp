/*
 * Builds a bordered pop-up frame: the frame's layout holds one main panel, and an explicit layout
 * stacks a coloured header strip (title at the left, close button at the right) over a content
 * panel inside it. The main panel stays hidden and outside the frame's layout until addContent
 * first places a widget; each call swaps the single content and sizes the panels from its size
 * hint. Clicking the close button builds an ActionEvent carrying closeCommand_ and hands it to
 * every registered listener in turn, and paintEvent draws the border into the margins the
 * constructor leaves.
 */
#include "ui/core/utilities/component/RvPopup.h"

#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/ExplicitLayout.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace brelvo {

namespace {

// A panel whose preferred size can be set from outside.
class SizedPanel : public QWidget {
public:
    // Setting the Window colour alone would not show, because a plain QWidget only fills its
    // background when autoFillBackground is on.
    explicit SizedPanel(const QColor& background, QWidget* parent = nullptr) : QWidget(parent) {
        QPalette p = palette();
        p.setColor(QPalette::Window, background);
        setPalette(p);
        setAutoFillBackground(true);
    }
    // updateGeometry tells the parent layout that the hint changed, so the next layout pass picks
    // up the new size.
    void setPreferredSize(const QSize& size) {
        preferred_ = size;
        updateGeometry();
    }
    // A default-constructed QSize is invalid, so until setPreferredSize is called the panel
    // reports the normal QWidget hint.
    QSize sizeHint() const override { return preferred_.isValid() ? preferred_ : QWidget::sizeHint(); }

private:
    QSize preferred_;
};

} // namespace

RvPopup::RvPopup(QWidget* parent) : QFrame(parent), closeIcon_(IconFactory(IconFactory::CLOSE_X).getIcon()) {
    auto* outer = new QVBoxLayout(this);
    // These margins leave a BORDER-pixel strip on every side that paintEvent fills with the border
    // colour.
    outer->setContentsMargins(BORDER, BORDER, BORDER, BORDER);
    outer->setSpacing(0);
    ContentPanel::apply(this);

    // The main panel has no parent yet; it joins the frame only when addContent adds it to the
    // frame's layout.
    mainPanel_ = new SizedPanel(RvColors(RvColors::PANEL_BACKGROUND).color());
    headerPanel_ = new SizedPanel(RvColors(RvColors::POPUP_TITLE_PANEL).color(), mainPanel_);
    contentPanel_ = new SizedPanel(RvColors(RvColors::PANEL_BACKGROUND).color(), mainPanel_);
    // Zero margins let the single content widget fill the content panel exactly.
    auto* contentLayout = new QVBoxLayout(contentPanel_);
    contentLayout->setContentsMargins(0, 0, 0, 0);

    closeBtn_ = new QToolButton(headerPanel_);
    closeBtn_->setIcon(closeIcon_);
    closeBtn_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("button.tool_tip_text.close")));
    closeBtn_->setAutoRaise(true);
    closeBtn_->setContentsMargins(0, 0, 0, 0);
    titleLbl_ = new QLabel(headerPanel_);
    // Plain text makes markup in a title show literally instead of being rendered.
    titleLbl_->setTextFormat(Qt::PlainText);

    auto* header = new ExplicitLayout(headerPanel_);
    QLabel* title = titleLbl_;
    // The title sits 2 pixels in from the header's top-left corner at its own hint size; the
    // second constraint member is left empty.
    header->addWidget(title, {[title](const QRect& area) {
                                  return QRect(area.left() + 2, area.top() + 2, title->sizeHint().width(),
                                               title->sizeHint().height());
                              }, nullptr});
    QToolButton* button = closeBtn_;
    header->addWidget(button, {[button](const QRect& area) {
                                   const QSize size = button->sizeHint();
                                   // right() is the last pixel inside the area, so right()+1 is
                                   // its outer edge. With a 300-wide area at x 0 and a 16-wide
                                   // button, the button starts at 300 - 16 - 2 = 282, leaving a
                                   // 2-pixel gap on the right.
                                   return QRect(area.right() + 1 - size.width() - 2, area.top() + 2, size.width(),
                                                size.height());
                               }, nullptr});

    auto* main = new ExplicitLayout(mainPanel_);
    // The header always spans the full width at TITLE_HEIGHT (20) pixels, whatever the title's own
    // height.
    main->addWidget(headerPanel_, {[](const QRect& area) {
                                       return QRect(area.left(), area.top(), area.width(), TITLE_HEIGHT);
                                   }, nullptr});
    QWidget* content = contentPanel_;
    main->addWidget(content, {[content](const QRect& area) {
                                  // The content starts right under the 20-pixel header and takes
                                  // its own hint height.
                                  return QRect(area.left(), area.top() + TITLE_HEIGHT, area.width(),
                                               content->sizeHint().height());
                              }, nullptr});
    mainPanel_->adjustSize();
    mainPanel_->hide(); // not part of the pop-up until it holds a content

    // The event carries the close button as its source and the current close command, so listeners
    // decide what closing means.
    connect(closeBtn_, &QToolButton::clicked, this, [this] {
        ActionEvent event;
        event.source = closeBtn_;
        event.actionCommand = closeCommand_;
        event.when = QDateTime::currentMSecsSinceEpoch();
        // The loop runs over a copy, so a listener added during notification is not called in this
        // round and cannot disturb the iteration.
        const auto listeners = listeners_;
        for (ActionListener* l : listeners) l->actionPerformed(event);
    });
}

// Null is ignored; adding the same listener twice makes it be told twice.
void RvPopup::addActionListener(ActionListener* listener) {
    if (listener) listeners_.push_back(listener);
}

void RvPopup::setTitle(const QString& title) { titleLbl_->setText(title); }

QString RvPopup::getTitle() const { return titleLbl_->text(); }

// The earlier content is only taken out of the layout and hidden, not deleted, so the caller still
// owns it. Passing null removes it and leaves the content panel empty without changing the panel
// sizes.
QWidget* RvPopup::addContent(QWidget* content) {
    auto* contentLayout = static_cast<QVBoxLayout*>(contentPanel_->layout());
    if (content_ && content_ != content) {
        contentLayout->removeWidget(content_);
        content_->hide();
    }
    content_ = content;
    if (content) {
        contentLayout->addWidget(content);
        content->show();
        // The main panel's height adds the close button's hint height rather than TITLE_HEIGHT.
        // For example, a 200×100 content with a 22-high button gives a 200×122 main panel.
        static_cast<SizedPanel*>(contentPanel_)->setPreferredSize(content->sizeHint());
        static_cast<SizedPanel*>(mainPanel_)
            ->setPreferredSize({content->sizeHint().width(), content->sizeHint().height() + closeBtn_->sizeHint().height()});
    }
    // indexOf guards against adding the main panel to the frame's layout a second time on later
    // calls.
    if (layout()->indexOf(mainPanel_) < 0) layout()->addWidget(mainPanel_);
    mainPanel_->show();
    // Activating first makes adjustSize see the new size hints instead of stale ones.
    layout()->activate();
    adjustSize();
    return content;
}

// Draws four bars of BORDER pixels over the margins. For a 300×200 frame, the top bar covers rows
// 0–1 and the bottom bar starts at row 199 + 1 - 2 = 198.
void RvPopup::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(RvColors(RvColors::POPUP_BORDER).color());
    const QRect r = rect();
    painter.drawRect(QRect(r.left(), r.top(), r.width(), BORDER));
    painter.drawRect(QRect(r.left(), r.bottom() + 1 - BORDER, r.width(), BORDER));
    painter.drawRect(QRect(r.left(), r.top(), BORDER, r.height()));
    painter.drawRect(QRect(r.right() + 1 - BORDER, r.top(), BORDER, r.height()));
}

} // namespace brelvo
