/*
 * Shows a welcome, a note that set-up needs the internet, and a link to the proxy settings. A
 * click on the link reaches actionPerformed through the link's listener. actionPerformed calls a
 * process-wide opener installed by setProxyDialogOpener and passes the wizard's window as the
 * owner. With no opener installed, the click is only logged.
 */
#include "UI/wizards/firstRun/WelcomePage.h"

#include "ui/controller/IconFactory.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/LinkLabel.h"

#include <QLabel>
#include <QVBoxLayout>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("WelcomePage");

// A static inside a function, so the opener can be installed at any time and is shared by every
// WelcomePage.
std::function<void(QWidget*)>& proxyOpener() {
    static std::function<void(QWidget*)> opener;
    return opener;
}
} // namespace

void WelcomePage::setProxyDialogOpener(std::function<void(QWidget* owner)> opener) {
    proxyOpener() = std::move(opener);
}

// parentDialog_ is only stored and handed to the opener. The page itself is parented to the
// content area.
WelcomePage::WelcomePage(QWidget* parentDialog, QWidget* parent) : RvWizardPanel(parent), parentDialog_(parentDialog) {
    const QFont textFont = RvFont(RvFont::Point11).font();
    setIsFirstPage(true);
    headerLbl_ = new QLabel(this);
    headerLbl_->setFont(RvFont(RvFont::H2).font());
    headerLbl_->setTextFormat(Qt::PlainText);
    infoLbl_ = new QLabel(this);
    infoLbl_->setFont(textFont);
    infoLbl_->setWordWrap(true);
    internetWarningLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.welcome.internet_warning") + QStringLiteral("</html>"), this);
    internetWarningLbl_->setFont(textFont);
    internetWarningLbl_->setWordWrap(true);
    proxyLnk_ = new LinkLabel(QStringLiteral("<html>") + text("wizard.welcome.proxy_label"),
                              IconFactory(IconFactory::EXTERNAL_LINK).getIcon(), this);
    // actionPerformed checks for this exact command, so the two strings must match.
    proxyLnk_->setActionCommand(QStringLiteral("PROXY_SETTINGS"));
    proxyLnk_->addActionListener([this](const ActionEvent& e) { actionPerformed(e.actionCommand); });
    beginLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.welcome.next_to_begin"), this);
    beginLbl_->setFont(textFont);
    // Fills the header and info text now, so the page has its text before the wizard passes any
    // values.
    setValues({});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(10);
    layout->addWidget(headerLbl_);
    layout->addWidget(infoLbl_);
    layout->addSpacing(10);
    layout->addWidget(internetWarningLbl_);
    layout->addWidget(proxyLnk_, 0, Qt::AlignLeft);
    layout->addSpacing(30);
    layout->addWidget(beginLbl_);
    layout->addStretch(1);
}

// The values are ignored; both texts are reloaded from the localized strings on each call.
void WelcomePage::setValues(const WizardValues&) {
    headerLbl_->setText(text("wizard.welcome.header"));
    infoLbl_->setText(QStringLiteral("<html>") + text("wizard.welcome.information") + QStringLiteral("</html>"));
}

void WelcomePage::actionPerformed(const QString& command) {
    // Any other command is ignored.
    if (command != QStringLiteral("PROXY_SETTINGS")) return;
    if (proxyOpener()) proxyOpener()(parentDialog_);
    else LOG4CXX_INFO(logger, "No proxy settings dialog is installed");
}

} // namespace brelvo
