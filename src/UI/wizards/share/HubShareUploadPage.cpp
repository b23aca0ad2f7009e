/*
 * Runs one Hub upload at a time for a share page. startUpload fills the request with the page's
 * connector, account and manager, locks Cancel, marks the page invalid, shows the working notice
 * and calls HubShareUpload::start with the page as context. uploadFinished receives the outcome
 * back on the GUI thread.
 */
#include "UI/wizards/share/HubShareUploadPage.h"

#include "UI/wizards/share/ShareNotice.h"

#include <QThread>
#include <log4cxx/logger.h>

namespace brelvo {
namespace {
log4cxx::LoggerPtr logger = log4cxx::Logger::getLogger("HubShareUploadPage");
} // namespace

HubShareUploadPage::HubShareUploadPage(QWidget* parent) : RvWizardPanel(parent) {}

void HubShareUploadPage::startUpload(HubShareUpload::Request request) {
    disableCancel();
    firePageInvalidEvent();
    ShareNotice::show(notifyLbl_, ShareNotice::WORKING);
    request.calendar = cal_;
    request.account = userAccount_;
    request.manager = &calendarManager();
    // The page is passed as the context, so the callback is dropped when the page is deleted
    // before the upload ends.
    uploadThread_ = HubShareUpload::start(this, std::move(request), [this](const std::optional<QString>& failure) { uploadFinished(failure); });
}

void HubShareUploadPage::uploadFinished(const std::optional<QString>& failure) {
    // Cleared first, so isUploading is false from here on in both outcomes.
    uploadThread_ = nullptr;
    if (!failure) {
        uploadSuccess_ = true;
        fireNextPage();
        return;
    }
    LOG4CXX_DEBUG(logger, "Publishing error: " << failure->toStdString());
    ShareNotice::show(notifyLbl_, ShareNotice::FAILED);
    uploadSuccess_ = false;
    // Fires invalid and then valid, so Next becomes available again and can start another try.
    firePageInvalidEvent();
    firePageValidEvent();
}

} // namespace brelvo
