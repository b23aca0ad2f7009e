/*
 * Builds the name band for one connector: a connector icon, its name in plain text (bold when
 * asked) and a warning icon that shows only when hasFailedSource finds a source outside ACTIVE.
 * The panel draws a gray rule along its bottom edge. Every press and double press becomes the
 * clicked signal, with a click count of 1 or 2 and the point in the panel's own coordinates, and
 * nothing more is decided here.
 */
#include "UI/calendarView/NamePanel.h"

#include "core/business/BConfiguration.h"
#include "core/model/calendar/CalSyncState.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace brelvo {

namespace {
const QColor borderGray(200, 200, 200);
} // namespace

// Stops at the first source whose state is not ACTIVE. A connector with no sources gives false, so
// its warning stays hidden.
bool NamePanel::hasFailedSource(const BrCalendar& calendar) {
    for (const auto& source : calendar.getSyncSources()) {
        if (source->getCalSyncState() != CalSyncState::ACTIVE) return true;
    }
    return false;
}

NamePanel::NamePanel(std::shared_ptr<BrCalendar> calendar, bool bold, QWidget* parent)
    : QWidget(parent), syncCal_(std::move(calendar)) {
    setMinimumHeight(20);
    setAttribute(Qt::WA_StyledBackground, false);
    nameLbl_ = new QLabel(this);
    // Plain text keeps markup-like characters in a connector name shown literally.
    nameLbl_->setTextFormat(Qt::PlainText);
    // A null connector gives an empty name and, below, a hidden warning icon.
    nameLbl_->setText(syncCal_ ? syncCal_->getName() : QString());
    QFont font = RvFont(RvFont::Point11).font();
    font.setBold(bold);
    nameLbl_->setFont(font);
    auto* icon = new QLabel(this);
    icon->setPixmap(IconFactory(IconFactory::CALENDAR_SYNCCAL_24).getIcon().pixmap(24, 24));
    errorLbl_ = new QLabel(this);
    errorLbl_->setPixmap(IconFactory(IconFactory::CALENDAR_WARNING).getIcon().pixmap(16, 16));
    errorLbl_->setToolTip(BConfiguration::getLocaleString(QStringLiteral("calendar.error.generic_tooltip")));
    errorLbl_->setVisible(syncCal_ && hasFailedSource(*syncCal_));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 2, 5, 2);
    layout->setSpacing(2);
    layout->addWidget(icon);
    layout->addWidget(nameLbl_, 1);
    layout->addWidget(errorLbl_);
}

void NamePanel::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(borderGray);
    // Draws on height() - 1, the last pixel row inside the widget; a 20-pixel panel gets its line
    // on row 19.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

void NamePanel::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }

void NamePanel::mousePressEvent(QMouseEvent* event) {
    // Accepting the event keeps it from going on to the parent widget. The count of 1 here and 2
    // below lets listeners tell a single press from a double press.
    emit clicked(event->button(), 1, event->position().toPoint());
    event->accept();
}

void NamePanel::mouseDoubleClickEvent(QMouseEvent* event) {
    emit clicked(event->button(), 2, event->position().toPoint());
    event->accept();
}

} // namespace brelvo
