/*
 * Builds every widget in the constructor and lays them out in one of two ways, chosen by
 * forCalendarWizard_. In wizard mode the page only reports the typed name and description. In
 * share mode, getValues(n > 0) starts the upload through uploadCalendar and startUpload.
 * isPageValid also requires uploadSuccess_, so the page can only be passed after the upload
 * callback reports success. setValues resets the notice and the success flag each time the page is
 * entered, and key releases in the name field fire validity events.
 */
#include "UI/wizards/share/ShareDetailsPage.h"

#include "UI/wizards/share/HubShareUpload.h"
#include "UI/wizards/share/ShareNotice.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvLabel.h"
#include "ui/core/utilities/component/RvTextArea.h"
#include "ui/core/utilities/component/RvTextField.h"
#include "core/util/StringUtils.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QThread>
#include <QVBoxLayout>

namespace brelvo {
namespace {
// Fill colour of the share-mode group box; it shows because the box auto-fills its Window role.
const QColor DETAILS_BACKGROUND(0xee, 0xf2, 0xf6);

// Wraps the text in html tags and forces rich text with word wrap, for explanations that carry
// markup.
RvLabel* richLabel(const QString& text, const QFont& font, QWidget* parent) {
    auto* label = new RvLabel(QStringLiteral("<html>") + text + QStringLiteral("</html>"), parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}
} // namespace

ShareDetailsPage::ShareDetailsPage(bool forCalendarWizard, QWidget* parent)
    : HubShareUploadPage(parent), forCalendarWizard_(forCalendarWizard) {
    const QFont textFont = RvFont(RvFont::Point11).font();
    QFont bold = textFont;
    bold.setBold(true);
    headerLbl_ = new RvLabel(text("wizard.share.details.header"), this);
    headerLbl_->setFont(RvFont(RvFont::H2).font());
    explainLbl_ = richLabel(text(forCalendarWizard_ ? "wizard.share.details.explain.cal_wizard" : "wizard.share.details.explain"), textFont, this);
    shareLbl_ = new RvLabel(text("wizard.share.details.share"), this);
    shareLbl_->setFont(textFont);
    calNameLbl_ = new RvLabel(this);
    calNameLbl_->setFont(bold);
    accountLbl_ = new RvLabel(text("wizard.share.details.account"), this);
    accountLbl_->setFont(textFont);
    accountNameLbl_ = new RvLabel(this);
    accountNameLbl_->setFont(bold);
    shareAsLbl_ = new RvLabel(text("wizard.share.details.shareas"), this);
    shareAsLbl_->setFont(textFont);
    shareAsFld_ = new RvTextField(this);
    shareAsFld_->setCharLimit(NAME_LIMIT);
    // Watched so that each key release re-checks whether the trimmed name is empty.
    shareAsFld_->installEventFilter(this);
    descriptionLbl_ = new RvLabel(text("wizard.share.details.description"), this);
    descriptionLbl_->setFont(textFont);
    descriptionFld_ = new RvTextArea(this);
    descriptionFld_->setCharLimit(DESCRIPTION_LIMIT);
    descriptionFld_->setLineWrap(true);
    descriptionFld_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    descriptionFld_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    descriptionFld_->setFixedHeight(55);
    descriptionFld_->installEventFilter(this);
    // The base page expects the subclass to create its notice label.
    notifyLbl_ = ShareNotice::create(this);
    if (forCalendarWizard_) drawCalendarWizardGui();
    else drawShareGui();
}

void ShareDetailsPage::drawCalendarWizardGui() {
    // Wizard mode hides the connector and account rows instead of not creating them, so their
    // accessors still return widgets.
    shareLbl_->hide();
    calNameLbl_->hide();
    accountLbl_->hide();
    accountNameLbl_->hide();
    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(HGAP);
    fields->setVerticalSpacing(VGAP);
    fields->addWidget(shareAsLbl_, 0, 0, Qt::AlignTop);
    fields->addWidget(shareAsFld_, 0, 1);
    fields->addWidget(descriptionLbl_, 1, 0, Qt::AlignTop);
    fields->addWidget(descriptionFld_, 1, 1);
    fields->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(headerLbl_);
    layout->addWidget(explainLbl_);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(notifyLbl_);
}

void ShareDetailsPage::drawShareGui() {
    const QFont textFont = RvFont(RvFont::Point11).font();
    auto* owner = new QGridLayout;
    owner->setHorizontalSpacing(HGAP);
    owner->setVerticalSpacing(VGAP);
    owner->addWidget(shareLbl_, 0, 0);
    owner->addWidget(calNameLbl_, 0, 1);
    owner->addWidget(accountLbl_, 1, 0);
    owner->addWidget(accountNameLbl_, 1, 1);
    owner->setColumnStretch(1, 1);

    auto* group = new QGroupBox(text("wizard.share.details.panel"), this);
    group->setAutoFillBackground(true);
    QPalette p = group->palette();
    p.setColor(QPalette::Window, DETAILS_BACKGROUND);
    group->setPalette(p);
    group->setFixedHeight(170);
    detailsPnl_ = group;
    // Parented to the group box, where it spans both columns above the two fields.
    panelExplainLbl_ = richLabel(text("wizard.share.details.panel.explain"), textFont, detailsPnl_);
    auto* fields = new QGridLayout(detailsPnl_);
    fields->setHorizontalSpacing(HGAP);
    fields->setVerticalSpacing(VGAP);
    fields->addWidget(panelExplainLbl_, 0, 0, 1, 2);
    fields->addWidget(shareAsLbl_, 1, 0, Qt::AlignTop);
    fields->addWidget(shareAsFld_, 1, 1);
    fields->addWidget(descriptionLbl_, 2, 0, Qt::AlignTop);
    fields->addWidget(descriptionFld_, 2, 1);
    fields->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(headerLbl_);
    layout->addWidget(explainLbl_);
    layout->addLayout(owner);
    layout->addWidget(detailsPnl_);
    layout->addStretch(1);
    layout->addWidget(notifyLbl_);
}

QString ShareDetailsPage::shareAsText() const {
    return shareAsFld_->text();
}

// The description is handed on as typed; only uploadCalendar strips HTML from it.
WizardValues ShareDetailsPage::getValues() {
    return {{QStringLiteral("calendar.share_as"), shareAsText()}, {QStringLiteral("calendar.description"), descriptionFld_->getText()}};
}

// Checks run in order. n <= 0 gives empty texts, wizard mode gives the typed texts, and share mode
// after a success gives empty texts. Otherwise an upload starts only if none is running. Example:
// first Next starts the upload and returns the typed texts; a second Next while the thread runs
// returns them again without a second upload.
WizardValues ShareDetailsPage::getValues(int n) {
    if (n <= 0) return {{QStringLiteral("calendar.share_as"), QString()}, {QStringLiteral("calendar.description"), QString()}};
    if (forCalendarWizard_) return getValues();
    if (uploadSuccess_) return {{QStringLiteral("calendar.share_as"), QString()}, {QStringLiteral("calendar.description"), QString()}};
    if (!isUploading()) {
        disableCancel();
        uploadCalendar();
    }
    return getValues();
}

bool ShareDetailsPage::isPageValid() {
    // Trimmed first, so a name of only spaces counts as missing in both modes.
    const bool named = !StringUtils::trim(shareAsText()).isEmpty();
    return forCalendarWizard_ ? named : named && uploadSuccess_;
}

void ShareDetailsPage::setValues(const WizardValues& values) {
    if (forCalendarWizard_) {
        shareAsFld_->setText(values.value(QStringLiteral("calendar.name")).toString());
    } else {
        // A missing connector or account leaves the matching label and the name field empty.
        cal_ = values.value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>();
        calNameLbl_->setText(cal_ ? cal_->getName() : QString());
        userAccount_ = values.value(QStringLiteral("brelvo.account")).value<std::shared_ptr<Account>>();
        accountNameLbl_->setText(userAccount_ ? userAccount_->getLogin() : QString());
        shareAsFld_->setText(cal_ ? cal_->getName() : QString());
    }
    // Queued and guarded, so selecting and focusing happen from the event loop after setValues
    // returns, and are skipped if the field is gone by then.
    QPointer<RvTextField> field(shareAsFld_);
    QMetaObject::invokeMethod(this, [field] {
        if (!field) return;
        field->selectAll();
        field->setFocus();
    }, Qt::QueuedConnection);
    // Each entry resets the notice and the success flag, so in share mode the page is invalid
    // again until a new upload succeeds.
    ShareNotice::show(notifyLbl_, ShareNotice::IDLE);
    uploadSuccess_ = false;
}

bool ShareDetailsPage::eventFilter(QObject* watched, QEvent* event) {
    // The description field also sends its events here, but only the name field's key releases are
    // acted on; every event still reaches the base filter.
    if (watched == shareAsFld_ && event->type() == QEvent::KeyRelease) keyReleased();
    return RvWizardPanel::eventFilter(watched, event);
}

void ShareDetailsPage::keyReleased() {
    if (!StringUtils::trim(shareAsText()).isEmpty()) firePageValidEvent();
    else firePageInvalidEvent();
}

void ShareDetailsPage::uploadCalendar() {
    HubShareUpload::Request request;
    request.sourceName = shareAsText();
    // HTML is removed from the description before it goes to the Hub.
    request.description = StringUtils::removeHTMLFromString(descriptionFld_->getText());
    startUpload(std::move(request));
}

// Waits on the thread in 20 ms slices and processes events between them, so the queued finished
// slot and uploadFinished run on this thread. Returns true when no upload is left running by the
// deadline.
bool ShareDetailsPage::waitForUploadForTesting(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (isUploading() && !deadline.hasExpired()) {
        if (uploadThread_) uploadThread_->wait(QDeadlineTimer(20));
        QApplication::processEvents();
    }
    // One last pass delivers any outcome queued just before the loop ended.
    QApplication::processEvents();
    return !isUploading();
}

} // namespace brelvo
