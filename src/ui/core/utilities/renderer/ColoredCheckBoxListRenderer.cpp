/*
 * Draws a check-box list entry through the base drawing and records the box colour that
 * checkBoxBackground() reports. A selectable entry is unwrapped to its object first. The box
 * colour is state left by the last cell drawn, so it is reset on every call.
 */
#include "ui/core/utilities/renderer/ColoredCheckBoxListRenderer.h"

#include "ui/core/utilities/component/DefaultSelectable.h"
#include "ui/core/utilities/renderer/ListEntries.h"

namespace brelvo {

ColoredCheckBoxListRenderer::ColoredCheckBoxListRenderer(QWidget* parent)
    : DefaultListCellRenderer(parent), checkBoxBackground_(Qt::cyan) {}

QWidget* ColoredCheckBoxListRenderer::getListCellRendererComponent(QAbstractItemView* list, const QVariant& value,
                                                                   int index, bool isSelected, bool cellHasFocus) {
    const auto item = entryAs<SelectablePtr>(value);
    // The base draws the wrapped object, or the bare value when it is not a selectable, so the
    // text is the object's text form.
    const QVariant object = item && *item ? (*item)->getObject() : value;
    const auto calendar = entryAs<std::shared_ptr<BrCalendar>>(object);
    DefaultListCellRenderer::getListCellRendererComponent(list, object, index, isSelected, cellHasFocus);
    // A calendar shows its name in place of its text form.
    if (calendar && *calendar) setText((*calendar)->getName());

    // Reset to white for every cell, so a colour set for a previous Google calendar does not carry
    // over.
    checkBoxBackground_ = Qt::white;
    if (calendar && *calendar) {
        const auto& sources = (*calendar)->getSyncSources();
        const auto& colour = (*calendar)->getColor();
        // A calendar without a colour keeps the white box.
        if (!sources.isEmpty() && sources.first() && sources.first()->getCalendarType() == CalendarType::GOOGLE && colour)
            checkBoxBackground_ = QColor::fromRgba(colour->argb());
    }
    return this;
}

} // namespace brelvo
