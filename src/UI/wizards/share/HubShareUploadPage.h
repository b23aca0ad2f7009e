#pragma once

#include "UI/wizards/share/HubShareUpload.h"
#include "core/model/Account.h"
#include "ui/core/wizards/RvWizardPanel.h"

#include <QPointer>
#include <memory>
#include <optional>

class QThread;

namespace brelvo {

class RvLabel;

// The base of the share pages that publish a connector on the Hub: one upload at a
// time, on a thread of its own, shown in the page's notice. A success moves the wizard
// on by itself; a failure stays on the page with its notice and lets Next try again.
class HubShareUploadPage : public RvWizardPanel {
    Q_OBJECT
public:
    void disableCancel() { setCanCancel(false); }
    RvLabel* notifyLabel() const { return notifyLbl_; }
    bool isUploading() const { return !uploadThread_.isNull(); }

protected:
    explicit HubShareUploadPage(QWidget* parent);

    // Publishes the page's connector for its account under the request's name and
    // description; from now on the wizard cannot be cancelled.
    void startUpload(HubShareUpload::Request request);

    bool uploadSuccess_ = false;
    std::shared_ptr<BrCalendar> cal_;
    std::shared_ptr<Account> userAccount_;
    // Made by the subclass, where its layout wants it.
    RvLabel* notifyLbl_ = nullptr;
    QPointer<QThread> uploadThread_;

private:
    void uploadFinished(const std::optional<QString>& failure);
};

} // namespace brelvo
