/*
 * Shows an item's tags as a row of clickable tag panels and keeps the tag list behind them. fill()
 * rebuilds every panel from tagList_, newest tag first, and hides any that do not fit; a "(+N)"
 * label counts the hidden ones. A left click on a panel, or any press and release on its delete
 * mark, sends DELETE_TAG to the panel's listeners in order. The strip comes first: it drops the
 * tag and refills, and then the owner's remove listener gets the same event. addTag, setTagList,
 * addRemoveListener and each removal all end in a full refill.
 */
#include "ui/core/utilities/component/RvTagLabel.h"

#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/renderer/StyledLabel.h"
#include "ui/core/utilities/ContentPanel.h"

#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>

namespace brelvo {

namespace {
// Side length in pixels of the delete mark, and the extra width each panel reserves for it.
constexpr int MARK = 16;
// Extra width a Facebook tag needs for its icon.
constexpr int FACEBOOK_ROOM = 24;
} // namespace

RvTagLabel::TagPanel::TagPanel(RvTagLabel& owner, const Tag& tag, QWidget* parent)
    : QWidget(parent), clearIcon_(IconFactory(IconFactory::CLEAR).getIcon()),
      clearHoverIcon_(IconFactory(IconFactory::CLEAR_HOVER).getIcon()), tag_(tag) {
    tagLbl_ = new StyledLabel(this);
    tagLbl_->setFont(RvFont(RvFont::Point11).font());
    tagLbl_->setForeground(Qt::black);
    if (tag.isFacebookTag()) tagLbl_->setIcon(owner.fbIcon_);
    tagLbl_->setStyledText(tag.toString());
    tagLbl_->addStyleRange({0, int(tag.toString().size()), StyleRange::PLAIN, StyleRange::STYLE_UNDERLINED});
    tagLbl_->setAttribute(Qt::WA_TransparentForMouseEvents); // the whole tag takes the click

    deleteLbl_ = new QLabel(this);
    deleteLbl_->setPixmap(clearIcon_.pixmap(MARK, MARK));
    deleteLbl_->setFixedSize(MARK, MARK);
    deleteLbl_->setAutoFillBackground(true);
    QPalette white = deleteLbl_->palette();
    white.setColor(QPalette::Window, Qt::white);
    deleteLbl_->setPalette(white);
    deleteLbl_->installEventFilter(this);

    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    const QFontMetrics fm(tagLbl_->font());
    // For example, text 40 pixels wide gives a 56-pixel panel, or 80 for a Facebook tag; the two
    // extra pixels of height leave room for the underline.
    size_ = QSize(fm.horizontalAdvance(tag.toString()) + MARK + (tag.isFacebookTag() ? FACEBOOK_ROOM : 0),
                  fm.height() + 2);
    resize(size_);
    const QSize label = tagLbl_->sizeHint();
    // Pins the text to the bottom edge of the panel.
    tagLbl_->setGeometry(0, size_.height() - label.height(), label.width(), label.height());
    // The mark overlaps the end of the text by three pixels and sits two pixels above its top.
    deleteLbl_->move(tagLbl_->geometry().right() + 1 - 3, tagLbl_->geometry().top() - 2);
    deleteLbl_->hide();
}

// The hover pixmap is chosen on every call, and raising the mark keeps it drawn above the text
// label.
void RvTagLabel::TagPanel::showMark(bool shown, bool hovered) {
    hovered_ = hovered;
    deleteLbl_->setPixmap((hovered ? clearHoverIcon_ : clearIcon_).pixmap(MARK, MARK));
    deleteLbl_->setVisible(shown);
    if (shown) deleteLbl_->raise();
}

void RvTagLabel::TagPanel::fire() {
    ActionEvent event;
    event.source = this;
    event.actionCommand = QStringLiteral("DELETE_TAG");
    event.when = QDateTime::currentMSecsSinceEpoch();
    // Delivers from a copy, so a listener that adds listeners during delivery cannot disturb the
    // loop.
    const auto listeners = listeners_;
    for (ActionListener* l : listeners) l->actionPerformed(event);
}

bool RvTagLabel::TagPanel::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::Enter: showMark(true, false); break;
    case QEvent::Leave: showMark(false, false); break;
    // Any press is consumed, but only a left press arms the click.
    case QEvent::MouseButtonPress: pressed_ = static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton; return true;
    case QEvent::MouseButtonRelease:
        // Dragging out of the panel before release cancels the click.
        if (pressed_ && rect().contains(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            pressed_ = false;
            fire();
        }
        pressed_ = false;
        return true;
    default: break;
    }
    return QWidget::event(e);
}

