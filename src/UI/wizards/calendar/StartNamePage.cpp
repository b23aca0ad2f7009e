/*
 * Asks for the connector's name in one text field and keeps the wizard's Next in step with it.
 * Every edit re-checks the trimmed text and fires a valid or invalid event. setValues refills the
 * field from the stored name or the localized default, and getValues hands the trimmed text back
 * under "calendar.name".
 */
#include "UI/wizards/calendar/StartNamePage.h"

#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvTextField.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace brelvo {

StartNamePage::StartNamePage(QWidget* parent) : RvWizardPanel(parent) {
    headerLbl_ = new QLabel(text("wizard.calendar.start.title"), this);
    headerLbl_->setFont(RvFont(RvFont::H2).font());
    infoLbl_ = new QLabel(QStringLiteral("<html>") + text("wizard.calendar.start.explain") + QStringLiteral("</html>"), this);
    infoLbl_->setWordWrap(true);
    nameLbl_ = new QLabel(text("wizard.calendar.start.name"), this);
    nameFld_ = new RvTextField(this);
    nameFld_->setText(text("wizard.calendar.start.name.default"));
    nameFld_->setFixedWidth(225);
    // Validating on each edit means a field holding only spaces turns Next off at once, not only
    // when the user leaves the page.
    connect(nameFld_, &QLineEdit::textChanged, this, [this] { validateName(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(10);
    layout->addWidget(headerLbl_);
    layout->addWidget(infoLbl_);
    layout->addSpacing(BORDER_GAP - 10);
    auto* row = new QHBoxLayout;
    row->setSpacing(HGAP);
    row->addWidget(nameLbl_);
    row->addWidget(nameFld_);
    row->addStretch(1);
    layout->addLayout(row);
    layout->addStretch(1);
}

WizardValues StartNamePage::getValues() {
    return {{QStringLiteral("calendar.name"), nameFld_->text().trimmed()}};
}

// With n of zero or less, the name is written empty, which clears it; any positive n gives the
// trimmed text.
WizardValues StartNamePage::getValues(int n) {
    if (n > 0) return getValues();
    return {{QStringLiteral("calendar.name"), QString()}};
}

bool StartNamePage::isPageValid() {
    return !nameFld_->text().trimmed().isEmpty();
}

void StartNamePage::validateName() {
    if (isPageValid()) firePageValidEvent();
    else firePageInvalidEvent();
}

void StartNamePage::setValues(const WizardValues& values) {
    // The page is reported invalid first while the field is being replaced; validateName then
    // reports the real state of the new text.
    firePageInvalidEvent();
    const auto stored = values.constFind(QStringLiteral("calendar.name"));
    nameFld_->setText(stored != values.cend() ? stored->toString() : text("wizard.calendar.start.name.default"));
    validateName();
    // Focus and select-all are queued to run once control returns to the event loop. The QPointer
    // skips them if the field has been deleted in the meantime.
    QPointer<RvTextField> field(nameFld_);
    QMetaObject::invokeMethod(this, [field] {
        if (!field) return;
        field->setFocus();
        field->selectAll();
    }, Qt::QueuedConnection);
}

} // namespace brelvo
