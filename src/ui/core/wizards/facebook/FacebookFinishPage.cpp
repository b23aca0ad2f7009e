/*
 * Last step of the Facebook wizard: it offers only Finish, with Back and Cancel turned off, and
 * shows a header, the closing information and, pushed to the bottom by a stretch, the prompt to
 * press Finish.
 */
#include "ui/core/wizards/facebook/FacebookFinishPage.h"

#include "ui/core/utilities/RvFont.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brelvo {

FacebookFinishPage::FacebookFinishPage(QWidget* parent) : RvWizardPanel(parent) {
    setIsLastPage(true);
    setCanPrevious(false);
    setCanCancel(false);
    setIsNewStep(true);
    const QFont textFont = RvFont(RvFont::Point11).font();
    auto* header = new QLabel(text("wizard.facebook.final.header"), this);
    header->setFont(RvFont(RvFont::H2).font());
    auto* info = new QLabel(QStringLiteral("<html>") + text("wizard.facebook.final.info"), this);
    info->setWordWrap(true);
    info->setFont(textFont);
    auto* finish = new QLabel(text("wizard.facebook.final.finish"), this);
    finish->setFont(textFont);
    auto* layout = new QVBoxLayout(this);
    // The right and bottom margins are 10 rather than BORDER_GAP, unlike the other Facebook pages.
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, 10, 10);
    layout->setSpacing(10);
    layout->addWidget(header);
    layout->addWidget(info);
    layout->addStretch(1);
    layout->addWidget(finish);
}

} // namespace brelvo
