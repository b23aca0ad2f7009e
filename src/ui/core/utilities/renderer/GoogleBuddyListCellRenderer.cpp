/*
 * Draws contacts. It first applies the base drawing, and then, for an RvPerson entry, sets the
 * shown name or address, the address as tool tip and one fixed picture. Any other entry keeps the
 * base drawing.
 */
#include "ui/core/utilities/renderer/GoogleBuddyListCellRenderer.h"

#include "core/util/StringUtils.h"
#include "ui/core/utilities/renderer/ListEntries.h"

namespace brelvo {

GoogleBuddyListCellRenderer::GoogleBuddyListCellRenderer(QWidget* parent)
    : DefaultListCellRenderer(parent), syncNoneIcon_(RendererIcon::load(IconFactory::CONTACT_SYNC_NONE)) {}

QWidget* GoogleBuddyListCellRenderer::getListCellRendererComponent(QAbstractItemView* list, const QVariant& value,
                                                                   int index, bool isSelected, bool cellHasFocus) {
    DefaultListCellRenderer::getListCellRendererComponent(list, value, index, isSelected, cellHasFocus);
    const auto person = entryAs<std::shared_ptr<RvPerson>>(value);
    if (!person || !*person) return this;
    const QString email = (*person)->getPrimaryEmail();
    const QString name = (*person)->getName();
    // A name of "  " trims to empty, so the e-mail address is shown instead.
    setText(StringUtils::trim(name).isEmpty() ? email : name);
    setToolTip(email);
    showIcon(syncNoneIcon_);
    return this;
}

} // namespace brelvo
