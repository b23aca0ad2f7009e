/*
 * Rows carry UICCalendar wrappers as item data and are drawn by a CellRenderer through a
 * RendererDelegate. The closed box paints its own field by rendering the renderer's component for
 * getSelectedItem. A calendar given to setSelectedItem that is not a row is kept in outside_, with
 * the current index at -1, and choosing any real row drops it. The renderer's selected calendar,
 * fixed when the box is built, marks its matching row with the duplicate text.
 */
#include "ui/core/utilities/component/CalendarComboBox.h"

#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/renderer/ListEntries.h"
#include "ui/core/utilities/renderer/RendererDelegate.h"

#include <QAbstractItemView>
#include <QStylePainter>

namespace brelvo {

// A missing calendar gives key 0, so two empty entries compare as equal.
qint64 CalendarComboBox::UICCalendar::getPrimaryKey() const { return calendar_ ? calendar_->getPrimaryKey() : 0; }

// Equal keys give 0 even when the names differ. Otherwise names decide, and equal names fall back
// to key order, so two distinct calendars never compare equal. For example, two calendars named
// "Work" with keys 4 and 9 give -1.
int CalendarComboBox::UICCalendar::compareTo(const UICCalendar* other) const {
    if (!other) return -1;
    if (getPrimaryKey() == other->getPrimaryKey()) return 0;
    const QString mine = calendar_ ? calendar_->getName() : QString();
    const QString theirs = other->calendar_ ? other->calendar_->getName() : QString();
    const int byName = mine.compare(theirs);
    if (byName != 0) return byName;
    return getPrimaryKey() < other->getPrimaryKey() ? -1 : 1;
}

std::shared_ptr<BrCalendar> CalendarComboBox::CellRenderer::calendarOf(const QVariant& value) const {
    // Unwraps a row entry; any other kind of value is passed to the base renderer's lookup.
    if (const auto entry = entryAs<UICCalendar>(value)) return entry->getCalendar();
    return CalendarSourceCbxRenderer::calendarOf(value);
}

QWidget* CalendarComboBox::CellRenderer::getListCellRendererComponent(QAbstractItemView* list, const QVariant& value,
                                                                      int index, bool isSelected, bool cellHasFocus) {
    // The base call sets up the row's picture and defaults; for calendar rows, the text and colour
    // set below replace them.
    CalendarSourceCbxRenderer::getListCellRendererComponent(list, value, index, isSelected, cellHasFocus);
    if (const auto entry = entryAs<UICCalendar>(value); entry && entry->getCalendar()) {
        // The duplicate is found by primary key, so it still matches when the row holds a
        // different wrapper or pointer for the same calendar.
        const bool duplicate = selectedCalendar_ && entry->compareTo(&*selectedCalendar_) == 0;
        setText(duplicate ? QStringLiteral("Duplicate Event") : entry->getCalendar()->getName());
        const auto& colour = entry->getCalendar()->getColor();
        // A calendar without a colour keeps the base renderer's foreground.
        if (colour) setForeground(QColor::fromRgba(colour->argb()));
    }
    return this;
}

CalendarComboBox::CalendarComboBox(QWidget* parent) : QComboBox(parent) { init(std::make_unique<CellRenderer>()); }

CalendarComboBox::CalendarComboBox(const QList<std::shared_ptr<BrCalendar>>& calendars, QWidget* parent)
    : CalendarComboBox(calendars, nullptr, parent) {}

CalendarComboBox::CalendarComboBox(const QList<std::shared_ptr<BrCalendar>>& calendars,
                                   std::shared_ptr<BrCalendar> selectedCalendar, QWidget* parent)
    : QComboBox(parent) {
    init(selectedCalendar ? std::make_unique<CellRenderer>(UICCalendar(selectedCalendar))
                          : std::make_unique<CellRenderer>());
    setModel(calendars);
}

CalendarComboBox::~CalendarComboBox() {
    // Detaches the delegate from the view so it cannot paint through renderer_, which it points
    // into, once that member is destroyed.
    if (view()) view()->setItemDelegate(nullptr);
}

void CalendarComboBox::init(std::unique_ptr<CellRenderer> renderer) {
    renderer_ = std::move(renderer);
    setFont(RvFont(RvFont::DefaultSmaller).font());
    setItemDelegate(new RendererDelegate(renderer_.get(), this));
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Choosing a real row, by the user or by code, drops an outside selection. Index -1, which
        // setSelectedItem emits, leaves the selection in place.
        if (index >= 0) outside_.reset();
    });
}

void CalendarComboBox::setModel(const QList<std::shared_ptr<BrCalendar>>& calendars) {
    calendars_.clear();
    outside_.reset();
    // Signals stay blocked until the function returns, including the final setCurrentIndex.
    // Listeners therefore see no index change during the rebuild.
    const QSignalBlocker quiet(this);
    clear();
    for (const auto& calendar : calendars) {
        calendars_.append(UICCalendar(calendar));
        // Each row's data is the wrapper itself, which getItemAt unpacks again.
        addItem(calendar ? calendar->getName() : QString(), QVariant::fromValue(calendars_.last()));
    }
    setCurrentIndex(calendars_.isEmpty() ? -1 : 0);
    update();
}

std::shared_ptr<BrCalendar> CalendarComboBox::getItemAt(int index) const {
    return itemData(index).value<UICCalendar>().getCalendar();
}

std::shared_ptr<BrCalendar> CalendarComboBox::getSelectedItem() const {
    // An outside calendar takes precedence over any row.
    if (outside_ && outside_->getCalendar()) return outside_->getCalendar();
    const int index = currentIndex();
    if (index >= 0) {
        if (auto calendar = getItemAt(index)) return calendar;
    }
    // With no selection, the result is a fresh calendar rather than null.
    return std::make_shared<BrCalendar>();
}

void CalendarComboBox::setSelectedItem(const UICCalendar& entry) {
    // Rows are matched by the identity of the wrapped calendar pointer, not by key, so another
    // pointer to an equal calendar selects nothing.
    const int index = int(calendars_.indexOf(entry));
    if (index >= 0) setCurrentIndex(index); // only a row of the list can be chosen this way
}

void CalendarComboBox::setSelectedItem(const std::shared_ptr<BrCalendar>& calendar) {
    if (!calendar) return; // the box always draws a calendar
    {
        const QSignalBlocker quiet(this);
        // The change to -1 is made silently. The -1 signal is emitted by hand only after outside_
        // is set, so listeners already get the new calendar from getSelectedItem.
        setCurrentIndex(-1);
    }
    outside_ = UICCalendar(calendar);
    emit currentIndexChanged(-1);
    update();
}

QWidget* CalendarComboBox::renderSelected() {
    // The renderer gets index -1 and no selection or focus, because it is drawing the closed field
    // rather than a list row.
    return renderer_->getListCellRendererComponent(view(), QVariant::fromValue(getSelectedItem()), -1, false, false);
}

void CalendarComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are cleared so the style draws only the frame and arrow; the renderer's
    // component then fills the edit field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QWidget* component = renderSelected();
    if (!component || field.isEmpty()) return;
    // The component is sized to the field and drawn at its origin through the painter's
    // translation.
    component->setGeometry(QRect(QPoint(0, 0), field.size()));
    painter.save();
    painter.translate(field.topLeft());
    component->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    painter.restore();
}

} // namespace brelvo
