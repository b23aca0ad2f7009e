/*
 * Shows the fixed closing text of the first-run wizard. The page marks itself as the last page and
 * a new step, and turns Back and Cancel off.
 */
#include "UI/wizards/firstRun/FirstRunFinishPage.h"

#include "ui/core/utilities/RvFont.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brelvo {

FirstRunFinishPage::FirstRunFinishPage(QWidget* parent) : RvWizardPanel(parent) {
    const QFont textFont = RvFont(RvFont::Point11).font();
    setIsLastPage(true);
    setCanPrevious(false);
    // With Cancel off, ConfigurationWizard::userWindowClosing ignores attempts to close the window
    // while this page is showing.
    setCanCancel(false);
    setIsNewStep(true);
    headerLbl_ = new QLabel(text("wizard.final.header"), this);
    headerLbl_->setFont(RvFont(RvFont::H2).font());
    infoLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.final.info"), this);
    infoLbl_->setFont(textFont);
    infoLbl_->setWordWrap(true);
    finishLbl_ = new QLabel(text("wizard.final.finish"), this);
    finishLbl_->setFont(textFont);
    // Plain text, so the localized finish line is shown literally and never parsed as rich text.
    finishLbl_->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 5);
    layout->setSpacing(10);
    layout->addWidget(headerLbl_);
    layout->addWidget(infoLbl_);
    layout->addSpacing(20);
    layout->addWidget(finishLbl_);
    layout->addStretch(1);
}

void FirstRunFinishPage::setValues(const WizardValues&) {
    // The values are ignored; only the info text is reloaded from the localized strings.
    infoLbl_->setText(text("wizard.final.info"));
}

} // namespace brelvo
