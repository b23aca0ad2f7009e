/*
 * Builds the share wizard's first page and fills in the connector's name once the wizard hands
 * over its values. The constructor lays out a header, an explanation, a "share" row with the name
 * label, a closing hint and a link that opens the Hub's home page; only the name label changes
 * afterwards, in setValues. The page keeps no state beyond the connector it was given and always
 * lets the wizard go on.
 */
#include "UI/wizards/share/ShareStartPage.h"

#include "ui/controller/IconFactory.h"
#include "ui/controller/URLFactory.h"
#include "ui/core/listener/URLActionListener.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"
#include "ui/core/utilities/component/RvLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace brelvo {
namespace {
// The address is resolved once, on the first click of the link, and the same string is reused for
// every later click.
const QString& hubUrl() {
    static const QString url = URLFactory(URLFactory::HUB_HOME).getURL();
    return url;
}
} // namespace

ShareStartPage::ShareStartPage(QWidget* parent) : RvWizardPanel(parent) {
    const QFont textFont = RvFont(RvFont::Point11).font();
    QFont bold = textFont;
    bold.setBold(true);
    // The header uses the H2 font, while the body labels share one 11-point font; the name label
    // takes a bold copy of it so the connector stands out in the share row.
    headerLbl_ = new RvLabel(text("wizard.share.startpage.header"), this);
    headerLbl_->setFont(RvFont(RvFont::H2).font());
    explainLbl_ = new RvLabel(QStringLiteral("<html>") + text("wizard.share.startpage.explain") + QStringLiteral("</html>"), this);
    explainLbl_->setTextFormat(Qt::RichText);
    explainLbl_->setWordWrap(true);
    explainLbl_->setFont(textFont);
    shareLbl_ = new RvLabel(text("wizard.share.startpage.share"), this);
    shareLbl_->setFont(textFont);
    calNameLbl_ = new RvLabel(this);
    calNameLbl_->setFont(bold);
    nextLbl_ = new RvLabel(QStringLiteral("<html>") + text("wizard.share.startpage.information.continue") + QStringLiteral("</html>"), this);
    nextLbl_->setTextFormat(Qt::RichText);
    nextLbl_->setWordWrap(true);
    nextLbl_->setFont(textFont);
    // Only an opening html tag is added here, unlike the other rich-text labels; the external-link
    // icon sits to the right of the text.
    learnMoreLbl_ = new LinkLabel(QStringLiteral("<html>") + text("wizard.share.startpage.information.hub_link"),
                                  IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), true, this);
    learnMoreLbl_->setTextLeftOfImage(true);
    learnMoreLbl_->addActionListener([](const ActionEvent& e) { URLActionListener(hubUrl()).actionPerformed(e); });

    // The bottom margin is fixed at 33 and a stretch before the closing hint pushes the hint and
    // link to the foot of the page.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 33);
    layout->setSpacing(0);
    layout->addWidget(headerLbl_);
    layout->addSpacing(10);
    layout->addWidget(explainLbl_);
    layout->addSpacing(20);
    auto* shareRow = new QHBoxLayout;
    shareRow->setSpacing(HGAP);
    shareRow->addWidget(shareLbl_);
    shareRow->addWidget(calNameLbl_);
    // The trailing stretch keeps the share text and the name together at the left edge instead of
    // spreading them across the row.
    shareRow->addStretch(1);
    layout->addLayout(shareRow);
    layout->addStretch(1);
    layout->addWidget(nextLbl_);
    layout->addSpacing(10);
    layout->addWidget(learnMoreLbl_);
}

void ShareStartPage::setValues(const WizardValues& values) {
    // An absent "calendar" key or one holding another type yields an empty pointer, so the label
    // then reads "null."; a connector named "Work" shows "Work.".
    cal_ = values.value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>();
    const QString name = cal_ ? cal_->getName() : QString();
    calNameLbl_->setText((name.isNull() ? QStringLiteral("null") : name) + QStringLiteral("."));
}

} // namespace brelvo
