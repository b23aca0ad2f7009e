/*
 * Base for wizard pages whose buttons open Facebook pages in the browser. Subclasses add buttons
 * and pictures in their constructors, then call finishLayout. Each button stores its command and
 * address in commands_, and a click goes through actionPerformed, which opens the address and
 * makes the page valid for good.
 */
#include "ui/core/wizards/facebook/FacebookLinkPage.h"

#include "core/util/ApplicationLauncher.h"
#include "core/util/Endpoints.h"
#include "ui/core/utilities/RvFont.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brelvo {

FacebookLinkPage::FacebookLinkPage(const char* headerKey, QWidget* parent) : RvWizardPanel(parent) {
    auto* header = new QLabel(text(headerKey), this);
    header->setFont(RvFont(RvFont::H2).font());
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 10);
    layout_->setSpacing(10);
    layout_->addWidget(header);
}

QString FacebookLinkPage::siteUrl(const QString& path) {
    QString site = Endpoints::get(QStringLiteral("facebook.site"));
    // Ensures exactly one slash between site and path: a site "base" with path "r.php" gives
    // "base/r.php", and an empty path gives "base/".
    if (!site.endsWith(QLatin1Char('/'))) site += QLatin1Char('/');
    return site + path;
}

void FacebookLinkPage::addButton(const char* infoKey, const char* buttonKey, const QString& command, const QString& url) {
    // A null info key adds the button without an explanatory label.
    if (infoKey) {
        auto* info = new QLabel(QStringLiteral("<html>") + text(infoKey) + QStringLiteral("</html>"), this);
        info->setWordWrap(true);
        info->setFont(RvFont(RvFont::Point11).font());
        layout_->addWidget(info);
    }
    auto* button = new QPushButton(text(buttonKey), this);
    // The object name is the command, which is how button() finds the button through findChild.
    button->setObjectName(command);
    connect(button, &QPushButton::clicked, this, [this, command] { actionPerformed(command); });
    layout_->addWidget(button, 0, Qt::AlignLeft);
    commands_.append({command, url});
}

void FacebookLinkPage::addPicture(const QPixmap& picture) {
    auto* label = new QLabel(this);
    label->setPixmap(picture);
    label->setStyleSheet(QStringLiteral("border: 1px solid palette(text);"));
    layout_->addWidget(label, 0, Qt::AlignLeft);
}

void FacebookLinkPage::finishLayout(const char* continueKey) {
    layout_->addStretch(1);
    auto* next = new QLabel(QStringLiteral("<html>") + text(continueKey) + QStringLiteral("</html>"), this);
    next->setFont(RvFont(RvFont::Point11).font());
    layout_->addWidget(next);
}

QPushButton* FacebookLinkPage::button(const QString& command) const {
    return findChild<QPushButton*>(command);
}

void FacebookLinkPage::setValues(const WizardValues&) {
    // Each entry to the page announces its validity again, so Next stays open once any button has
    // been clicked.
    if (buttonClicked_) firePageValidEvent();
    else firePageInvalidEvent();
}

void FacebookLinkPage::actionPerformed(const QString& command) {
    for (const auto& [name, url] : commands_) {
        // An unknown command matches nothing and changes nothing; the first matching entry wins.
        if (name != command) continue;
        buttonClicked_ = true;
        firePageValidEvent();
        ApplicationLauncher::openURL(url);
        return;
    }
}

} // namespace brelvo
