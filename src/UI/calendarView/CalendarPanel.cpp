/*
 * Builds the open row for one connector: a NamePanel band across the top, one line per non-local
 * source with a kind icon, a name label and a warning mark, and open and delete buttons in the
 * bottom-right corner. The constructor creates every child once and sorts the connector's source
 * list in place by name. resizeEvent then places the children by hand, and sizeHint reports the
 * height the lines need. Clicks on the band and on the panel itself both leave through the one
 * clicked signal, with a flag telling the parent whether the name band was hit.
 */
#include "UI/calendarView/CalendarPanel.h"

#include "UI/calendarView/NamePanel.h"
#include "core/business/BConfiguration.h"
#include "core/model/calendar/CalSyncState.h"
#include "core/model/calendar/CalendarType.h"
#include "core/model/calendar/SyncSource.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"

#include <QCheckBox>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

namespace brelvo {

namespace {

// Used both as the top colour of the header gradient and as the border pen in paintEvent.
const QColor compGray(200, 200, 200);

QString text(const char* key) { return BConfiguration::getLocaleString(QString::fromLatin1(key)); }

// Gives the 16-pixel kind icon for a source. It is empty when the source has no type or a type
// without its own icon, and then the kind label stays blank. A Hub source shows the share icon
// instead when it is shared.
std::optional<IconFactory> kindIcon(const SyncSource& source) {
    const auto kind = source.getCalendarType();
    if (!kind) return std::nullopt;
    switch (*kind) {
    case CalendarType::GOOGLE: return IconFactory(IconFactory::CALENDAR_GOOGLE_16);
    case CalendarType::OUTLOOK: return IconFactory(IconFactory::CALENDAR_OUTLOOK_16);
    case CalendarType::APPLE_ICAL: return IconFactory(IconFactory::CALENDAR_APPLEICAL_16);
    case CalendarType::THIRTY_BOXES: return IconFactory(IconFactory::CALENDAR_THIRTYBOXES_16);
    case CalendarType::HUB:
        return source.isShared() ? IconFactory(IconFactory::ICON_SHARE_16) : IconFactory(IconFactory::CALENDAR_HUB_16);
    default: return std::nullopt;
    }
}

// The button keeps its command text as its object name, which the click handler in the constructor
// emits back; the open button, for example, emits "OPEN".
QToolButton* button(QWidget* parent, IconFactory icon, const char* tipKey, const QString& command) {
    auto* b = new QToolButton(parent);
    b->setIcon(icon.getIcon());
    b->setIconSize(QSize(24, 24));
    b->setAutoRaise(true);
    b->setToolTip(text(tipKey));
    b->setObjectName(command);
    return b;
}

} // namespace

CalendarPanel::CalendarPanel(std::shared_ptr<BrCalendar> calendar, QWidget* parent) : QWidget(parent), syncCal_(std::move(calendar)) {
    setAutoFillBackground(false);
    calPanel_ = new NamePanel(syncCal_, true, this);
    // The band reports points in its own coordinates, so they are mapped to global here; the last
    // argument is always true because the click landed on the band.
    connect(calPanel_, &NamePanel::clicked, this, [this](Qt::MouseButton b, int count, QPoint point) {
        emit clicked(b, count, calPanel_->mapToGlobal(point), true);
    });

    syncCheckBox_ = new QCheckBox(this);
    syncCheckBox_->setChecked(syncCal_->isSyncEnabled());
    syncCheckBox_->setEnabled(false);
    syncCheckBox_->setVisible(false);
    // Only a real change of the flag writes the connector and is announced; setting the box to the
    // value it already holds does nothing. The box starts hidden and disabled.
    connect(syncCheckBox_, &QCheckBox::toggled, this, [this](bool checked) {
        const bool old = syncCal_->isSyncEnabled();
        if (checked == old) return;
        syncCal_->setSyncEnabled(checked);
        emit syncEnableChanged(old, checked);
    });

    openBtn_ = button(this, IconFactory(IconFactory::OPEN_CALENDAR_24), "connection.view.tooltip", QStringLiteral("OPEN"));
    deleteBtn_ = button(this, IconFactory(IconFactory::DELETE_CALENDAR_24), "connection.delete.tooltip", QStringLiteral("DELETE"));
    // Wired like the other two but not placed in the row.
    addSourceBtn_ = button(this, IconFactory(IconFactory::ADD_SOURCE_16), "connection.add_source.tooltip", QStringLiteral("ADD_SOURCE"));
    addSourceBtn_->setVisible(false);
    // All three buttons share one handler that emits the button's object name as the command.
    for (QToolButton* b : {openBtn_, deleteBtn_, addSourceBtn_}) {
        connect(b, &QToolButton::clicked, this, [this, b] { emit command(b->objectName()); });
    }

    auto& sources = syncCal_->getSyncSources();
    // Sorts the connector's own source list, not a copy, case-insensitively by name, so the new
    // order stays on the connector; stable_sort keeps equal names in their earlier order.
    std::stable_sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) {
        return QString::compare(a->getName(), b->getName(), Qt::CaseInsensitive) < 0;
    });
    const QIcon errorIcon = IconFactory(IconFactory::CALENDAR_WARNING).getIcon();
    for (const auto& source : sources) {
        // Local sources get no line. Each listed source adds 20 pixels to newTop_, which sizeHint
        // uses.
        if (source->getCalendarType() == CalendarType::LOCAL) continue;
        auto* kind = new QLabel(this);
        if (const auto icon = kindIcon(*source)) kind->setPixmap(icon->getIcon().pixmap(16, 16));
        auto* name = new QLabel(this);
        name->setTextFormat(Qt::PlainText);
        name->setFont(RvFont(RvFont::Point11).font());
        name->setText(source->isShared() ? text("connection.shared_source") : source->getName());
        auto* mark = new QLabel(name->parentWidget());
        mark->setObjectName(QStringLiteral("errorMark"));
        // Any source not in the ACTIVE state shows the warning icon. An active one hides the mark,
        // though resizeEvent still places it.
        if (source->getCalSyncState() != CalSyncState::ACTIVE) mark->setPixmap(errorIcon.pixmap(16, 16));
        else mark->hide();
        // resizeEvent finds the mark again through this property, since lines_ holds only the kind
        // and name labels.
        name->setProperty("errorMark", QVariant::fromValue<QObject*>(mark));
        lines_.append(qMakePair(kind, name));
        newTop_ += 20;
    }
}

