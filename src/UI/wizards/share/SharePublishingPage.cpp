/*
 * Publishes without asking anything. setValues resolves the connector and its post-publish name,
 * then queues Next. The wizard's getValues(n > 0) starts the upload, and a success moves the
 * wizard on through the base page. In calendar-wizard mode, the connector is the first one in the
 * chosen provider's list, and it is renamed to calendar.name once it is stored. In share mode it
 * is the wizard's connector, and it keeps its name.
 */
#include "UI/wizards/share/SharePublishingPage.h"

#include "UI/wizards/share/HubShareUpload.h"
#include "UI/wizards/share/ShareNotice.h"
#include "ui/core/utilities/RvFont.h"
#include "ui/core/utilities/component/RvLabel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QVBoxLayout>

namespace brelvo {
namespace {

// Null when the key is missing or the list is empty.
std::shared_ptr<BrCalendar> firstOf(const WizardValues& values, const char* key) {
    const auto list = values.value(QString::fromLatin1(key)).value<WizardCalendarList>();
    return list.isEmpty() ? nullptr : list.first();
}
} // namespace

SharePublishingPage::SharePublishingPage(bool forCalendarWizard, QWidget* parent)
    : HubShareUploadPage(parent), forCalendarWizard_(forCalendarWizard) {
    const QFont textFont = RvFont(RvFont::Point11).font();
    headerLbl_ = new RvLabel(text("wizard.share.publish.header"), this);
    headerLbl_->setFont(RvFont(RvFont::H2).font());
    explainLbl_ = new RvLabel(QStringLiteral("<html>") + text("wizard.share.publish.explain") + QStringLiteral("</html>"), this);
    explainLbl_->setTextFormat(Qt::RichText);
    explainLbl_->setWordWrap(true);
    explainLbl_->setFont(textFont);
    notifyLbl_ = ShareNotice::create(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(BORDER_GAP, HEADER_GAP, BORDER_GAP, 5);
    layout->setSpacing(VGAP);
    layout->addWidget(headerLbl_);
    layout->addWidget(explainLbl_);
    layout->addStretch(1);
    layout->addWidget(notifyLbl_);
}

void SharePublishingPage::setValues(const WizardValues& values) {
    userAccount_ = values.value(QStringLiteral("brelvo.account")).value<std::shared_ptr<Account>>();
    if (!forCalendarWizard_) {
        cal_ = values.value(QStringLiteral("calendar")).value<std::shared_ptr<BrCalendar>>();
        calName_ = cal_ ? cal_->getName() : QString();
    } else {
        // Any other type leaves cal_ as it was; if it is null, createOnHub throws and the page
        // shows the failure notice.
        const QString kind = values.value(QStringLiteral("nav.calendar_type")).toString();
        if (kind == QStringLiteral("hub_outlook")) cal_ = firstOf(values, "outlook.calendar_list");
        else if (kind == QStringLiteral("hub_google")) cal_ = firstOf(values, "google.calendar_list");
        calName_ = values.value(QStringLiteral("calendar.name")).toString();
    }
    // Entered again while an upload runs or after it succeeded (Back pressed during the
    // upload): the connector is published once only.
    if (isUploading()) return;
    // Re-entered after a success: queues Next again, so the wizard passes over this page without a
    // second upload.
    if (uploadSuccess_) {
        QMetaObject::invokeMethod(this, [this] { fireNextPage(); }, Qt::QueuedConnection);
        return;
    }
    ShareNotice::show(notifyLbl_, ShareNotice::IDLE);
    uploadSuccess_ = false;
    // Queued: the wizard makes this page the current one before it asks it for Next.
    if (!uploadStarted_) QMetaObject::invokeMethod(this, [this] { fireNextPage(); }, Qt::QueuedConnection);
}

WizardValues SharePublishingPage::getValues(int n) {
    // Starts an upload only for a forward step while none is running and none has succeeded; the
    // page itself hands on no values.
    if (n > 0 && !uploadSuccess_ && !isUploading()) {
        disableCancel();
        uploadCalendar();
    }
    return {};
}

void SharePublishingPage::uploadCalendar() {
    uploadStarted_ = true;
    HubShareUpload::Request request;
    // Published under the connector's current name; calName_ becomes its name only after attach.
    request.sourceName = cal_ ? cal_->getName() : QString();
    request.description = QStringLiteral("");
    request.calendarName = calName_;
    startUpload(std::move(request));
}

// Also keeps waiting while no upload has started, because the queued Next from setValues has to
// reach getValues before there is a thread to wait on.
bool SharePublishingPage::waitForUploadForTesting(int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired() && (isUploading() || !uploadStarted_)) {
        if (uploadThread_) uploadThread_->wait(QDeadlineTimer(20));
        QApplication::processEvents();
    }
    QApplication::processEvents();
    return !isUploading();
}

} // namespace brelvo
