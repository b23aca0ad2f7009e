/*
 * Uses one label for every cell. getListCellRendererComponent reads the entry's attendee, sets
 * text, tool tip, icon, colours and preferred size, and returns itself for painting. sizeHint then
 * reports the size stored here.
 */
#include "ui/core/utilities/renderer/AttendeeListCellRenderer.h"

#include "core/util/StringUtils.h"
#include "ui/core/utilities/RvColors.h"
#include "ui/core/utilities/renderer/ListEntries.h"

namespace brelvo {

AttendeeListCellRenderer::AttendeeListCellRenderer(QWidget* parent)
    : RendererLabel(parent), contactIcon_(RendererIcon::load(IconFactory::CONTACT_16)) {}

QWidget* AttendeeListCellRenderer::getListCellRendererComponent(QAbstractItemView*, const QVariant& value, int,
                                                                bool isSelected, bool) {
    const auto attendee = entryAs<std::shared_ptr<EventAttendee>>(value);
    // For an entry that is not an attendee, a null one, or one without a person, the label is
    // returned unchanged, still showing the previous cell's content.
    if (!attendee || !*attendee || !(*attendee)->getPerson()) return this;
    const AbstractPerson& person = *(*attendee)->getPerson();
    const QString email = person.getPrimaryEmail();
    // Each fallback tests the trimmed text. Example: a first and last name of "  " and an empty
    // name end on the e-mail address.
    QString text = person.getFirstAndLastName();
    if (StringUtils::trim(text).isEmpty()) text = person.getName();
    if (StringUtils::trim(text).isEmpty()) text = email;
    setText(text);
    setToolTip(email);
    showIcon(contactIcon_);
    setOpaque(true);
    const QColor panel = RvColors(RvColors::PANEL_BACKGROUND).color();
    if (isSelected) {
        // The selected colours invert the normal ones: panel colour as text on a fixed blue
        // background.
        setBackground(QColor(46, 130, 192));
        setForeground(panel);
    } else {
        setForeground(Qt::black);
        setBackground(panel);
    }
    // Width is the text's pixel width plus 20; height is always ROW_HEIGHT.
    preferred_ = QSize(fontMetrics().horizontalAdvance(text) + 20, ROW_HEIGHT);
    return this;
}

} // namespace brelvo