// The height is the 30-pixel band plus newTop_ plus 70 pixels of gaps. With two outside sources
// newTop_ is 5 + 40 = 45, so the hint is 30 + 45 + 70 = 145 pixels high.
QSize CalendarPanel::sizeHint() const { return QSize(200, 30 + newTop_ + 14 * VGAP); }

void CalendarPanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncCheckBox_->move(-2, 3);
    calPanel_->setGeometry(0, 0, width(), 30);
    // Source lines start 5 pixels below the 30-pixel band and step down 20 pixels each, matching
    // the 20 per line counted in the constructor.
    int top = 30 + 5;
    for (const auto& [kind, name] : lines_) {
        kind->setGeometry(20, top, 16, 16);
        auto* mark = qobject_cast<QLabel*>(name->property("errorMark").value<QObject*>());
        const int nameWidth = name->sizeHint().width();
        // The name is as wide as its text but no wider than the panel less 60 pixels, and never
        // negative; the warning mark sits 4 pixels to the right of wherever the name ends.
        name->setGeometry(20 + 16 + 2, top, std::min(nameWidth, std::max(0, width() - 60)), 16);
        if (mark) mark->setGeometry(name->geometry().right() + 4, top, 16, 16);
        top += 20;
    }
    // Delete is pinned VGAP from the bottom-right corner, and open sits HGAP to its left with the
    // same top edge.
    const QSize b = deleteBtn_->sizeHint();
    deleteBtn_->setGeometry(width() - VGAP - b.width(), height() - VGAP - b.height(), b.width(), b.height());
    const QSize o = openBtn_->sizeHint();
    openBtn_->setGeometry(deleteBtn_->x() - HGAP - o.width(), deleteBtn_->y(), o.width(), o.height());
}

void CalendarPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The top 75 pixels fade from gray to white over a white fill. The border is drawn one pixel
    // in so its right and bottom edges stay inside the widget.
    QLinearGradient gradient(0, 0, 0, 75);
    gradient.setColorAt(0, compGray);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(QRect(0, 0, width(), 75), gradient);
    painter.setPen(compGray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QWidget::paintEvent(event);
}

// onName is true when the point falls inside the name band's rectangle. Accepting the event keeps
// it from going on to the parent.
void CalendarPanel::report(QMouseEvent* event, int clickCount) {
    const QPoint point = event->position().toPoint();
    const bool onName = calPanel_->geometry().contains(point);
    emit clicked(event->button(), clickCount, event->globalPosition().toPoint(), onName);
    event->accept();
}

// A press reports a count of 1 and a double click a count of 2. Qt delivers a double click as a
// press followed by a double-click event, so both get reported.
void CalendarPanel::mousePressEvent(QMouseEvent* event) { report(event, 1); }
void CalendarPanel::mouseDoubleClickEvent(QMouseEvent* event) { report(event, 2); }

} // namespace brelvo
