/*
 * Creates and updates the share pages' notice label. create makes a bold label and shows it idle.
 * show sets the text, icon and colour for one of three kinds, and isFailure reads that colour
 * back.
 */
#include "UI/wizards/share/ShareNotice.h"

#include "core/business/BConfiguration.h"
#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/ContentPanel.h"

namespace brelvo {
namespace {
const QColor ERROR_COLOUR(Qt::red);
const QColor TEXT_COLOUR(Qt::black);
} // namespace

RvLabel* ShareNotice::create(QWidget* parent) {
    auto* label = new RvLabel(parent);
    QFont bold = RvFont(RvFont::Point11).font();
    bold.setBold(true);
    label->setFont(bold);
    label->setObjectName(QStringLiteral("notifyLbl"));
    show(label, IDLE);
    return label;
}

void ShareNotice::show(RvLabel* label, Kind kind) {
    QString text;
    // IDLE matches neither branch, so showing it clears any earlier text.
    if (kind == WORKING) text = BConfiguration::getLocaleString(QStringLiteral("wizard.share.details.notify.working"));
    if (kind == FAILED) text = BConfiguration::getLocaleString(QStringLiteral("wizard.share.details.notify.share_fail"));
    // Only WORKING gets the loading icon; IDLE and FAILED both get the idle one.
    label->setIcon(IconFactory(kind == WORKING ? IconFactory::LOADING_ICON : IconFactory::LOADING_IDLE_ICON).getIcon());
    ContentPanel::setTextColour(label, kind == FAILED ? ERROR_COLOUR : TEXT_COLOUR);
    label->setText(text);
}

// True only when the label's WindowText colour equals the red that show passes for FAILED.
bool ShareNotice::isFailure(const RvLabel* label) {
    return label->palette().color(QPalette::WindowText) == ERROR_COLOUR;
}

} // namespace brelvo
