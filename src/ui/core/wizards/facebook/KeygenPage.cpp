/*
 * Wizard step where the user opens Facebook's code-generation page, pastes the one-time code and
 * presses Next; the inherited check then turns the code into a session on the worker thread. The
 * page is valid only while the field holds text, and each entry clears the field, so every visit
 * needs a new code.
 */
#include "ui/core/wizards/facebook/KeygenPage.h"

#include "core/business/BConfiguration.h"
#include "core/util/ApplicationLauncher.h"
#include "core/util/Endpoints.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "ui/core/wizards/facebook/FacebookWizardAccess.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace brelvo {

KeygenPage::KeygenPage(QWidget* parent) : FacebookCheckPage("wizard.facebook.keygen.header", "wizard.facebook.keygen.information", parent) {
    auto* codeBtn = new QPushButton(text("wizard.facebook.keygen.code_button"), this);
    codeBtn->setObjectName(QStringLiteral("GENERATE_CODE"));
    connect(codeBtn, &QPushButton::clicked, this, [this] { actionPerformed(QStringLiteral("GENERATE_CODE")); });
    body_->addWidget(codeBtn, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new QLabel(text("wizard.facebook.keygen.enter_code"), this));
    keyFld_ = new RvTextField(10, this);
    keyFld_->setFixedSize(60, 20);
    // textEdited fires only when the user types, so the clear() in setValues does not open Next
    // again.
    connect(keyFld_, &QLineEdit::textEdited, this, [this] {
        if (keyFld_->text().isEmpty()) firePageInvalidEvent();
        else firePageValidEvent();
    });
    row->addWidget(keyFld_);
    row->addStretch(1);
    body_->addLayout(row);
    finishLayout("wizard.facebook.keygen.continue");
}

void KeygenPage::setValues(const WizardValues&) {
    keyFld_->clear();
    resetNotice();
    // Clearing succeeded_ means a revisit runs the check again with a new code.
    succeeded_ = false;
    firePageInvalidEvent();
}

void KeygenPage::actionPerformed(const QString& command) {
    if (command != QStringLiteral("GENERATE_CODE")) return;
    QString site = Endpoints::get(QStringLiteral("facebook.site"));
    if (!site.endsWith(QLatin1Char('/'))) site += QLatin1Char('/');
    // The application key comes from FacebookWizardAccess at click time, appended after the site
    // and a slash as in siteUrl.
    ApplicationLauncher::openURL(site + QStringLiteral("code_gen.php?v=1.0&api_key=") + FacebookWizardAccess::get().apiKey());
}

bool KeygenPage::prepare() {
    // Copies the code on the GUI thread, so the worker reads code_ and never the widget.
    code_ = keyFld_->text();
    if (code_.isEmpty()) {
        showNotice(text("wizard.facebook.keygen.missing_fields"), true, false);
        succeeded_ = false;
        return false;
    }
    // A new code replaces the session: the old key and its publishing date go.
    auto& conf = BConfiguration::getInstance();
    conf.setFacebookInfiniteKey(QString());
    conf.setFacebookLastPublishedDate(std::nullopt);
    return true;
}

bool KeygenPage::check() {
    const auto& access = FacebookWizardAccess::get();
    // An unset initializeClient counts as a failed check instead of being called.
    return access.initializeClient && access.initializeClient(code_);
}

} // namespace brelvo