bool RvTagLabel::TagPanel::eventFilter(QObject* watched, QEvent* e) {
    if (watched == deleteLbl_) {
        switch (e->type()) {
        case QEvent::Enter: showMark(true, true); break;
        case QEvent::Leave: showMark(false, false); break;
        // On the mark any button arms the click, and the release fires without checking where it
        // happens.
        case QEvent::MouseButtonPress: pressed_ = true; return true;
        case QEvent::MouseButtonRelease:
            if (pressed_) fire();
            pressed_ = false;
            return true;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, e);
}

RvTagLabel::RvTagLabel(const QList<Tag>& tags, const QSize& size, QWidget* parent)
    : QWidget(parent), tagList_(tags), fbIcon_(IconFactory(IconFactory::ICON_FACEBOOK_14).getIcon()),
      dimensionTag_(size) {
    // No panels exist until the first fill, from addRemoveListener, addTag or setTagList.
    ContentPanel::apply(this);
    resize(size);
}

void RvTagLabel::actionPerformed(const ActionEvent& event) {
    if (event.actionCommand != QLatin1String("DELETE_TAG")) return;
    auto* panel = dynamic_cast<TagPanel*>(event.source);
    // Ignores events from panels that are no longer current, such as ones already queued for
    // deletion by an earlier fill.
    if (!panel || !panels_.contains(panel)) return;
    for (qsizetype i = 0; i < tagList_.size(); ++i) {
        if (tagList_[i].equals(panel->getTag())) {
            // Removes only the first equal tag, so a duplicate stays in the list.
            tagList_.removeAt(i);
            break;
        }
    }
    fill();
}

void RvTagLabel::addRemoveListener(ActionListener* listener) {
    removeListener_ = listener;
    fill();
}

void RvTagLabel::addTag(const QString& name) {
    if (name.isEmpty()) return;
    tagList_.append(Tag(name));
    fill();
}

std::optional<Tag> RvTagLabel::getLastAddedTag() const {
    if (tagList_.isEmpty()) return std::nullopt;
    return tagList_.last();
}

void RvTagLabel::setTagList(const QList<Tag>& tags) {
    QList<Tag> copies;
    for (const Tag& t : tags) {
        // Only the name and the two flags carry over to the new tags.
        Tag copy(t.getName());
        copy.setFacebookTag(t.isFacebookTag());
        copy.setCalendarTag(t.isCalendarTag());
        copies.append(copy);
    }
    tagList_ = copies;
    fill();
}

QList<RvTagLabel::TagPanel*> RvTagLabel::shownPanels() const {
    QList<TagPanel*> shown;
    for (TagPanel* panel : panels_)
        if (!panel->isHidden()) shown.append(panel);
    return shown;
}

void RvTagLabel::fill() {
    // A panel may be telling its listeners about its own click right now: let it go later.
    for (TagPanel* panel : panels_) {
        panel->hide();
        panel->deleteLater();
    }
    panels_.clear();
    if (countLbl_) {
        countLbl_->hide();
        countLbl_->deleteLater();
        countLbl_ = nullptr;
    }
    // Keeps 30 pixels at the right end for the count label.
    const int usable = dimensionTag_.width() - 30;
    hiddenTagList_.clear();
    int x = 0;
    for (qsizetype i = tagList_.size() - 1; i >= 0; --i) {
        auto* panel = new TagPanel(*this, tagList_[i], this);
        panel->addActionListener(this);
        if (removeListener_) panel->addActionListener(removeListener_);
        const int w = panel->sizeHint().width();
        // x keeps growing past hidden panels, so after one panel fails to fit, every older one is
        // hidden too. With usable width 170 and three 60-pixel panels, x goes 0, 62, 124; the
        // third ends at 184, so it is hidden and the label reads "(+1)".
        if (x + w < usable) {
            panel->move(x, 5);
            panel->show();
        } else {
            panel->hide();
            hiddenTagList_.append(tagList_[i]);
        }
        panels_.append(panel);
        x += w + HGAP / 2;
    }
    if (!hiddenTagList_.isEmpty()) {
        countLbl_ = new QLabel(QStringLiteral("(+%1)").arg(hiddenTagList_.size()), this);
        countLbl_->setTextFormat(Qt::PlainText);
        countLbl_->adjustSize();
        countLbl_->move(dimensionTag_.width() - countLbl_->width(), 5);
        countLbl_->show();
    }
    update();
}

} // namespace brelvo
